// The engine: start-up, the frame loop with its pacing, and shutdown.
//
// Wiring a system into the engine (each a small edit of this file):
// 1. its #include below;
// 2. its member in Engine::Members, at its place in the construction order written there;
// 3. its construction, where it needs arguments, in the Members constructor;
// 4. its accessor's definition, in the block "Accessors";
// 5. its calls: start-up in Engine::Init, per-frame work in SystemFrameSteps (the step named after
//    what the system does), and shutdown in Engine::~Engine at its place in the order written there.
// Nothing may touch GLFW, GL or an audio device before Engine::Init: tests construct an engine
// without a window.
#include "Engine/Engine.h"

#include <cstdlib>
#include <string>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <iostream>

#include "Audio/SoundManager.h"
#include "Engine/Core/ActionSystem.h"
#include "Engine/Objects/ArchetypeFiles.h"
#include "Engine/Objects/ArchetypeTable.h"
#include "Engine/Objects/BaseComponent.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/EngineClock.h"
#include "Engine/Core/EventRegistry.h"
#include "Engine/FrameStats.h"
#include "Engine/FrameSteps.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/States/BlankGameState.h"
#include "GameStates/GameInputRoutes.h"
#include "GameStates/TimeEditorState.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Graphics/Hud/FontTable.h"
#include "Graphics/GraphicsSystem.h"
#include "Gameplay/Input/InputSystem.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"
#include "Platform/AllocatorStats.h"
#include "Platform/FrameGate.h"
#include "Platform/WindowInputDevice.h"

namespace
{
// The window size before start-up reads the desktop's, in pixels.
constexpr std::uint32_t kDefaultWindowWidth = 1280;
constexpr std::uint32_t kDefaultWindowHeight = 720;
// The frame rate the pacing aims for: 60 frames per second.
constexpr float kTargetFrameTime = 1.0f / 60.0f;
// A minimised window sleeps this long per loop pass, in milliseconds.
constexpr std::int64_t kMinimisedSleepMilliseconds = 50;
// Each paced sleep lasts about 1 % longer than the time left, in milliseconds per second.
constexpr float kSleepMillisecondsPerSecond = 1010.0f;
constexpr double kNanosecondsPerSecond = 1e9;
// Leaving full screen puts the window this far below the top of the screen, in pixels.
constexpr int kWindowedTop = 38;
// The refresh rate requested on every full-screen switch, in hertz.
constexpr int kRequestedRefreshRate = 4352;
// The time freeze keeps nothing saved while this value is held.
constexpr float kNoSavedFrameTime = -1.0f;

const char* const kWindowTitle = "Orbrisk";
// The GUI typeface ("Assets/Fonts/" + name + ".ttf") and its body size in pixels; titles use twice that.
const char* const kUiFontName = "Hello Bravo";
constexpr float kUiFontSize = 26.0f;
const char* const kGuiShaderVersion = "#version 330 core";

Engine* g_engine = nullptr;
Engine::FirstStateFactory g_defaultFirstState = nullptr;

void KeyCallback(GLFWwindow* /*window*/, int /*key*/, int /*scancode*/, int /*action*/, int /*mods*/)
{
    // Keys are polled by the input system every frame.
}

void WindowSizeCallback(GLFWwindow* /*window*/, int width, int height)
{
    GetEngine()->OnWindowSize(width, height);
}

// What the object layer's requests act on: the current state of the engine's game-state manager.
GameObjectManager* EngineCurrentObjectManager()
{
    GameStateManager* states = g_engine ? g_engine->GetGameStateManager() : nullptr;
    GameState* state = states ? states->GetGameState() : nullptr;
    GameStateBaseData* data = state ? state->GetData() : nullptr;
    return data ? &data->GetObjectManager() : nullptr;
}

// The window library's last error, so that a failed start-up can say why.
std::string g_windowLibraryError;

void WindowLibraryErrorCallback(int /*code*/, const char* description)
{
    g_windowLibraryError = description != nullptr ? description : "";
}

Engine::GLInitFailed WindowStartFailed(const char* step)
{
    return Engine::GLInitFailed(std::string(step) + ": " +
                                (g_windowLibraryError.empty() ? "no reason given" : g_windowLibraryError));
}
}  // namespace

