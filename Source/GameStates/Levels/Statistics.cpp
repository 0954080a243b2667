/*
 * Counts jumps and time-stop durations from the action signals. Start subscribes a callback, each
 * signal updates the counts, and Stop unsubscribes but leaves them for Report.
 */
#include "GameStates/Levels/Statistics.h"

#include <sstream>

#include "Engine/Core/EventSystem.h"
#include "Engine/Engine.h"

// The callback holds this object's address, so the subscription must not outlive it.
Statistics::~Statistics()
{
    Stop();
}

void Statistics::Reset()
{
    m_jumps = 0;
    m_cancelDuration = 0.0;
    m_resumeDuration = 0.0;
}

void Statistics::Start()
{
    Reset();
    // Drops an earlier subscription first; otherwise a second Start would count each jump twice.
    Stop();
    m_listenerId = EventSystem<ActionSignal>::Subscribe([this](ActionSignal signal) { OnActionSignal(signal); });
}

void Statistics::Stop()
{
    // Makes repeated calls harmless, as when a level stops at unload and the destructor stops
    // again.
    if (m_listenerId == 0)
        return;
    EventSystem<ActionSignal>::Unsubscribe(m_listenerId);
    m_listenerId = 0;
}

void Statistics::OnActionSignal(ActionSignal signal)
{
    const double now = static_cast<double>(GetEngine()->GetTotalTime());
    switch (signal)
    {
    case ActionSignal::Jump:
        ++m_jumps;
        break;
    case ActionSignal::TimeStop:
        m_stopStart = now;
        break;
    case ActionSignal::TimeResume:
        // A stop at 10.0 resumed at 12.5 adds 2.5.
        m_resumeDuration += now - m_stopStart;
        break;
    case ActionSignal::TimeCancel:
        m_cancelDuration += now - m_stopStart;
        break;
    default:
        break;
    }
}

std::string Statistics::Report() const
{
    std::ostringstream text;
    text << "Jumps: " << m_jumps << "\n"
         << "Time Pause -> Cancel Duration: " << m_cancelDuration << "\n"
         << "Time Pause -> Resume Duration: " << m_resumeDuration << "\n";
    return text.str();
}
