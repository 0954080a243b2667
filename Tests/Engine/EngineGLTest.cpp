#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/SpriteComponent.h"
#include "Scenes/GlDriverPin.h"
#include "StateTestSupport.h"

namespace
{
constexpr int kFrames = 120;
constexpr float kTarget = 1.0f / 60.0f;
// The test display's screen (the engine opens its window at the desktop's size).
constexpr int kTestScreenWidth = 1280;
constexpr int kTestScreenHeight = 720;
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

namespace
{
// The engine's window as the renderer left it, rows bottom first, RGBA.
std::vector<std::uint8_t> ReadBackBuffer()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kTestScreenWidth) * kTestScreenHeight * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kTestScreenWidth, kTestScreenHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

const std::uint8_t* PixelAt(const std::vector<std::uint8_t>& pixels, int worldX, int worldY)
{
    const int x = kTestScreenWidth / 2 + worldX;
    const int y = kTestScreenHeight / 2 + worldY;
    return &pixels[(static_cast<std::size_t>(y) * kTestScreenWidth + x) * 4];
}

// The number of bytes in which two read-backs differ (0 for the same picture).
std::size_t CountDifferences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}

std::vector<std::uint8_t> DrawAndRead(Engine& engine)
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
    engine.GetGraphicsSystem().Update();
    engine.GetGraphicsSystem().Render();
    glFinish();
    std::vector<std::uint8_t> pixels = ReadBackBuffer();
    // A vertex array or framebuffer name left over from the old context is an invalid operation.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return pixels;
}
}  // namespace

// A recreated window's context shares the old one's textures, buffers and shaders, and the
// renderer rebuilds its vertex arrays and framebuffers in it: the same scene, drawn through the
// off-screen chain (an effect layer and bloom), gives the same pixels in the new full-screen
// window and in a new windowed one, and whole frames with the GUI run on after.
TEST(EngineWindow, RecreatedWindowDrawsTheSamePicture)
{
    HookLog log;
    ScopedEngine engine;
    engine->Init(new LoggingState("Scene", log, kStateLevel));
    PinGlDriverLibraries();
    ASSERT_EQ(engine->GetWindowSize(), (std::pair<uint32_t, uint32_t>(kTestScreenWidth, kTestScreenHeight)));

    auto addRectangle = [](int layer, glm::vec2 centre, glm::vec4 colour) {
        GameObject* object = CreateObject("Rectangle", 2, Transformation(centre, 0.0f, {200.0f, 200.0f}));
        object->AddComponent(new SpriteComponent(layer, colour, "Default"));
    };
    addRectangle(3, {-300.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
    addRectangle(5, {300.0f, 0.0f}, {0.0f, 0.2f, 1.0f, 1.0f});
    GraphicsSystem& graphics = engine->GetGraphicsSystem();
    graphics.SetEffectEnabled(GraphicsSystem::kEffectBlackAndWhite, true, 5);
    graphics.SetBloomEnabled(true);

    const std::vector<std::uint8_t> before = DrawAndRead(*engine);
    const std::uint8_t* red = PixelAt(before, -300, 0);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 60);
    const std::uint8_t* grey = PixelAt(before, 300, 0);
    EXPECT_GT(grey[0], 10);
    EXPECT_NEAR(grey[0], grey[2], 3);  // the black-and-white pass ran on the blue one
    EXPECT_NE(std::vector<std::uint8_t>(red, red + 3), std::vector<std::uint8_t>(PixelAt(before, 0, 0), PixelAt(before, 0, 0) + 3));

    GLFWwindow* const firstWindow = engine->GetWindow();
    engine->RecreateWindow(true);
    GLFWwindow* const fullScreenWindow = engine->GetWindow();
    ASSERT_NE(fullScreenWindow, nullptr);
    EXPECT_NE(fullScreenWindow, firstWindow);
    EXPECT_EQ(glfwGetCurrentContext(), fullScreenWindow);
    EXPECT_EQ(glfwGetWindowMonitor(fullScreenWindow), glfwGetPrimaryMonitor());
    EXPECT_TRUE(engine->IsFullScreen());
    EXPECT_EQ(glfwGetInputMode(fullScreenWindow, GLFW_CURSOR), GLFW_CURSOR_HIDDEN);
    EXPECT_EQ(CountDifferences(DrawAndRead(*engine), before), 0u);

    engine->RecreateWindow(false);
    GLFWwindow* const windowed = engine->GetWindow();
    EXPECT_NE(windowed, fullScreenWindow);
    EXPECT_EQ(glfwGetWindowMonitor(windowed), nullptr);
    EXPECT_FALSE(engine->IsFullScreen());
    int width = 0;
    int height = 0;
    glfwGetWindowSize(windowed, &width, &height);
    EXPECT_EQ(width, kTestScreenWidth);
    EXPECT_EQ(height, kTestScreenHeight);
    EXPECT_EQ(CountDifferences(DrawAndRead(*engine), before), 0u);

    // Whole frames: GUI frame, logic, drawing with the GUI binding on the new window, swap.
    for (int frame = 0; frame < 3; ++frame)
    {
        ASSERT_TRUE(engine->IsRunning());
        engine->Update();
        engine->Draw();
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // From inside a frame, as a menu button would ask: the GUI frame begun on the old window is
    // drawn on the new one.
    ASSERT_TRUE(engine->IsRunning());
    engine->Update();
    engine->RecreateWindow(true);
    engine->Draw();
    EXPECT_TRUE(engine->IsFullScreen());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(CountDifferences(DrawAndRead(*engine), before), 0u);
    // Nothing reinitialised the state: the window kept the desktop's size throughout.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Scene.OnShutdown"), 0);
}