Engine* GetEngine() { return g_engine; }

// The process's engine also becomes what the lower layers reach through their seams: the tracer,
// the action system, the archetype table and the current object manager.
void SetEngine(Engine* engine)
{
    g_engine = engine;
    SetActiveTracer(engine ? &engine->GetTracer() : nullptr);
    SetActiveActionSystem(engine ? &engine->GetActionSystem() : nullptr);
    SetActiveArchetypeTable(engine ? &engine->GetArchetypes() : nullptr);
    SetCurrentObjectManagerSource(engine ? EngineCurrentObjectManager : nullptr);
}

struct Engine::Members
{
    // Construction order (destruction runs in reverse): physics world, action system, window
    // settings, archetype table, tracer, font table, graphics system, game-state manager, frame
    // history, input system; then the clock and the frame steps.
    PhysicsWorld physicsWorld;
    ActionSystem actionSystem;

    std::uint32_t windowWidth = kDefaultWindowWidth;
    std::uint32_t windowHeight = kDefaultWindowHeight;
    GLFWwindow* window = nullptr;
    bool quit = false;
    float targetFrameTime = kTargetFrameTime;
    std::int64_t frameStart = 0;  // nanoseconds of the clock, stamped at the start of a frame
    float frameTime = 0.0f;       // seconds: the measured duration of the last frame
    float slowDownFactor = 0.0f;  // actions and physics run with (1 - factor) x the frame time
    float totalTime = 0.0f;       // seconds: the running sum of frame times
    std::uint32_t inputHolders = 0;  // InputHolder bits
    bool minimised = false;
    bool fullScreen = true;
    float savedTargetFrameTime = kNoSavedFrameTime;  // kept by the time freeze

    ArchetypeTable archetypes;
    Tracer tracer;
    // The UI typeface is read here already; the GUI binding builds its texture once a window exists.
    FontTable fontTable{kUiFontName, kUiFontSize};
    GraphicsSystem graphics;
    std::unique_ptr<GameStateManager> gameStateManager;
    FrameDeque frameDeque;
    InputSystem inputSystem;

    std::unique_ptr<EngineClock> clock = CreateSteadyClock();
    std::function<bool()> timeStopCancelStep;  // installed by the time-control layer
    std::unique_ptr<FrameSteps> frameSteps;
    // Only while ORBRISK_FRAME_STATS is set: printed at exit.
    std::unique_ptr<FrameStats> frameStats;

    bool windowLibraryReady = false;
    bool guiReady = false;

    // Switches for scripted whole-game tests, read from the environment at construction:
    // ORBRISK_FRAME_TITLE=1 shows the frame number in the window title (the test driver times its
    // key presses by it); ORBRISK_FIXED_FRAME_TIME=1 gives every frame exactly the target time
    // and drops the pacing's sleep.
    struct TestSwitches
    {
        bool frameNumberInTitle = SwitchIsOn("ORBRISK_FRAME_TITLE");
        bool fixedFrameTime = SwitchIsOn("ORBRISK_FIXED_FRAME_TIME");
        // ORBRISK_PLAYER_TRACE=1 writes the player's place and speed after every frame's logic, so
        // a run of the game can be laid beside a replay of the same keys.
        bool playerTrace = SwitchIsOn("ORBRISK_PLAYER_TRACE");
        // ORBRISK_MALLOC_STATS=<file> rewrites that file every 30 frames with the allocator's
        // figures (bytes in use, heap sizes), for the soak to lay beside the resident memory.
        std::string allocatorStatsFile = AllocatorStatsFileFromEnvironment();
    } testSwitches;
    std::uint64_t framesDrawn = 0;
    // Only while a whole-game test driver holds the frame loop (ORBRISK_FRAME_GATE_FD).
    std::unique_ptr<FrameGate> frameGate = FrameGate::FromEnvironment();

    static bool SwitchIsOn(const char* name)
    {
        const char* value = std::getenv(name);
        return value != nullptr && std::string(value) == "1";
    }
};

