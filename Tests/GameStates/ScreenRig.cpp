/*
 * Keeps one engine alive across the screen tests and steps it by hand, with the keyboard, pad,
 * clock and frame steps replaced by controllable ones. Get builds the rig on first use, and
 * Release destroys it after the suite. Start resets the fake input and the counters and swaps in
 * new states. After that, tests change the fake device and call Frame, which runs the engine's
 * usual update and draw through the replaced steps. State changes take effect during frames, so
 * the helpers run one after each request.
 */
#include "GameStates/ScreenRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include "Audio/SoundManager.h"
#include "Engine/Core/ActionSystem.h"
#include "Engine/Core/EventRegistry.h"
#include "Engine/FrameSteps.h"
#include "Graphics/GraphicsSystem.h"
#include "Physics/PhysicsWorld.h"
#include "Engine/Engine.h"
#include "Engine/EngineClock.h"
#include "Engine/States/BlankGameState.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Menus/MenuGameState.h"
#include "GameStates/UI/ScreenInput.h"
#include "Gameplay/Input/InputSystem.h"
#include "Scenes/GlDriverPin.h"

namespace
{
// A clock that moves only when the engine sleeps: each paced frame lasts its target time,
// truncated to whole milliseconds as the pacing sleeps.
class FakeClock : public EngineClock
{
public:
    std::int64_t NowNanoseconds() override { return m_now; }
    void SleepMilliseconds(std::int64_t milliseconds) override
    {
        // Zero or negative sleeps leave the time alone, so the clock cannot run backwards. A sleep
        // of 16 ms adds 16,000,000 ns.
        if (milliseconds > 0)
            m_now += milliseconds * 1000000;
    }

private:
    std::int64_t m_now = 0;
};
// The engine's frame, with drawing only when a test asks for pictures: the screens' logic and
// GUI run every frame, but software rendering of every layer would make the tests slow.
class RigFrameSteps : public FrameSteps
{
public:
    // The flag is held by reference, so a later SetDrawing on the rig counts from the next frame
    // on.
    RigFrameSteps(Engine& engine, const bool& draw) : m_engine(engine), m_draw(draw) {}

    bool IsWindowClosing() override { return false; }
    void BeginGuiFrame() override
    {
        // The two backends go first because ImGui::NewFrame uses the display size, time and input
        // they supply.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
    }
    void PollWindowEvents() override { glfwPollEvents(); }
    void UpdateInput() override { m_engine.GetInputSystem().Update(); }
    void UpdateActions(float dt) override { m_engine.GetActionSystem().Update(dt); }
    void DispatchEvents() override { DispatchAllEvents(); }
    void UpdatePhysics(float dt) override { m_engine.GetPhysicsWorld().Update(dt); }
    bool CancelTimeStopStep() override { return true; }
    void UpdateGraphics() override { m_engine.GetGraphicsSystem().Update(); }
    void UpdateSound() override { SoundManager::Update(); }
    void Render() override
    {
        // Without drawing, ImGui::Render still has to end the GUI frame that BeginGuiFrame opened,
        // since ImGui expects the two in pairs.
        if (m_draw)
            m_engine.GetGraphicsSystem().Render();
        else
            ImGui::Render();
    }
    void SwapBuffers() override
    {
        if (m_draw)
            glfwSwapBuffers(m_engine.GetWindow());
    }
    void ResizeGraphics(int width, int height) override
    {
        glViewport(0, 0, width, height);
        m_engine.GetGraphicsSystem().OnWindowResize();
    }

private:
    Engine& m_engine;
    const bool& m_draw;
};
}  // namespace

namespace
{
// A static inside a function is made on the first call, and Get and Release share it through the
// reference.
std::unique_ptr<ScreenRig>& TheRig()
{
    static std::unique_ptr<ScreenRig> rig;
    return rig;
}

}  // namespace

ScreenRig& ScreenRig::Get()
{
    if (!TheRig())
        TheRig().reset(new ScreenRig());
    // Set on every call, since a test with its own engine may have pointed the global elsewhere in
    // the meantime.
    SetEngine(TheRig()->m_engine.get());
    return *TheRig();
}

void ScreenRig::Release() { TheRig().reset(); }

