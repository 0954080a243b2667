#include "Engine/Core/ActionSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
ActionSystem* g_activeActionSystem = nullptr;

// The float value of pi the cosine easing has always used.
constexpr float kPi = 3.1415927f;
}  // namespace

Delay::Delay(float seconds, Callback callback)
    : ActionBase(seconds), m_callback(std::move(callback)), m_byFrames(false)
{
}

Delay::Delay(int frames, Callback callback)
    : ActionBase(0.0f), m_callback(std::move(callback)), m_byFrames(true), m_framesLeft(frames)
{
}

bool Delay::Step(float dt)
{
    return m_byFrames ? StepFrames() : StepSeconds(dt);
}

bool Delay::StepSeconds(float dt)
{
    m_time -= dt;
    if (m_time >= 0.0f)
        return true;
    m_callback();
    return false;
}

bool Delay::StepFrames()
{
    --m_framesLeft;
    // "<= 0" rather than "== 0": a delay asked for 0 or fewer frames fires now instead of counting
    // down past 0 and never firing.
    if (m_framesLeft > 0)
        return true;
    m_callback();
    return false;
}

void Delay::Finish()
{
    if (m_callback)
        m_callback();
}

Action<float>::Action(float* target, float endValue, float duration, int easing,
                      StartCallback onStart, KeepGoingCallback keepGoing, EndCallback onEnd)
    : ActionBase(0.0f),
      m_duration(duration),
      m_start(target ? *target : 0.0f),
      m_end(endValue),
      m_target(target),
      m_easing(easing),
      m_onStart(std::move(onStart)),
      m_keepGoing(std::move(keepGoing)),
      m_onEnd(std::move(onEnd))
{
}

bool Action<float>::Step(float dt)
{
    if (!m_target)
        return false;
    if (m_onStart)
    {
        const StartCallback onStart = std::move(m_onStart);
        m_onStart = nullptr;
        onStart();
    }
    m_time += dt;
    if (m_duration > m_time)
    {
        if (m_keepGoing && !m_keepGoing())
            return false;
        const float t = m_time / m_duration;
        if (m_easing == kEaseLinear)
            *m_target = m_start + (m_end - m_start) * t;
        else if (m_easing == kEaseCosine)
            *m_target = (m_start + m_end + (m_start - m_end) * std::cos(kPi * t)) / 2.0f;
        return true;
    }
    if (m_onEnd)
        m_onEnd();
    return false;
}

void Action<float>::Finish()
{
    if (m_onEnd)
        m_onEnd();
}

ActionSystem::~ActionSystem() = default;

void ActionSystem::Update(float dt)
{
    m_abort = false;
    const std::size_t count = m_actions.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (m_abort)
            return;
        // A local handle keeps the action alive if a clear inside its step takes it out.
        const std::shared_ptr<ActionBase> action = m_actions[i].action;
        m_stepping = action.get();
        const bool running = action && action->Step(dt);
        m_stepping = nullptr;
        if (m_abort)
            return;  // the clear has already removed and deleted every action of this pass
        if (!running)
            m_actions[i].ended = true;
    }

    // Most frames end no action: the list then stays as it is, without building a new one.
    if (std::none_of(m_actions.begin(), m_actions.end(), [](const Entry& entry) { return entry.ended; }))
        return;

    // Delete the ended actions, the last ended first, keeping the others in order.
    std::vector<std::shared_ptr<ActionBase>> ended;
    std::vector<Entry> kept;
    kept.reserve(m_actions.size());
    for (Entry& entry : m_actions)
    {
        if (entry.ended)
            ended.push_back(std::move(entry.action));
        else
            kept.push_back(std::move(entry));
    }
    m_actions = std::move(kept);
    while (!ended.empty())
        ended.pop_back();
}

void ActionSystem::Clear(bool finish)
{
    m_abort = true;
    std::vector<Entry> taken = std::move(m_actions);
    m_actions.clear();
    // Newest first. An action that already ended in the current pass, or whose step is running
    // the clear (a delay whose callback requests an overlay), has done its work and is not
    // finished a second time.
    while (!taken.empty())
    {
        Entry entry = std::move(taken.back());
        taken.pop_back();
        if (finish && entry.action && !entry.ended && entry.action.get() != m_stepping)
            entry.action->Finish();
    }
}

Delay* ActionSystem::AddDelay(float seconds, Delay::Callback callback)
{
    auto delay = std::make_shared<Delay>(seconds, std::move(callback));
    Delay* result = delay.get();
    m_actions.push_back(Entry{std::move(delay), false});
    return result;
}

Delay* ActionSystem::AddFrameDelay(int frames, Delay::Callback callback)
{
    auto delay = std::make_shared<Delay>(frames, std::move(callback));
    Delay* result = delay.get();
    m_actions.push_back(Entry{std::move(delay), false});
    return result;
}

std::shared_ptr<Action<float>> ActionSystem::AddAction(float* target, const float& endValue,
                                                       float duration, int easing,
                                                       Action<float>::StartCallback onStart,
                                                       Action<float>::KeepGoingCallback keepGoing,
                                                       Action<float>::EndCallback onEnd)
{
    auto action = std::make_shared<Action<float>>(target, endValue, duration, easing,
                                                  std::move(onStart), std::move(keepGoing),
                                                  std::move(onEnd));
    m_actions.push_back(Entry{action, false});
    return action;
}

std::weak_ptr<Action<float>> AddFloatAction(float* target, const float& endValue, float duration,
                                            int easing, Action<float>::StartCallback onStart,
                                            Action<float>::KeepGoingCallback keepGoing,
                                            Action<float>::EndCallback onEnd)
{
    if (g_activeActionSystem == nullptr)
        return {};
    return g_activeActionSystem->AddAction(target, endValue, duration, easing, std::move(onStart),
                                           std::move(keepGoing), std::move(onEnd));
}

ActionSystem* GetActiveActionSystem() { return g_activeActionSystem; }

void SetActiveActionSystem(ActionSystem* system) { g_activeActionSystem = system; }
