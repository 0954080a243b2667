// Helpers for the tests of the engine, the game states and the recorder: an engine made current
// for the length of a test, states that write their hooks into a log, and a scripted clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/EngineClock.h"
#include "Engine/States/GameState.h"
#include "Engine/Objects/UpdateComponent.h"

// Constructs an engine (no window) with the "Camera" archetype every state needs and makes it the
// process's engine; deletes it at the end.
class ScopedEngine
{
public:
    ScopedEngine();
    ~ScopedEngine();
    ScopedEngine(const ScopedEngine&) = delete;
    ScopedEngine& operator=(const ScopedEngine&) = delete;

    Engine& operator*() { return *m_engine; }
    Engine* operator->() { return m_engine.get(); }
    // Deletes the engine now (its destructor order is under test); the pointer is cleared after.
    void Destroy();

private:
    std::unique_ptr<Engine> m_engine;
};

using HookLog = std::vector<std::string>;

// A state that logs "<name>.<hook>" for every hook and "~<name>" when deleted. A hook action,
// when set, runs inside the named hook (after its log line), so that a test can make requests
// from inside a state's own hooks.
class LoggingState : public GameState
{
public:
    LoggingState(std::string name, HookLog& log, int kind = kStateMenu, float recordInterval = 0.0f);
    ~LoggingState() override;

    void OnLoad() override;
    void OnInitialize() override;
    void OnShutdown() override;
    void OnUnload() override;
    void OnUpdate(float* dt) override;
    void OnUpdateAlways(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

    // Runs action inside the named hook ("OnUpdate", "DrawUI", ...), every time it runs.
    void SetHookAction(const std::string& hook, std::function<void()> action);

private:
    void Log(const std::string& hook);

    std::string m_name;
    HookLog& m_log;
    std::string m_actionHook;
    std::function<void()> m_action;
};

// A clock whose time only moves when told: Advance, or a sleep, which moves it by exactly the
// slept milliseconds and records them.
class ScriptedClock : public EngineClock
{
public:
    std::int64_t NowNanoseconds() override { return m_now; }
    void SleepMilliseconds(std::int64_t milliseconds) override;
    void AdvanceMilliseconds(double milliseconds);
    const std::vector<std::int64_t>& GetSleeps() const { return m_sleeps; }

private:
    std::int64_t m_now = 1'000'000'000;
    std::vector<std::int64_t> m_sleeps;
};

// The frame's logic in a test level: each update puts its object's "Default" transform one step
// further along x, at y = 0.
class StepMover : public UpdateComponent
{
    COMPONENT_TYPE(StepMover)
public:
    static constexpr float kStep = 1.0f;  // world units per update

    StepMover();
    StepMover(const StepMover& other) = default;
    BaseComponent* Clone() const override;
    void Update(float* dt) override;
};
