// What the level tests share: a stand-in for the player (a box that runs and jumps on the
// action signals, with the player's collision group and speeds), a scripted input device that
// replays a recorded input sequence through the real input system, a clock that only moves when
// the engine sleeps, and a windowed engine with a world-1 level loaded.
//
// The stand-in is used only while the game has no "Player" archetype of its own; with the real
// player present the same recordings drive it.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/EngineClock.h"
#include "Engine/Objects/UpdateComponent.h"
#include "Gameplay/Input/ActionSignal.h"
#include "Platform/InputDevice.h"
#include "Platform/PadState.h"

class GameObject;
class GameObjectManager;
class GameState;

class StandInPlayerController : public UpdateComponent
{
    COMPONENT_TYPE(StandInPlayerController)
public:
    static constexpr float kAcceleration = 150.0f;  // per update
    static constexpr float kTopSpeed = 750.0f;
    static constexpr float kJumpSpeed = 800.0f;

    StandInPlayerController();
    StandInPlayerController(const StandInPlayerController& other);
    ~StandInPlayerController() override;
    BaseComponent* Clone() const override;
    void Initialize() override;
    void Shutdown() override;
    void Update(float* dt) override;

private:
    void OnSignal(ActionSignal signal);

    int m_listener = 0;
    bool m_right = false;
    bool m_left = false;
    bool m_jump = false;
};

// One step of a recording: at the frame, the key goes down or up (or a pad appears).
struct InputStep
{
    int frame;
    int key;
    bool down;
};

// Replays steps frame by frame; the frame counter moves on with Advance.
class ScriptedInputDevice : public InputDevice
{
public:
    bool IsKeyPressed(int key) const override { return m_held.count(key) != 0; }
    bool ReadPad(int slot, PadState& state) const override;

    void Press(int key) { m_held.insert(key); }
    void Release(int key) { m_held.erase(key); }
    void SetPad(bool connected, const PadState& state = PadState());

private:
    std::set<int> m_held;
    bool m_padConnected = false;
    PadState m_pad;
};

// A clock whose time only moves when the engine sleeps, so every frame lasts the same: the
// pacing's sleep, times the speed-up (a faster clock makes timers run out in fewer frames; the
// physics steps once a frame whatever the frame time).
class SleepOnlyClock : public EngineClock
{
public:
    std::int64_t NowNanoseconds() override { return m_now; }
    void SleepMilliseconds(std::int64_t milliseconds) override { m_now += milliseconds * 1'000'000 * m_speedUp; }
    void SetSpeedUp(int speedUp) { m_speedUp = speedUp; }
    int GetSpeedUp() const { return m_speedUp; }

private:
    std::int64_t m_now = 1'000'000'000;
    int m_speedUp = 1;
};

// A windowed engine under the test's control, with the stand-in player archetype when the game
// has none, the scripted device and the sleep-only clock.
class LevelEngine
{
public:
    LevelEngine();
    ~LevelEngine();
    LevelEngine(const LevelEngine&) = delete;
    LevelEngine& operator=(const LevelEngine&) = delete;

    // Makes the state current and runs frames until it is loaded and updating.
    void Start(GameState* level);
    // Whole frames: logic, drawing, pacing.
    void Run(int frames = 1);
    // Frames of logic only, each as long as the last whole frame: the GUI frame is closed and the
    // snapshot awaited as drawing would, but nothing is drawn. Long recorded runs use them;
    // drawing has its own tests.
    void RunLogic(int frames = 1);
    // Replays the steps from the current frame on, for frames logic frames.
    void Replay(const std::vector<InputStep>& steps, int frames);

    // The game time of one logic frame: by default what the pacing makes of a 1/60 s target on
    // the sleep-only clock (16 ms); the whole-game tests' fixed frame time is exactly 1/60 s.
    void SetLogicFrameTime(float seconds) { m_logicFrameTime = seconds; }

    Engine& operator*() { return *m_engine; }
    Engine* operator->() { return m_engine.get(); }
    ScriptedInputDevice& Input() { return *m_device; }
    SleepOnlyClock& Clock() { return *m_clock; }
    GameState* Current();
    GameObjectManager& Objects();
    bool UsesStandIn() const { return m_standIn; }
    int GetFrame() const { return m_frame; }

private:
    std::unique_ptr<Engine> m_engine;
    ScriptedInputDevice* m_device = nullptr;
    SleepOnlyClock* m_clock = nullptr;
    bool m_standIn = false;
    int m_frame = 0;
    float m_logicFrameTime;
};