namespace
{
// The engine's own frame steps: each calls the real system. A step without a window (tests that
// run frames headless) leaves the window alone.
class SystemFrameSteps final : public FrameSteps
{
public:
    SystemFrameSteps(Engine& engine, const std::function<bool()>& timeStopCancelStep)
        : m_engine(engine), m_timeStopCancelStep(timeStopCancelStep)
    {
    }

    bool IsWindowClosing() override
    {
        GLFWwindow* const window = m_engine.GetWindow();
        return window != nullptr && glfwWindowShouldClose(window);
    }

    void BeginGuiFrame() override
    {
        if (m_engine.GetWindow() == nullptr)
            return;
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
    }

    void PollWindowEvents() override
    {
        if (m_engine.GetWindow() != nullptr)
            glfwPollEvents();
    }

    void UpdateInput() override { m_engine.GetInputSystem().Update(); }

    void UpdateActions(float dt) override { m_engine.GetActionSystem().Update(dt); }

    void DispatchEvents() override { DispatchAllEvents(); }

    void UpdatePhysics(float dt) override { m_engine.GetPhysicsWorld().Update(dt); }

    // The time-stop overlay's rewind cursor walks one frame toward the present here, through the
    // step the time-control layer installed; without one there is nothing to unwind, so the
    // present is reached at once.
    bool CancelTimeStopStep() override { return m_timeStopCancelStep ? m_timeStopCancelStep() : true; }

    void UpdateGraphics() override { m_engine.GetGraphicsSystem().Update(); }

    void UpdateSound() override { SoundManager::Update(); }

    void Render() override
    {
        if (m_engine.GetWindow() == nullptr)
            return;
        // The layers, the screen-space layers and the GUI.
        m_engine.GetGraphicsSystem().Render();
    }

    void SwapBuffers() override
    {
        if (m_engine.GetWindow() != nullptr)
            glfwSwapBuffers(m_engine.GetWindow());
    }

    void ResizeGraphics(int width, int height) override
    {
        if (m_engine.GetWindow() == nullptr)
            return;
        glViewport(0, 0, width, height);
        m_engine.GetGraphicsSystem().OnWindowResize();
    }

private:
    Engine& m_engine;
    const std::function<bool()>& m_timeStopCancelStep;  // the engine's member: set or replaced later
};
}  // namespace

Engine::Engine() : m_(std::make_unique<Members>())
{
    m_->frameSteps = std::make_unique<SystemFrameSteps>(*this, m_->timeStopCancelStep);
    // The game's input routes: the overlays they open live with the game states.
    m_->inputSystem.SetRoutes(std::make_unique<GameInputRoutes>());
    // The time-stop overlay's rewind cursor walks toward the present; without that overlay there
    // is nothing to unwind.
    m_->timeStopCancelStep = [this] {
        GameStateManager* states = GetGameStateManager();
        auto* timeStop = states != nullptr ? dynamic_cast<TimeEditorState*>(states->GetOverlayState()) : nullptr;
        return timeStop == nullptr || timeStop->GetCursor().CancelStep();
    };
    InstallTimeControlHooks();
    m_->inputSystem.ResetBindings();
    m_->inputSystem.InitKeyStates();
    if (FrameStats::RequestedByEnvironment())
        m_->frameStats = std::make_unique<FrameStats>(FrameStats::FromEnvironment());
}

