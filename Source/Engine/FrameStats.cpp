/*
 * Turns clock stamps into per-frame times and prints their percentiles. BeginFrame both closes the
 * previous frame and opens the next, with EndLogic and EndDrawing called in that order between
 * them. EndRun must come before Print, or the last drawn frame is missing from the report.
 */
#include "Engine/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <string>

namespace
{
constexpr double kNanosecondsPerMillisecond = 1e6;
constexpr double kShares[] = {0.5, 0.95, 0.99};
}  // namespace

bool FrameStats::RequestedByEnvironment()
{
    const char* value = std::getenv(kEnvironmentSwitch);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

FrameStats FrameStats::FromEnvironment()
{
    const char* value = std::getenv(kEnvironmentSwitch);
    char* end = nullptr;
    const unsigned long long number = value != nullptr ? std::strtoull(value, &end, 10) : 0;
    const bool isNumber = value != nullptr && end != value && *end == '\0';
    // "600" gives a limit of 600; "1", "60x" and an unset variable all give 0, which means no
    // limit.
    return FrameStats(isNumber && number > 1 ? static_cast<std::size_t>(number) : 0);
}

void FrameStats::BeginFrame(std::int64_t now)
{
    // A zero m_drawEnd marks a frame that was not drawn, and it is dropped here. With stamps at 0,
    // 2, 5 and 16 million nanoseconds, the kept frame has 2, 3 and 11 ms.
    if (m_open && m_drawEnd != 0)
    {
        const auto ms = [](std::int64_t from, std::int64_t to) {
            return static_cast<double>(to - from) / kNanosecondsPerMillisecond;
        };
        m_frames.push_back({ms(m_start, m_logicEnd), ms(m_logicEnd, m_drawEnd), ms(m_drawEnd, now)});
    }
    m_start = now;
    m_logicEnd = now;
    m_drawEnd = 0;
    m_open = true;
}

bool FrameStats::IsComplete() const
{
    // The open frame counts once drawn, so a limit of 600 is met with 599 frames stored.
    const std::size_t drawn = m_frames.size() + (m_open && m_drawEnd != 0 ? 1 : 0);
    return m_frameLimit > 0 && drawn >= m_frameLimit;
}

void FrameStats::EndRun(std::int64_t now)
{
    BeginFrame(now);
    // BeginFrame has just opened a frame that will never run; closing it keeps it out of the
    // results.
    m_open = false;
}

void FrameStats::EndLogic(std::int64_t now)
{
    m_logicEnd = now;
}

void FrameStats::EndDrawing(std::int64_t now)
{
    if (m_open)
        m_drawEnd = now;
}

double FrameStats::Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // For 10 values, share 0.95 gives ceil(9.5) = 10, the largest value. The clamp keeps a share
    // of 0 at rank 1, so the index cannot wrap below zero.
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void FrameStats::Print(std::ostream& out) const
{
    std::vector<double> logic, drawing, swapWait, total;
    for (const Frame& f : m_frames)
    {
        logic.push_back(f.logic);
        drawing.push_back(f.drawing);
        swapWait.push_back(f.swapWait);
        // Summed per frame, because percentiles of the shares do not add up to the percentile of
        // the whole.
        total.push_back(f.logic + f.drawing + f.swapWait);
    }
    const auto line = [&out](const char* name, const std::vector<double>& values) {
        out << "  " << std::left << std::setw(10) << name << std::right << std::fixed << std::setprecision(2);
        for (double share : kShares)
            out << std::setw(9) << Percentile(values, share);
        out << std::endl;
    };
    out << "Frame stats: " << m_frames.size() << " frames, in milliseconds" << std::endl;
    out << std::string(12, ' ') << std::setw(9) << "median" << std::setw(9) << "p95" << std::setw(9) << "p99"
        << std::endl;
    line("frame", total);
    line("logic", logic);
    line("drawing", drawing);
    line("swap/wait", swapWait);
}
