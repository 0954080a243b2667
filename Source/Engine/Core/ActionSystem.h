// Timed actions: callbacks after some seconds or frames, and floats moved over time with easing.
//
// The engine's ActionSystem steps every running action once per frame (only while no overlay is
// up) and deletes the ones that end. State changes clear it without finishing the actions; an
// overlay request clears it and finishes each action at once (a delay's callback runs, a float
// action's on-end callback runs).
//
// A pass steps only the actions that were running when it began; actions added during the pass
// are stepped from the next pass on. A clear issued during a pass (from a step or a callback) ends
// the pass at once: the cleared actions are deleted by the clear, the one whose step is running
// only after that step has returned, and nothing is deleted twice. An action is finished at most
// once: a clear does not finish the action whose step issued it, nor one that ended earlier in
// the same pass.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

class ActionBase
{
public:
    ActionBase() = default;
    explicit ActionBase(float time) : m_time(time) {}
    ActionBase(const ActionBase&) = delete;
    ActionBase& operator=(const ActionBase&) = delete;
    virtual ~ActionBase() = default;

    // One frame of the action; true while it keeps running.
    virtual bool Step(float dt) = 0;
    // Completes the action at once (the system then deletes it).
    virtual void Finish() = 0;

    // Seconds left for a delay by seconds, seconds elapsed for a float action.
    float GetTime() const { return m_time; }

protected:
    float m_time = 0.0f;
};

// Runs a callback once, after a number of seconds or of frames.
class Delay : public ActionBase
{
public:
    using Callback = std::function<void()>;

    // Fires at the first step at which the summed frame times exceed the seconds; a remaining
    // time of exactly 0 still waits.
    Delay(float seconds, Callback callback);
    // Fires at the frames-th step; 0 or fewer frames fire at the first step.
    Delay(int frames, Callback callback);

    bool Step(float dt) override;
    void Finish() override;
    int GetFramesLeft() const { return m_framesLeft; }

private:
    bool StepSeconds(float dt);
    bool StepFrames();

    Callback m_callback;
    bool m_byFrames;
    int m_framesLeft = 0;
};

template <class T>
class Action;

// Moves a float from its value when added to an end value over a duration.
template <>
class Action<float> : public ActionBase
{
public:
    static constexpr int kEaseLinear = 0;
    static constexpr int kEaseCosine = 1;  // other easing values write nothing

    using StartCallback = std::function<void()>;
    using KeepGoingCallback = std::function<bool()>;  // false ends the action at once, without on-end
    using EndCallback = std::function<void()>;

    // A null target ends the action at its first step without any callback.
    Action(float* target, float endValue, float duration, int easing, StartCallback onStart,
           KeepGoingCallback keepGoing, EndCallback onEnd);

    // On-start runs once at the first step. While the duration runs the target is written; when it
    // has run out the on-end callback runs and the target keeps the previous step's value.
    bool Step(float dt) override;
    // Runs the on-end callback; the target is not written.
    void Finish() override;

    float GetStartValue() const { return m_start; }
    float GetEndValue() const { return m_end; }

private:
    float m_duration;
    float m_start;
    float m_end;
    float* m_target;
    int m_easing;
    StartCallback m_onStart;
    KeepGoingCallback m_keepGoing;
    EndCallback m_onEnd;
};

class ActionSystem
{
public:
    ActionSystem() = default;
    ActionSystem(const ActionSystem&) = delete;
    ActionSystem& operator=(const ActionSystem&) = delete;
    // Deletes every action still held, without finishing it.
    virtual ~ActionSystem();

    // One pass with the frame time in seconds.
    void Update(float dt);
    // Removes every action, newest first, running each one's Finish first when finish is true.
    void Clear(bool finish);

    // The returned delay stays valid until it fires or the system is cleared.
    Delay* AddDelay(float seconds, Delay::Callback callback);
    Delay* AddFrameDelay(int frames, Delay::Callback callback);
    // Starts from the target's current value (0 without a target). The system holds its own
    // handle until the action ends or is cleared.
    std::shared_ptr<Action<float>> AddAction(float* target, const float& endValue, float duration,
                                             int easing, Action<float>::StartCallback onStart,
                                             Action<float>::KeepGoingCallback keepGoing,
                                             Action<float>::EndCallback onEnd);

    std::size_t GetActionCount() const { return m_actions.size(); }

private:
    struct Entry
    {
        std::shared_ptr<ActionBase> action;
        bool ended = false;  // its step returned false in the current pass
    };

    bool m_abort = false;
    std::vector<Entry> m_actions;         // in the order added
    ActionBase* m_stepping = nullptr;     // the action whose step is running, if any
};

// The action system AddFloatAction files actions in: the engine's, set when it becomes the
// process's engine; null while there is none.
ActionSystem* GetActiveActionSystem();
void SetActiveActionSystem(ActionSystem* system);

// ActionSystem::AddAction on the active action system. Only the system keeps the action alive,
// so the returned handle expires exactly when the system removes the action (it ended, or the
// system was cleared). Without an active system nothing is added and the handle is empty.
std::weak_ptr<Action<float>> AddFloatAction(float* target, const float& endValue, float duration,
                                            int easing, Action<float>::StartCallback onStart,
                                            Action<float>::KeepGoingCallback keepGoing,
                                            Action<float>::EndCallback onEnd);