Engine::~Engine()
{
    // The manager first: it stops the recorder thread, then shuts down, unloads and deletes every
    // state while every system is still there.
    m_->gameStateManager.reset();
    if (m_->frameStats)
    {
        m_->frameStats->EndRun(m_->clock->NowNanoseconds());
        // A start that failed before the first frame has nothing to report.
        if (m_->frameStats->GetFrameCount() > 0)
            m_->frameStats->Print(std::cout);
    }
    m_->archetypes.Clear();
    SoundManager::Shutdown();
    if (m_->guiReady)
    {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
    }
    if (m_->window != nullptr)
    {
        glfwSetInputMode(m_->window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
        glfwDestroyWindow(m_->window);
        m_->window = nullptr;
    }
    if (m_->windowLibraryReady)
        glfwTerminate();
}

void Engine::SetDefaultFirstState(FirstStateFactory factory) { g_defaultFirstState = factory; }

void Engine::Init() { Init(g_defaultFirstState != nullptr ? g_defaultFirstState() : new BlankGameState()); }

void Engine::Init(GameState* firstState)
{
    // The engine owns the first state from here, also when start-up fails before the manager takes it.
    std::unique_ptr<GameState> first(firstState);

    g_windowLibraryError.clear();
    glfwSetErrorCallback(WindowLibraryErrorCallback);
    if (glfwInit() != GLFW_TRUE)
        throw WindowStartFailed("the window library could not start");
    m_->windowLibraryReady = true;

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);

    // The desktop's size is the primary monitor's current video mode.
    GLFWmonitor* const monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* const mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr)
        throw WindowStartFailed("no monitor with a video mode was found");
    m_->windowWidth = static_cast<std::uint32_t>(mode->width);
    m_->windowHeight = static_cast<std::uint32_t>(mode->height);

    m_->window = glfwCreateWindow(mode->width, mode->height, kWindowTitle, monitor, nullptr);
    if (m_->window == nullptr)
        throw WindowStartFailed("the window with an OpenGL 3.3 core context could not be opened");
    m_->fullScreen = true;
    glfwMakeContextCurrent(m_->window);
    glfwSetKeyCallback(m_->window, KeyCallback);
    glfwSetWindowSizeCallback(m_->window, WindowSizeCallback);
    m_->inputSystem.SetDevice(std::make_unique<WindowInputDevice>(m_->window));

    if (ImGui::GetCurrentContext() == nullptr)
        ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // the game takes no settings file: no "imgui.ini"
    ImGui_ImplGlfw_InitForOpenGL(m_->window, false);
    ImGui_ImplOpenGL3_Init(kGuiShaderVersion);
    m_->guiReady = true;

    glfwSwapInterval(0);

    glewExperimental = GL_TRUE;
    if (const GLenum glewError = glewInit(); glewError != GLEW_OK)
        throw GLInitFailed(std::string("the OpenGL entry points could not be loaded: ") +
                           reinterpret_cast<const char*>(glewGetErrorString(glewError)));
    // GLEW's probe can leave an error behind under a core profile; it means nothing.
    glGetError();

    glfwSetInputMode(m_->window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);

    m_->graphics.Initialize();

    LoadArchetypeTable(m_->archetypes.GetEntries());

    StartGameStates(first.release());

    // The sound system with its channels and the "Global" banks, subscribed to sound events.
    SoundManager::Initialize();

    m_->totalTime = 0.0f;
}

void Engine::StartGameStates(GameState* firstState)
{
    m_->gameStateManager = std::make_unique<GameStateManager>(firstState);
    m_->gameStateManager->LoadCurrentState();
}

bool Engine::IsRunning()
{
    if (m_->quit || m_->frameSteps->IsWindowClosing() || (m_->frameStats && m_->frameStats->IsComplete()))
        return false;
    m_->frameSteps->BeginGuiFrame();
    if (!m_->minimised)
    {
        m_->frameStart = m_->clock->NowNanoseconds();
        if (m_->frameStats)
            m_->frameStats->BeginFrame(m_->frameStart);
    }
    // A test driver that holds the frame loop sends this frame's keys before the go.
    if (m_->frameGate && !m_->frameGate->Pass(m_->framesDrawn))
        m_->frameGate.reset();
    m_->frameSteps->PollWindowEvents();
    if (m_->inputHolders == 0)
        m_->frameSteps->UpdateInput();
    return true;
}