ScreenRig::ScreenRig()
{
    // mkdtemp overwrites the six X characters in place, so the string must be writable and
    // afterwards holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "orbrisk-screens-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("no temporary folder for the screen tests");
    m_userFolder = pattern;
    // Set before the engine exists, so that user data looked up through this variable lands in the
    // temporary folder.
    setenv("XDG_DATA_HOME", m_userFolder.c_str(), 1);

    m_engine = std::make_unique<Engine>();
    SetEngine(m_engine.get());
    m_engine->Init(new BlankGameState());
    PinGlDriverLibraries();
    auto device = std::make_unique<FakeDevice>();
    // The input system takes ownership below, so this plain pointer is good only while the engine
    // keeps that device.
    m_device = device.get();
    m_engine->GetInputSystem().SetDevice(std::move(device));
    m_engine->SetClock(std::make_unique<FakeClock>());
    m_engine->SetFrameSteps(std::make_unique<RigFrameSteps>(*m_engine, m_draw));
    screen::SetQuitHandler([this] { ++m_quits; });
    screen::SetFullScreenHandler([this] { ++m_toggles; });
}

ScreenRig::~ScreenRig()
{
    // Both handlers captured this rig, so they are removed before it goes.
    screen::SetQuitHandler(nullptr);
    screen::SetFullScreenHandler(nullptr);
    // The global still points to the engine while it shuts down and is cleared only afterwards.
    m_engine.reset();
    SetEngine(nullptr);
    // With an error code remove_all reports failure instead of throwing, and an exception leaving
    // a destructor would end the program.
    std::error_code error;
    std::filesystem::remove_all(m_userFolder, error);
}

GameStateManager& ScreenRig::States() { return *m_engine->GetGameStateManager(); }

GameState* ScreenRig::Current() { return States().GetGameState(); }

GameState* ScreenRig::Overlay() { return States().GetOverlayState(); }

void ScreenRig::Start(GameState* first, bool padConnected)
{
    m_device->keys.clear();
    m_device->pad = PadState();
    m_device->connected = padConnected;
    m_quits = 0;
    m_toggles = 0;
    // The old states' scheduled actions go before the states do.
    m_engine->GetActionSystem().Clear(false);
    m_engine->StartGameStates(first);
    // Drops whatever was scheduled while the states were being swapped.
    m_engine->GetActionSystem().Clear(false);
    // The previous test may have ended with input suspended, as it is just after the tutorial's
    // message opens.
    m_engine->SetInputSuspended(false);
    Frame();
}

void ScreenRig::StartOverlayOverLevel(GameState* overlay, bool padConnected)
{
    Start(new MenuGameState(), padConnected);
    ::PushGameState(new TestLevelState());
    // The level has to be in place before the overlay is set, so each of the three states gets its
    // own frame.
    Frame();
    ::SetOverlayState(overlay);
    Frame();
}

void ScreenRig::Frame(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // IsRunning also opens the frame's GUI, so it is called once before each Update and not
        // just as a check.
        if (!m_engine->IsRunning())
            throw std::runtime_error("the engine stopped running");
        m_engine->Update();
        m_engine->Draw();
    }
}

void ScreenRig::TapKey(int key)
{
    m_device->keys.insert(key);
    Frame();
    m_device->keys.erase(key);
    Frame();
}

void ScreenRig::TapPad(unsigned mask)
{
    // Buttons already held stay down: 0x0001 with mask 0x1000 gives 0x1001, then 0x0001 again. The
    // packet number rises with each change, so a reader comparing it can tell that the state is
    // new.
    m_device->pad.buttons = static_cast<std::uint16_t>(m_device->pad.buttons | mask);
    ++m_device->pad.packetNumber;
    Frame();
    m_device->pad.buttons = static_cast<std::uint16_t>(m_device->pad.buttons & ~mask);
    ++m_device->pad.packetNumber;
    Frame();
}

// Runs no frame, and the stored buttons survive a disconnection, so they are back once the pad is
// connected again.
void ScreenRig::SetPadConnected(bool connected) { m_device->connected = connected; }

void ScreenTest::TearDownTestSuite() { ScreenRig::Release(); }

void ScreenRig::SetKeyDown(int key, bool down)
{
    if (down)
        m_device->keys.insert(key);
    else
        m_device->keys.erase(key);
}
