// The clock and the sleep that the frame pacing uses.
//
// The engine reads time and sleeps only through this interface, so that pacing, minimising and
// resizing can be tested with a scripted clock and without a window.
#pragma once

#include <cstdint>
#include <memory>

class EngineClock
{
public:
    EngineClock() = default;
    EngineClock(const EngineClock&) = delete;
    EngineClock& operator=(const EngineClock&) = delete;
    virtual ~EngineClock() = default;

    // Nanoseconds of a monotonic clock; only differences are meaningful.
    virtual std::int64_t NowNanoseconds() = 0;
    // Sleeps for a whole number of milliseconds (0 or less returns at once).
    virtual void SleepMilliseconds(std::int64_t milliseconds) = 0;
};

// The real clock: std::chrono::steady_clock and std::this_thread::sleep_for.
std::unique_ptr<EngineClock> CreateSteadyClock();
