// The main menu as the player sees it: drawn for real, read back, and written as "menu.png" into
// the run folder (the README's screenshot).
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "Engine/Engine.h"
#include "GameStates/Menus/MenuGameState.h"
#include "GameStates/UI/UI_C_ClassButton.h"
#include "GameStates/UI/UI_Window.h"
#include "Graphics/GraphicsSystem.h"
#include "GameStates/ScreenRig.h"

namespace
{
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows bottom first

    const std::uint8_t* At(int x, int yFromTop) const
    {
        return &rgba[(static_cast<std::size_t>(height - 1 - yFromTop) * width + x) * 4];
    }
};

Picture ReadBack(ScreenRig& rig)
{
    Engine& engine = rig.GetEngine();
    EXPECT_TRUE(engine.IsRunning());
    engine.Update();
    engine.GetGraphicsSystem().Render();
    Picture picture;
    picture.width = static_cast<int>(engine.GetWindowSize().first);
    picture.height = static_cast<int>(engine.GetWindowSize().second);
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    return picture;
}

// Light pixels (the entries' lettering) in a box given in window pixels.
std::size_t Light(const Picture& p, float left, float top, float width, float height)
{
    std::size_t light = 0;
    for (int y = static_cast<int>(top); y < static_cast<int>(top + height); ++y)
        for (int x = static_cast<int>(left); x < static_cast<int>(left + width); ++x)
        {
            const std::uint8_t* c = p.At(x, y);
            light += (c[0] > 170 && c[1] > 170 && c[2] > 170) ? 1 : 0;
        }
    return light;
}
}  // namespace

// Each invisible button lies over one of the background's drawn entries: its box holds the
// entry's lettering, the gaps between the boxes hardly any.
TEST_F(ScreenTest, MenuEntriesLieUnderTheirButtons)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new MenuGameState());
    rig.SetDrawing(true);
    rig.Frame(3);
    const Picture picture = ReadBack(rig);
    rig.SetDrawing(false);

    auto* menu = dynamic_cast<MenuGameState*>(rig.Current());
    ASSERT_NE(menu, nullptr);
    const UI_Window& window = *menu->GetWindow();
    // The buttons' boxes on screen: the window's place, the GUI's padding, and the line offset.
    constexpr float kPadding = 8.0f;
    constexpr float kLineOffset = 26.0f;
    for (const char* name : {"LevelSelectButton", "HighscoreButton", "OptionsButton", "CreditsButton", "QuitGameButton"})
    {
        SCOPED_TRACE(name);
        const UI_C_Base* button = window.FindComponent(name);
        ASSERT_NE(button, nullptr);
        const glm::vec2 at = button->GetPosition();
        const float left = window.GetPosition().x + kPadding + at.x;
        const float top = window.GetPosition().y + kLineOffset + at.y;
        const float width = static_cast<float>(picture.width) * 0.14f;
        const float height = static_cast<float>(picture.height) / 27.0f;
        const std::size_t entry = Light(picture, left, top, width, height);
        const std::size_t gap = Light(picture, left, top + height * 1.6f, width, height);
        EXPECT_GT(entry, 60u) << "the entry's lettering shows in the button's box";
        EXPECT_GT(entry, 3 * gap) << "the gap below the box is dark";
    }

    std::vector<std::uint8_t> topFirst(picture.rgba.size());
    const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.At(0, y), row, &topFirst[y * row]);
    for (std::size_t i = 3; i < topFirst.size(); i += 4)
        topFirst[i] = 255;
    EXPECT_NE(stbi_write_png("menu.png", picture.width, picture.height, 4, topFirst.data(), static_cast<int>(row)), 0);
}
