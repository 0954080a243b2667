// The retained GUI layer: windows own their components, buttons derive their colours once and
// play the press sound before their action.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Audio/SoundEvent.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Engine.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/UI_C_ClassButton.h"
#include "GameStates/UI/UI_C_Text.h"
#include "GameStates/UI/UI_Window.h"
#include "Graphics/GraphicsSystem.h"
#include "GameStates/ScreenRig.h"

namespace
{
// Counts how many of its kind are alive, to see who deletes what.
class Counted : public UI_C_Base
{
public:
    explicit Counted(int* alive) : UI_C_Base({0.0f, 0.0f}), m_alive(alive) { ++*m_alive; }
    ~Counted() override { --*m_alive; }
    void Draw() override {}

private:
    int* m_alive;
};

// Notes the place of the GUI window it is drawn in.
class PlaceProbe : public UI_C_Base
{
public:
    explicit PlaceProbe(ImVec2* place) : UI_C_Base({0.0f, 0.0f}), m_place(place) {}
    void Draw() override { *m_place = ImGui::GetWindowPos(); }

private:
    ImVec2* m_place;
};

struct Recorder
{
    std::vector<std::string>* log;
    void operator()() const
    {
        // The press sound was queued before the action ran.
        log->push_back("action after " + std::to_string(EventSystem<SoundEvent>::GetQueuedCount()) + " sound(s)");
    }
};
}  // namespace

TEST_F(ScreenTest, WindowOwnsItsComponents)
{
    ScreenRig::Get();
    int alive = 0;
    {
        UI_Window window({0.0f, 0.0f}, {100.0f, 100.0f}, 1.0f, "Owner", UI_Window::kScreenFlags);
        window.AddComponent("a", new Counted(&alive));
        window.AddComponent("b", new Counted(&alive));
        window.AddComponent("a", new Counted(&alive));  // a taken name keeps the first
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(window.GetComponentCount(), 2u);

        std::unique_ptr<UI_C_Base> taken(window.RemoveComponent("b"));
        EXPECT_NE(taken, nullptr);
        EXPECT_EQ(window.RemoveComponent("absent"), nullptr);
        EXPECT_EQ(alive, 2) << "removing gives the component back, undeleted";
        taken.reset();

        UI_Window other({5.0f, 6.0f}, {7.0f, 8.0f}, 0.5f, "Other", UI_Window::kUnsavedScreenFlags);
        other.AddComponent("c", new Counted(&alive));
        other.AddComponent("d", new Counted(&alive));
        EXPECT_EQ(alive, 3);
        window = std::move(other);
        EXPECT_EQ(alive, 2) << "the target's old component went";
        EXPECT_EQ(window.GetTitle(), "Other");
        EXPECT_EQ(window.GetFlags(), UI_Window::kUnsavedScreenFlags);
        EXPECT_FLOAT_EQ(window.GetBackgroundAlpha(), 0.5f);
        EXPECT_EQ(other.GetComponentCount(), 0u);
        window.Clear();
        EXPECT_EQ(alive, 0);
        window.AddComponent("e", new Counted(&alive));
    }
    EXPECT_EQ(alive, 0);
}

TEST_F(ScreenTest, ButtonColoursAndPress)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new TestLevelState());
    std::vector<std::string> log;
    UI_C_ClassButton<Recorder> button({1.0f, 2.0f}, Recorder{&log}, "Go", {200.0f, 50.0f}, screen::kBodyFont,
                                      screen::kVisibleGrey);
    EXPECT_FLOAT_EQ(button.GetColours().normal.r, 0.126953125f);
    EXPECT_FLOAT_EQ(button.GetColours().hovered.g, 0.1650390625f);
    EXPECT_FLOAT_EQ(button.GetColours().active.b, 0.203125f);
    EXPECT_FLOAT_EQ(button.GetColours().active.a, 1.0f);

    rig.Frame();  // an empty sound queue
    const std::size_t queued = EventSystem<SoundEvent>::GetQueuedCount();
    button.Press();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "action after " + std::to_string(queued + 1) + " sound(s)");

    EXPECT_THROW(UI_C_Text({0.0f, 0.0f}, std::string("x"), 30.0f, screen::kWhite), std::out_of_range)
        << "only the loaded font sizes";
}

// A window with nothing in it, and one with text and a button, draw inside a GUI frame.
TEST_F(ScreenTest, WindowsDrawEveryFrame)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new TestLevelState());
    std::vector<std::string> log;
    UI_Window empty({0.0f, 0.0f}, {10.0f, 10.0f}, 0.0f, "Empty", UI_Window::kScreenFlags);
    UI_Window full({0.0f, 0.0f}, {400.0f, 300.0f}, 1.0f, "Full", UI_Window::kScreenFlags);
    full.AddComponent("text", new UI_C_Text({0.0f, 0.0f}, std::string("Hello"), screen::kTitleFont, screen::kWhite));
    full.AddComponent("button", new UI_C_ClassButton<Recorder>({20.0f, 80.0f}, Recorder{&log}, "Go",
                                                              {200.0f, 50.0f}, screen::kBodyFont,
                                                              screen::kVisibleGrey));
    UI_Window untitled;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(rig.GetEngine().IsRunning());
        empty.Draw();
        full.Draw();
        untitled.Draw();  // an unbuilt window draws nothing
        rig.GetEngine().Update();
        rig.GetEngine().Draw();
    }
    EXPECT_TRUE(log.empty()) << "no click, no action";
}

