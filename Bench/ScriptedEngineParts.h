// What the benchmarks that play a real level in-process put into the engine in place of the
// window's keyboard and the wall clock, and the allocator figure they report.
#pragma once

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

#include "Engine/Engine.h"
#include "Engine/EngineClock.h"
#include "Engine/States/BlankGameState.h"
#include "Gameplay/Input/InputSystem.h"
#include "Platform/InputDevice.h"
#include "Platform/PadState.h"
#include "Scenes/GlDriverPin.h"

namespace bench
{
// Keys held down by a script.
class ScriptedKeys : public InputDevice
{
public:
    bool IsKeyPressed(int key) const override { return m_held.count(key) != 0; }
    bool ReadPad(int /*slot*/, PadState& /*state*/) const override { return false; }
    void Set(int key, bool down)
    {
        if (down)
            m_held.insert(key);
        else
            m_held.erase(key);
    }

private:
    std::set<int> m_held;
};

// Time moves only when the engine sleeps, so every frame lasts the pacing's target whatever the
// machine's speed, and no frame really sleeps.
class SleepOnlyClock : public EngineClock
{
public:
    std::int64_t NowNanoseconds() override { return m_now; }
    void SleepMilliseconds(std::int64_t milliseconds) override { m_now += milliseconds * 1'000'000; }

private:
    std::int64_t m_now = 1'000'000'000;
};

// Makes engine the process's engine for a scripted run: every frame exactly its target time, a
// blank first state, the GL driver's libraries pinned, time that moves only when the engine
// sleeps, and script-held keys as its input, which it returns.
inline ScriptedKeys& StartScriptedEngine(Engine& engine)
{
    setenv("ORBRISK_FIXED_FRAME_TIME", "1", 1);
    SetEngine(&engine);
    engine.Init(new BlankGameState());
    PinGlDriverLibraries();
    engine.SetClock(std::make_unique<SleepOnlyClock>());
    auto device = std::make_unique<ScriptedKeys>();
    ScriptedKeys& keys = *device;
    engine.GetInputSystem().SetDevice(std::move(device));
    return keys;
}

// The allocator's bytes in use (glibc: ordinary and mmapped blocks).
inline long long HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}
}  // namespace bench
