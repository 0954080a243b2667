/*
 * Implements the engine's clock interface with the standard library: steady_clock is unaffected by
 * changes of the system time, so a later reading is never smaller than an earlier one.
 */
#include "Engine/EngineClock.h"

#include <chrono>
#include <thread>

namespace
{
class SteadyClock final : public EngineClock
{
public:
    std::int64_t NowNanoseconds() override
    {
        using namespace std::chrono;
        return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void SleepMilliseconds(std::int64_t milliseconds) override
    {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};
}  // namespace

std::unique_ptr<EngineClock> CreateSteadyClock() { return std::make_unique<SteadyClock>(); }
