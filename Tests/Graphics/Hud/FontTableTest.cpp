/*
 * Checks that the font table serves two sizes of its typeface and refuses font files it cannot
 * use. A GraphicsTestEngine is set up first in each test, and stderr is captured around the loads
 * expected to fail, each capture being ended before the next begins.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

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
    // Asking for the texture builds the atlas. Glyphs exist only after that, so the lookup of 'A'
    // comes later, and the no-fallback variant returns null instead of a substitute glyph.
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

TEST(FontTable, DamagedFontFilesAreRefusedWithTheirNameBeforeTheGuiSeesThem)
{
    GraphicsTestEngine engine;
    std::ifstream good("Assets/Fonts/Hello Bravo.ttf", std::ios::binary);
    const std::string font((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    // An unreadable file would give an empty string, and the write at byte 24 below would be out
    // of range.
    ASSERT_GT(font.size(), 1000u);
    std::string badTable = font;
    // The first table record's length grows past the end of the file.
    badTable[12 + 12] = '\x7f';
    struct Case
    {
        const char* label;
        std::string bytes;
    };
    // The explicit length keeps the zero bytes, at which a plain literal would stop. Forty bytes
    // hold the 12-byte header, one 16-byte record and part of the next.
    const Case cases[] = {
        {"a few bytes", std::string("\x00\x01\x00", 3)},
        {"junk", std::string(4096, 'J')},
        {"truncated", font.substr(0, font.size() / 3)},
        {"header only", font.substr(0, 40)},
        {"table outside the file", badTable},
    };
    const std::string folder = ::testing::TempDir();
    ImFontAtlas atlas;
    for (const Case& c : cases)
    {
        const std::string path = folder + "/damaged.ttf";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        testing::internal::CaptureStderr();
        try
        {
            FontTable::AddFontFromFile(atlas, path, 20.0f);
            // Does not return, unlike FAIL, so the remaining cases still run.
            ADD_FAILURE() << c.label << ": handed to the GUI";
        }
        catch (const FontTable::BadFontFile& error)
        {
            EXPECT_NE(std::string(error.what()).find("'" + path + "': "), std::string::npos) << c.label << ": " << error.what();
        }
        testing::internal::GetCapturedStderr();
    }
    testing::internal::CaptureStderr();
    EXPECT_THROW(FontTable::AddFontFromFile(atlas, folder, 20.0f), FontTable::BadFontFile) << "a folder";
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(atlas.Fonts.Size, 0);
    // The real font still goes in and builds.
    const std::string path = folder + "/good.ttf";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << font;
    EXPECT_NE(FontTable::AddFontFromFile(atlas, path, 20.0f), nullptr);
    EXPECT_TRUE(atlas.Build());
}
