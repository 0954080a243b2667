#include <gtest/gtest.h>

#include <imgui.h>

#include <stdexcept>

#include "Graphics/Hud/FontTable.h"
#include "Graphics/GraphicsTestSupport.h"

TEST(FontTable, HoldsTheTypefaceAtTheBaseSizeAndTwiceThat)
{
    GraphicsTestEngine engine;
    FontTable& fonts = engine.Get().GetFontTable();
    ASSERT_NE(fonts.GetFont(26.0f), nullptr);
    ASSERT_NE(fonts.GetFont(52.0f), nullptr);
    EXPECT_THROW(fonts.GetFont(30.0f), std::out_of_range);
    // The atlas can be built from it (what the GUI binding does once a window exists).
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    EXPECT_GT(width, 0);
    EXPECT_FLOAT_EQ(fonts.GetFont(52.0f)->FontSize, 52.0f);
    EXPECT_NE(fonts.GetFont(26.0f)->FindGlyphNoFallback('A'), nullptr);
}

TEST(FontTable, AMissingFontFileIsAnErrorOfItsOwn)
{
    GraphicsTestEngine engine;
    testing::internal::CaptureStderr();
    try
    {
        FontTable missing("No Such Face", 26.0f);
        FAIL() << "a missing font loaded";
    }
    catch (const FontTable::BadFontFile& error)
    {
        EXPECT_STREQ(error.what(), "Could not load font file 'Assets/Fonts/No Such Face.ttf'");
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not load font file"), std::string::npos);
}