// Screens share window titles (the main menu's window and the victory and game-over overlays'
// are all " "): each window is drawn at its own place and size, not at those of the first window
// of its title in the run.
TEST_F(ScreenTest, WindowsOfOneTitleEachTakeTheirOwnPlace)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new TestLevelState());
    ImVec2 menuPlace, overlayPlace;
    UI_Window menu({426.0f, 180.0f}, {400.0f, 300.0f}, 0.0f, "Shared title", UI_Window::kScreenFlags);
    menu.AddComponent("probe", new PlaceProbe(&menuPlace));
    UI_Window overlay({-1.0f, -1.0f}, {1280.0f, 720.0f}, 0.0f, "Shared title", UI_Window::kScreenFlags);
    overlay.AddComponent("probe", new PlaceProbe(&overlayPlace));
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(rig.GetEngine().IsRunning());  // opens the frame's GUI
        menu.Draw();
        rig.GetEngine().Update();
        rig.GetEngine().Draw();
    }
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(rig.GetEngine().IsRunning());  // opens the frame's GUI
        overlay.Draw();
        rig.GetEngine().Update();
        rig.GetEngine().Draw();
    }
    EXPECT_FLOAT_EQ(menuPlace.x, 426.0f);
    EXPECT_FLOAT_EQ(menuPlace.y, 180.0f);
    EXPECT_FLOAT_EQ(overlayPlace.x, -1.0f);
    EXPECT_FLOAT_EQ(overlayPlace.y, -1.0f);
}

namespace
{
// The first and last column of a row whose pixel is the victory buttons' navy, or {-1, -1}.
std::pair<int, int> NavySpan(const std::vector<std::uint8_t>& rgba, int width, int height, int rowFromTop)
{
    int first = -1, last = -1;
    const std::size_t row = static_cast<std::size_t>(height - 1 - rowFromTop) * width;
    for (int x = 0; x < width; ++x)
    {
        const std::uint8_t* c = &rgba[(row + x) * 4];
        if (c[2] > 100 && c[0] < 50 && c[1] < 50)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}
}  // namespace

// A label wider than its button ("Back to Main Menu" in the victory overlay's 200-pixel buttons)
// would be cut off at the button's edges: the button grows to hold it, centred where it was
// placed, like a short one above it. Drawn for real and read back.
TEST_F(ScreenTest, AButtonGrowsAroundALabelWiderThanItself)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new TestLevelState());
    Engine& engine = rig.GetEngine();
    const int width = static_cast<int>(engine.GetWindowSize().first);
    const int height = static_cast<int>(engine.GetWindowSize().second);
    std::vector<std::string> log;
    UI_Window window({0.0f, 0.0f}, {static_cast<float>(width), static_cast<float>(height)}, 0.0f, "Buttons",
                     UI_Window::kScreenFlags);
    window.AddComponent("short", new UI_C_ClassButton<Recorder>({400.0f, 100.0f}, Recorder{&log}, "Next", screen::kButtonSize,
                                                               screen::kBodyFont, screen::kVictoryBlue));
    window.AddComponent("long", new UI_C_ClassButton<Recorder>({400.0f, 200.0f}, Recorder{&log}, "Back to Main Menu",
                                                              screen::kButtonSize, screen::kBodyFont, screen::kVictoryBlue));
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    float labelWidth = 0.0f;
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(engine.IsRunning());  // opens the frame's GUI
        window.Draw();
        ImGui::PushFont(ui_button::LookUpFont(screen::kBodyFont));
        labelWidth = ImGui::CalcTextSize("Back to Main Menu").x;
        ImGui::PopFont();
        engine.Update();
        engine.GetGraphicsSystem().Render();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        engine.Draw();
    }
    ASSERT_GT(labelWidth, screen::kButtonSize.x) << "the case needs a label wider than the button";
    // Rows a few pixels into each button (its top edge lies at the line offset below its place).
    const auto shortSpan = NavySpan(rgba, width, height, 100 + 30);
    const auto longSpan = NavySpan(rgba, width, height, 200 + 30);
    ASSERT_GE(shortSpan.first, 0);
    ASSERT_GE(longSpan.first, 0);
    EXPECT_NEAR(shortSpan.second - shortSpan.first + 1, screen::kButtonSize.x, 2.0f) << "a short label keeps the size";
    EXPECT_GE(longSpan.second - longSpan.first + 1, labelWidth) << "the long label fits inside its button";
    EXPECT_NEAR(longSpan.first + longSpan.second, shortSpan.first + shortSpan.second, 2.0f) << "both centred alike";
}
