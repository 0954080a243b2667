#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <memory>

#include "Engine/Engine.h"
#include "Scenes/GlDriverPin.h"
#include "StateTestSupport.h"

namespace
{
constexpr int kFrames = 120;
constexpr float kTarget = 1.0f / 60.0f;
}  // namespace

// The engine opens its full-screen window at the screen's size, runs paced frames until a state
// calls Quit, and shuts down: the states first, then the GUI, the window and the window library.
TEST(EngineWindow, RunsPacedFramesUntilQuitAndShutsDownInOrder)
{
    HookLog log;
    auto engine = std::make_unique<Engine>();
    SetEngine(engine.get());
    auto* state = new LoggingState("Smoke", log);
    int updates = 0;
    state->SetHookAction("OnUpdate", [&updates] {
        if (++updates == kFrames)
            GetEngine()->Quit();
    });
    engine->Init(state);
    PinGlDriverLibraries();

    GLFWwindow* window = engine->GetWindow();
    ASSERT_NE(window, nullptr);
    const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
    EXPECT_EQ(engine->GetWindowSize(), (std::pair<uint32_t, uint32_t>(mode->width, mode->height)));
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    EXPECT_EQ(width, mode->width);
    EXPECT_EQ(height, mode->height);
    EXPECT_EQ(glfwGetWindowMonitor(window), glfwGetPrimaryMonitor());
    // At least the 3.3 asked for (a driver may give a later compatible core version).
    const int version = glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MAJOR) * 10 +
                        glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MINOR);
    EXPECT_GE(version, 33);
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_OPENGL_PROFILE), GLFW_OPENGL_CORE_PROFILE);
    EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_HIDDEN);
    EXPECT_NE(ImGui::GetCurrentContext(), nullptr);

    int frames = 0;
    while (engine->IsRunning())
    {
        engine->Update();
        engine->Draw();
        ++frames;
    }
    EXPECT_EQ(frames, kFrames);
    // Paced: no frame is much shorter than the target (sleeps round down to whole milliseconds).
    EXPECT_GE(engine->GetTotalTime(), (kFrames - 1) * (kTarget - 0.002f));

    log.clear();
    engine.reset();
    SetEngine(nullptr);
    EXPECT_EQ(log, (HookLog{"Smoke.OnShutdown", "Smoke.OnUnload", "~Smoke"}));
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

TEST(EngineWindow, TogglingFullScreenLeavesAndReturns)
{
    ScopedEngine engine;
    engine->Init();
    PinGlDriverLibraries();
    GLFWwindow* window = engine->GetWindow();
    engine->ToggleFullScreen();
    EXPECT_FALSE(engine->IsFullScreen());
    EXPECT_EQ(glfwGetWindowMonitor(window), nullptr);
    engine->ToggleFullScreen();
    EXPECT_TRUE(engine->IsFullScreen());
    EXPECT_EQ(glfwGetWindowMonitor(window), glfwGetPrimaryMonitor());
}