void Engine::Update()
{
    if (m_->minimised)
        return;
    FrameSteps& steps = *m_->frameSteps;
    GameStateManager& states = *m_->gameStateManager;
    states.Update(&m_->frameTime);
    // After the states' update: a level that has just loaded froze time, which zeroed what was
    // left of this frame, so it runs no physics with the time of the screen before it.
    const float scaledDt = (1.0f - m_->slowDownFactor) * m_->frameTime;

    // A cancel unwinds only under the time-stop overlay, whose cursor it steps; one left over
    // without that overlay is dropped.
    const bool underTimeStop = states.IsPaused() && states.GetOverlayKind() == kStateTimeStop;
    if (m_->frameDeque.IsCancelling() && !underTimeStop)
        m_->frameDeque.SetCancelling(false);
    if (m_->frameDeque.IsCancelling())
    {
        SuspendInput(kInputHolderCancelUnwind);
        if (steps.CancelTimeStopStep())
        {
            states.Unpause();
            ResumeInput(kInputHolderCancelUnwind);
            m_->frameDeque.SetCancelling(false);
        }
    }
    else if (!states.IsPaused())
    {
        steps.UpdateActions(scaledDt);
        steps.DispatchEvents();
        // A state change that a collision callback brings about waits for the end of the step.
        GameStateManager::ChangeHold hold(states);
        steps.UpdatePhysics(scaledDt);
    }
    else if (states.GetOverlayKind() == kStateTimeStop)
    {
        // Zero time runs no physics step; it only clears the contact caches.
        steps.UpdatePhysics(0.0f);
    }

    steps.DispatchEvents();
    // The graphics update writes recorded state (camera follow, skeletons): at a record tick the
    // snapshot reads this frame's state first.
    states.WakeRecorder();
    steps.UpdateGraphics();
    steps.UpdateSound();
    if (m_->testSwitches.playerTrace)
        TracePlayer();
    if (m_->frameStats)
        m_->frameStats->EndLogic(m_->clock->NowNanoseconds());
}

void Engine::TracePlayer() const
{
    const GameObject* player = m_->gameStateManager ? m_->gameStateManager->GetPlayer() : nullptr;
    if (player == nullptr)
        return;
    const glm::vec3& place = player->GetComponent<TransformComponent>()->GetTranslation();
    glm::vec2 speed(0.0f);
    if (player->HasComponent<RigidBody>("Default"))
        speed = player->GetComponent<RigidBody>("Default")->GetVelocity();
    std::cout << "Player: frame " << m_->framesDrawn << " at " << place.x << " " << place.y << " speed " << speed.x
              << " " << speed.y << " dt " << m_->frameTime << std::endl;
}

void Engine::Draw()
{
    if (!m_->minimised)
        m_->frameSteps->Render();
    if (m_->frameStats && !m_->minimised)
        m_->frameStats->EndDrawing(m_->clock->NowNanoseconds());
    m_->frameSteps->SwapBuffers();

    if (m_->minimised)
    {
        m_->clock->SleepMilliseconds(kMinimisedSleepMilliseconds);
    }
    else if (m_->targetFrameTime == 0.0f)
    {
        m_->frameTime = 0.0f;
    }
    else
    {
        auto measure = [this] {
            const std::int64_t elapsed = m_->clock->NowNanoseconds() - m_->frameStart;
            return static_cast<float>(static_cast<double>(elapsed) / kNanosecondsPerSecond);
        };
        float measured = measure();
        // Scripted test runs are not paced: each frame still counts as exactly the target time
        // (below), so they run as fast as the machine draws and play the same.
        if (m_->targetFrameTime > measured && !m_->testSwitches.fixedFrameTime)
        {
            const float remaining = m_->targetFrameTime - measured;
            m_->clock->SleepMilliseconds(static_cast<std::int64_t>(remaining * kSleepMillisecondsPerSecond));
            measured = measure();
        }
        // Scripted test runs take every frame as exactly the target time, so that a recorded input
        // sequence plays the same on a fast and on a slow machine.
        if (m_->testSwitches.fixedFrameTime)
            measured = m_->targetFrameTime;
        m_->frameTime = measured;
        m_->totalTime += measured;
    }

    if (!m_->minimised)
        m_->gameStateManager->WaitForSnapshot();
    ShowFrameNumberInTitle();
    // The soak's allocator figures, apart from the title (they are wanted without it too).
    if (!m_->testSwitches.allocatorStatsFile.empty() && m_->framesDrawn % 30 == 0)
        WriteAllocatorStats(m_->testSwitches.allocatorStatsFile, AllocatorStats::Now());
}

