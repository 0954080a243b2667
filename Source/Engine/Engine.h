// The process-wide engine: owns every system of the game, the window and the frame clock.
//
// Other code reaches the systems through GetEngine() and the accessors below. The systems are held
// through owning pointers so that this header stays light: it never pulls in GL, GLFW, OpenAL or a
// subsystem's headers. They are still built in the fixed construction order and destroyed in reverse.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Core/Tracer.h"
#include "Engine/Objects/ArchetypeTable.h"

class BaseComponent;
class PhysicsWorld;
class ActionSystem;
class FontTable;
class GraphicsSystem;
class GameStateManager;
class FrameDeque;
class InputSystem;
class GameState;
struct GLFWwindow;
class EngineClock;
class FrameSteps;

// Who holds the input reading suspended. Each holder suspends and resumes only its own bit, so
// one (say a dash ending) never lifts another's (the victory sequence's); the reading runs again
// when no holder is left.
enum InputHolder : std::uint32_t
{
    kInputHolderGeneral = 1u << 0,       // SetInputSuspended's holder
    kInputHolderAbility = 1u << 1,       // a player ability in progress (dash, vortex)
    kInputHolderVictory = 1u << 2,       // the victory sequence
    kInputHolderCancelUnwind = 1u << 3,  // a time-stop cancel unwinding to the present
    kInputHolderLevelLoad = 1u << 4,     // a level being loaded
    kInputHolderMinimised = 1u << 5,     // the window is minimised
};

class Engine
{
public:
    class GLInitFailed : public Tracer::Exception
    {
    public:
        GLInitFailed() : Tracer::Exception("Open GL failed to initialize!") {}
        // The step that failed and the window library's or GLEW's own words for why.
        explicit GLInitFailed(const std::string& cause) : Tracer::Exception("Open GL failed to initialize! " + cause) {}
    };
    // Raised by archetype lookups (the object layer's archetype table).
    using ArchetypeNotFound = ::ArchetypeNotFound;

    Engine();
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Start-up: window, GL, GUI, graphics, archetypes, the given first game state (owned by the
    // engine from here), sound. Raises GLInitFailed when the window, its context or the OpenGL
    // entry points cannot be had. The entry (main.cpp) picks the first state.
    void Init(GameState* firstState);
    // The same with the default first state: the one the game-state layer installed with
    // SetDefaultFirstState (the showcase screen), else a blank state.
    void Init();

    // Makes the first state of an Init without one. The game-state layer installs it during
    // static initialisation, so the engine never names a game state.
    using FirstStateFactory = GameState* (*)();
    static void SetDefaultFirstState(FirstStateFactory factory);
    // Start of a frame: false once the game should stop.
    bool IsRunning();
    // The logic of one frame.
    void Update();
    // Drawing, buffer swap and pacing of one frame.
    void Draw();

    Tracer& GetTracer();
    std::pair<uint32_t, uint32_t> GetWindowSize() const;
    FontTable& GetFontTable();
    GameStateManager* GetGameStateManager();
    FrameDeque& GetFrameDeque();
    GraphicsSystem& GetGraphicsSystem();
    InputSystem& GetInputSystem();
    PhysicsWorld& GetPhysicsWorld();
    ActionSystem& GetActionSystem();
    float& GetFrameTime();
    float& GetTotalTime();
    GLFWwindow* GetWindow() const;

    // The general holder's suspension (callers that need no holder of their own).
    void SetInputSuspended(bool suspended);
    void SuspendInput(InputHolder holder);
    void ResumeInput(InputHolder holder);
    // Whether any holder (or this one) holds the input reading suspended.
    bool IsInputSuspended() const;
    bool IsInputSuspendedBy(InputHolder holder) const;
    void Quit();
    void ToggleFullScreen();
    // Replaces the window by a new one of the desktop's size, on the primary monitor when
    // fullScreen is set (else windowed, below the top of the screen), with the same callbacks,
    // input and GUI binding. The new context shares textures, buffers and shaders with the old one;
    // the graphics system rebuilds what a context does not share before the old window goes.
    // Raises GLInitFailed, keeping the old window, when the new one cannot be opened. Without a
    // window (headless runs) it does nothing.
    void RecreateWindow(bool fullScreen);
    bool IsTimeFrozen() const;
    void ToggleTimeFreeze();
    // Timed actions and physics run with (1 - factor) x the frame time; 0 (the start value) gives
    // them the full frame time. Nothing in the game sets it.
    void SetSlowDownFactor(float factor);
    float GetSlowDownFactor() const;

    // The window-size callback's work: width 0 means the window was minimised.
    void OnWindowSize(int width, int height);
    bool IsMinimised() const;
    bool IsFullScreen() const;
    float GetTargetFrameTime() const;

    // Creates the game-state manager with its first state (owned from here) and loads that state:
    // the last steps of start-up, also used by tests that run frames without a window.
    void StartGameStates(GameState* firstState);
    // Seams for tests: the clock and sleep of the pacing, and the calls a frame makes into the
    // other systems. The engine starts with the real ones.
    void SetClock(std::unique_ptr<EngineClock> clock);
    void SetFrameSteps(std::unique_ptr<FrameSteps> steps);
    // The time-stop cancel step of a frame (see FrameSteps::CancelTimeStopStep): one frame of
    // unwinding toward the present, true once it is reached. The time-control layer installs it;
    // without one (or with an empty function) the present counts as reached at once.
    void SetTimeStopCancelStep(std::function<bool()> step);
    // The engine's archetype table (owned by the object layer's ArchetypeTable, which archetype
    // bindings read once this engine is the process's engine).
    const std::vector<BaseComponent*>& GetArchetype(const std::string& name) const;
    bool IsArchetypeCollatable(const std::string& name) const;
    std::unordered_map<std::string, ArchetypeEntry>& GetArchetypeTable();
    ArchetypeTable& GetArchetypes();

private:
    // Counts the frame and, for scripted test runs, shows its number in the window title.
    void ShowFrameNumberInTitle();
    void TracePlayer() const;

    struct Members;
    std::unique_ptr<Members> m_;
};

// The one engine of the process; null before the entry creates it.
Engine* GetEngine();
void SetEngine(Engine* engine);
