// What a level counts of the player's play: jumps, and the time spent in time stops, split by how
// they ended (cancelled back to the present, or resumed from the rewound moment). The level
// writes the report to the trace when it unloads.
#pragma once

#include <string>

#include "Gameplay/Input/ActionSignal.h"

class Statistics
{
public:
    Statistics() = default;
    Statistics(const Statistics&) = delete;
    Statistics& operator=(const Statistics&) = delete;
    virtual ~Statistics();

    // Zeroes the counts and listens to the action signals.
    void Start();
    // Stops listening; the counts stay.
    void Stop();
    void Reset();

    // Jump counts; TimeStop notes the engine's total time; TimeResume and TimeCancel add the time
    // since the stop to their duration.
    void OnActionSignal(ActionSignal signal);
    // Three lines: "Jumps: n", "Time Pause -> Cancel Duration: s", "Time Pause -> Resume
    // Duration: s", each ending in "\n", the seconds with at most six significant digits.
    std::string Report() const;

    unsigned GetJumps() const { return m_jumps; }
    double GetCancelDuration() const { return m_cancelDuration; }
    double GetResumeDuration() const { return m_resumeDuration; }
    int GetListenerId() const { return m_listenerId; }

private:
    int m_listenerId = 0;  // 0 while not listening
    unsigned m_jumps = 0;
    double m_cancelDuration = 0.0;
    double m_resumeDuration = 0.0;
    double m_stopStart = 0.0;
};