void Engine::ShowFrameNumberInTitle()
{
    ++m_->framesDrawn;
    if (!m_->testSwitches.frameNumberInTitle || !m_->window)
        return;
    // After the frame number, the current state's name and the overlay's after a '+', so that the
    // driver and the soak see where the game is ("Orbrisk frame 12 W1_L1GameState+OptionsGameState").
    std::string title = std::string(kWindowTitle) + " frame " + std::to_string(m_->framesDrawn);
    if (const GameState* state = m_->gameStateManager ? m_->gameStateManager->GetGameState() : nullptr)
        title += std::string(" ") + state->GetStateName();
    if (const GameState* overlay = m_->gameStateManager ? m_->gameStateManager->GetOverlayState() : nullptr)
        title += std::string("+") + overlay->GetStateName();
    glfwSetWindowTitle(m_->window, title.c_str());
}

void Engine::OnWindowSize(int width, int height)
{
    if (width == 0)
    {
        SuspendInput(kInputHolderMinimised);
        m_->minimised = true;
        m_->frameTime = 0.0f;
        return;
    }
    if (m_->minimised)
    {
        ResumeInput(kInputHolderMinimised);
        m_->minimised = false;
        m_->frameStart = m_->clock->NowNanoseconds();
    }
    const auto newWidth = static_cast<std::uint32_t>(width);
    const auto newHeight = static_cast<std::uint32_t>(height);
    if (newWidth == m_->windowWidth && newHeight == m_->windowHeight)
        return;
    m_->windowWidth = newWidth;
    m_->windowHeight = newHeight;
    m_->frameSteps->ResizeGraphics(width, height);
    if (m_->gameStateManager)
        m_->gameStateManager->ReinitializeCurrentState();
}

void Engine::ToggleFullScreen()
{
    if (m_->window == nullptr)
        return;
    GLFWmonitor* const monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* const mode = glfwGetVideoMode(monitor);
    if (mode == nullptr)
        return;
    if (m_->fullScreen)
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        glfwGetWindowFrameSize(m_->window, &left, &top, &right, &bottom);
        glfwSetWindowMonitor(m_->window, nullptr, left, kWindowedTop, mode->width, mode->height,
                             kRequestedRefreshRate);
        m_->fullScreen = false;
    }
    else
    {
        glfwSetWindowMonitor(m_->window, monitor, 0, 0, mode->width, mode->height, kRequestedRefreshRate);
        m_->fullScreen = true;
    }
}

void Engine::RecreateWindow(bool fullScreen)
{
    GLFWwindow* const oldWindow = m_->window;
    if (oldWindow == nullptr)
        return;
    GLFWmonitor* const monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* const mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr)
        throw GLInitFailed("no monitor with a video mode was found for the new window");

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    g_windowLibraryError.clear();
    GLFWwindow* const window =
        glfwCreateWindow(mode->width, mode->height, kWindowTitle, fullScreen ? monitor : nullptr, oldWindow);
    if (window == nullptr)
        throw WindowStartFailed("the new window with a shared OpenGL 3.3 core context could not be opened");
    if (!fullScreen)
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        glfwGetWindowFrameSize(window, &left, &top, &right, &bottom);
        glfwSetWindowPos(window, left, kWindowedTop);
    }

    // The GUI binding lets go of the old window while its context is still current: the binding's
    // shader, buffers and font texture are freed in the shared space and made again below.
    if (m_->guiReady)
    {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
    }

    m_->window = window;
    m_->fullScreen = fullScreen;
    glfwMakeContextCurrent(window);
    glfwSetKeyCallback(window, KeyCallback);
    glfwSetWindowSizeCallback(window, WindowSizeCallback);
    m_->inputSystem.SetDevice(std::make_unique<WindowInputDevice>(window));
    if (m_->guiReady)
    {
        ImGui_ImplGlfw_InitForOpenGL(window, false);
        ImGui_ImplOpenGL3_Init(kGuiShaderVersion);
        // Made at once rather than at the next GUI frame, so that a GUI frame already begun in
        // this frame still finds its shader and font texture when it is drawn.
        ImGui_ImplOpenGL3_CreateDeviceObjects();
    }
    glfwSwapInterval(0);
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);

    m_->graphics.RecreateContextObjects();
    // The old context's vertex arrays and framebuffer objects go with it; the shared objects stay.
    glfwDestroyWindow(oldWindow);

    // The desktop may have changed size since the window was opened: the usual resize path.
    OnWindowSize(mode->width, mode->height);
}

bool Engine::IsTimeFrozen() const { return m_->targetFrameTime == 0.0f; }

void Engine::ToggleTimeFreeze()
{
    if (m_->savedTargetFrameTime == kNoSavedFrameTime)
    {
        m_->savedTargetFrameTime = m_->targetFrameTime;
        m_->targetFrameTime = 0.0f;
        // What is left of this frame runs no time either (a level freezes as it loads).
        m_->frameTime = 0.0f;
    }
    else
    {
        m_->targetFrameTime = m_->savedTargetFrameTime;
        m_->savedTargetFrameTime = kNoSavedFrameTime;
        // The frame that lifts the freeze (the level's first input) runs a whole frame, as every
        // frame after it does: the input and the first step of the world come together.
        m_->frameTime = m_->targetFrameTime;
    }
}

void Engine::SetSlowDownFactor(float factor) { m_->slowDownFactor = factor; }

float Engine::GetSlowDownFactor() const { return m_->slowDownFactor; }

void Engine::SetInputSuspended(bool suspended)
{
    if (suspended)
        SuspendInput(kInputHolderGeneral);
    else
        ResumeInput(kInputHolderGeneral);
}

void Engine::SuspendInput(InputHolder holder) { m_->inputHolders |= holder; }

void Engine::ResumeInput(InputHolder holder) { m_->inputHolders &= ~static_cast<std::uint32_t>(holder); }

bool Engine::IsInputSuspended() const { return m_->inputHolders != 0; }

bool Engine::IsInputSuspendedBy(InputHolder holder) const { return (m_->inputHolders & holder) != 0; }

void Engine::Quit() { m_->quit = true; }

bool Engine::IsMinimised() const { return m_->minimised; }

bool Engine::IsFullScreen() const { return m_->fullScreen; }

float Engine::GetTargetFrameTime() const { return m_->targetFrameTime; }

void Engine::SetClock(std::unique_ptr<EngineClock> clock) { m_->clock = std::move(clock); }

void Engine::SetFrameSteps(std::unique_ptr<FrameSteps> steps) { m_->frameSteps = std::move(steps); }

void Engine::SetTimeStopCancelStep(std::function<bool()> step) { m_->timeStopCancelStep = std::move(step); }

const std::vector<BaseComponent*>& Engine::GetArchetype(const std::string& name) const
{
    return m_->archetypes.GetPrototypes(name);
}

bool Engine::IsArchetypeCollatable(const std::string& name) const { return m_->archetypes.IsCollatable(name); }

std::unordered_map<std::string, ArchetypeEntry>& Engine::GetArchetypeTable() { return m_->archetypes.GetEntries(); }

ArchetypeTable& Engine::GetArchetypes() { return m_->archetypes; }

// Accessors.
Tracer& Engine::GetTracer() { return m_->tracer; }

std::pair<uint32_t, uint32_t> Engine::GetWindowSize() const { return {m_->windowWidth, m_->windowHeight}; }

GameStateManager* Engine::GetGameStateManager() { return m_->gameStateManager.get(); }

FrameDeque& Engine::GetFrameDeque() { return m_->frameDeque; }

ActionSystem& Engine::GetActionSystem() { return m_->actionSystem; }

float& Engine::GetFrameTime() { return m_->frameTime; }

float& Engine::GetTotalTime() { return m_->totalTime; }

GLFWwindow* Engine::GetWindow() const { return m_->window; }

InputSystem& Engine::GetInputSystem() { return m_->inputSystem; }

PhysicsWorld& Engine::GetPhysicsWorld() { return m_->physicsWorld; }

GraphicsSystem& Engine::GetGraphicsSystem() { return m_->graphics; }

FontTable& Engine::GetFontTable() { return m_->fontTable; }
