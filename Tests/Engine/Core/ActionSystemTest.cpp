/*
 * Steps an action system by hand with fixed time steps and checks when delays and float actions
 * fire, write their target, end and get deleted. Actions are added, Update runs one pass over
 * them, and the results are read from captured counters, logs and targets. GetActionCount and weak
 * pointers show whether the system still holds an action. Clear is tried both between passes and
 * from inside a callback, with and without finishing what is left. The last test goes through a
 * global engine instead of a local system.
 */
#include "Engine/Core/ActionSystem.h"
#include "Engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Steps the system until the delay's callback has run; returns the step it ran at, 0 if never.
int StepAtWhichDelayFires(ActionSystem& actions, const std::function<void(Delay::Callback)>& add, float dt)
{
    // Bounds the loop, so a delay that never fires gives 0 instead of hanging the test.
    constexpr int kMaxSteps = 10;
    int fired = 0;
    int step = 0;
    // The callback reads step by reference, so it records the number of the pass it runs in, not
    // the value at the time of adding. A callback run straight from the add would record 0.
    add([&] { fired = step; });
    for (step = 1; step <= kMaxSteps && fired == 0; ++step)
        actions.Update(dt);
    return fired;
}
}  // namespace

TEST(ActionSystem, DelaysFireAtTheExpectedStep)
{
    struct Case
    {
        const char* name;
        bool byFrames;
        float seconds;
        int frames;
        float dt;
        int firesAt;
    };
    // For 0.5 s the remaining time goes 0.25, 0, -0.25, so it fires at step 3; for 0.3 s it goes
    // 0.05, -0.2, so at step 2. Frame delays fire in the pass that uses up their count, and a zero
    // or negative count still waits for the first pass.
    const Case cases[] = {
        // A remaining time of exactly 0 after the second step still counts as running.
        {"0.5 s by 0.25 s", false, 0.5f, 0, 0.25f, 3},
        {"0.3 s by 0.25 s", false, 0.3f, 0, 0.25f, 2},
        {"0 s", false, 0.0f, 0, 0.016f, 1},
        {"1 frame", true, 0.0f, 1, 0.016f, 1},
        {"3 frames", true, 0.0f, 3, 0.016f, 3},
        {"0 frames", true, 0.0f, 0, 0.016f, 1},
        {"-2 frames", true, 0.0f, -2, 0.016f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ActionSystem actions;
        const int firesAt = StepAtWhichDelayFires(
            actions,
            [&](Delay::Callback callback) {
                // Both kinds of delay share one helper; only the call that adds them differs.
                if (c.byFrames)
                    actions.AddFrameDelay(c.frames, std::move(callback));
                else
                    actions.AddDelay(c.seconds, std::move(callback));
            },
            c.dt);
        EXPECT_EQ(firesAt, c.firesAt);
        EXPECT_EQ(actions.GetActionCount(), 0u) << "a fired delay is removed after its pass";
    }
}

TEST(ActionSystem, ActionAddedDuringAPassIsSteppedFromTheNextPass)
{
    ActionSystem actions;
    std::vector<std::string> log;
    // The inner delay also waits one frame, so stepping it in the pass that added it would log
    // both names at once.
    actions.AddFrameDelay(1, [&] {
        log.push_back("outer");
        actions.AddFrameDelay(1, [&] { log.push_back("inner"); });
    });
    actions.Update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    // The outer delay has fired and gone; the one action left is the inner delay, which has not
    // been stepped.
    EXPECT_EQ(actions.GetActionCount(), 1u);
    actions.Update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(actions.GetActionCount(), 0u);
}

TEST(FloatAction, LinearEasingWritesEachStepAndEndsWithoutWritingTheEnd)
{
    ActionSystem actions;
    float target = 0.0f;
    int starts = 0;
    int ends = 0;
    std::vector<float> seen;
    const std::shared_ptr<Action<float>> handle =
        actions.AddAction(&target, 10.0f, 1.0f, Action<float>::kEaseLinear, [&] { ++starts; }, nullptr,
                          [&] { ++ends; });
    // The weak pointer watches the action's lifetime without extending it; handle alone keeps it
    // alive once the system lets go.
    const std::weak_ptr<Action<float>> weak = handle;
    for (int step = 0; step < 4; ++step)
    {
        actions.Update(0.25f);
        seen.push_back(target);
    }
    // Each quarter step adds 2.5. The fourth brings the elapsed time to the full second, which
    // ends the action before a write, so the target stays at 7.5 and never reaches 10. Quarters
    // are exact in binary, so comparing floats for equality works here.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 5.0f, 7.5f, 7.5f}));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(actions.GetActionCount(), 0u);
    EXPECT_FALSE(weak.expired()) << "the caller's shared handle still holds it";
}

TEST(FloatAction, CosineEasingStartsAtTheStartAndPassesTheMeanHalfway)
{
    ActionSystem actions;
    float target = 2.0f;
    actions.AddAction(&target, 10.0f, 1.0f, Action<float>::kEaseCosine, nullptr, nullptr, nullptr);
    std::vector<float> seen;
    for (int step = 0; step < 4; ++step)
    {
        actions.Update(0.125f);
        seen.push_back(target);
    }
    // The curve is start + range * (1 - cos(pi * t)) / 2. At t = 0.125 this is about 2.30, where a
    // linear action would already be at 3.
    EXPECT_NEAR(seen[0], 2.0f + 8.0f * (1.0f - std::cos(3.1415927f * 0.125f)) / 2.0f, 1e-5f);
    EXPECT_LT(seen[0] - 2.0f, 0.125f * 8.0f) << "slower than linear at the start";
    // At t = 0.5 the cosine is 0, which leaves 2 + 8 / 2 = 6.
    EXPECT_NEAR(seen[3], 6.0f, 1e-5f);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i], seen[i - 1]);
}

TEST(FloatAction, EndsEarlyWithoutTargetOrWhenToldToStop)
{
    struct Case
    {
        const char* name;
        bool hasTarget;
        int easing;
        int keepGoingSteps;  // keep-going answers true this many times
        int stepsRun;
        float finalValue;
        int ends;
    };
    // Without a target the first pass removes the action, with neither the start nor the end
    // callback. When keep-going answers false in the second pass, the 2.5 written in the first
    // stays and the end callback is skipped. An unknown easing runs its full four steps and does
    // call the end callback, but writes nothing.
    const Case cases[] = {
        {"no target", false, Action<float>::kEaseLinear, 99, 1, 0.0f, 0},
        {"keep going stops", true, Action<float>::kEaseLinear, 1, 2, 2.5f, 0},
        {"unknown easing", true, 7, 99, 4, 0.0f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ActionSystem actions;
        float target = 0.0f;
        int asked = 0;
        int ends = 0;
        int starts = 0;
        actions.AddAction(c.hasTarget ? &target : nullptr, 10.0f, 1.0f, c.easing, [&] { ++starts; },
                          [&] { return asked++ < c.keepGoingSteps; }, [&] { ++ends; });
        int steps = 0;
        // The count of 10 ends the loop even if the action is never removed.
        while (actions.GetActionCount() > 0 && steps < 10)
        {
            actions.Update(0.25f);
            ++steps;
        }
        EXPECT_EQ(steps, c.stepsRun);
        EXPECT_EQ(target, c.finalValue);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(starts, c.hasTarget ? 1 : 0);
    }
}

TEST(ActionSystem, ClearFinishesNewestFirstOnlyWhenAsked)
{
    for (const bool finish : {true, false})
    {
        SCOPED_TRACE(finish);
        ActionSystem actions;
        std::vector<std::string> log;
        float target = 0.0f;
        actions.AddDelay(5.0f, [&] { log.push_back("delay"); });
        actions.AddAction(&target, 1.0f, 5.0f, Action<float>::kEaseLinear, nullptr, nullptr,
                          [&] { log.push_back("action end"); });
        actions.AddFrameDelay(100, [&] { log.push_back("frame delay"); });
        // One short pass moves the target off its start value, so a write made by Clear would show
        // up against before.
        actions.Update(0.1f);
        const float before = target;
        actions.Clear(finish);
        EXPECT_EQ(actions.GetActionCount(), 0u);
        EXPECT_EQ(target, before) << "finishing does not write the target";
        // The log is the reverse of the order of adding. All three actions still had time or
        // frames left, so these entries come from Clear and not from the pass.
        if (finish)
            EXPECT_EQ(log, (std::vector<std::string>{"frame delay", "action end", "delay"}));
        else
            EXPECT_TRUE(log.empty());
    }
}

TEST(ActionSystem, ClearFromACallbackEndsThePassWithoutDeletingTwice)
{
    // The clearing delay sits first, in the middle and last: the last position is the one where
    // the pass would otherwise go on to delete actions the clear had already deleted.
    for (int clearAt = 0; clearAt < 3; ++clearAt)
    {
        SCOPED_TRACE(clearAt);
        ActionSystem actions;
        std::vector<int> stepped;
        for (int i = 0; i < 3; ++i)
        {
            // Delays ahead of the clearing one fire in the same pass. Those behind it need two
            // frames, so one that survived the clear would fire in the second Update below. The
            // index is captured by value because the loop variable is gone when the callback runs.
            if (i == clearAt)
                actions.AddFrameDelay(1, [&, i] {
                    stepped.push_back(i);
                    actions.Clear(false);
                });
            else
                actions.AddFrameDelay(i < clearAt ? 1 : 2, [&, i] { stepped.push_back(i); });
        }
        actions.Update(0.016f);
        std::vector<int> expected;
        for (int i = 0; i <= clearAt; ++i)
            expected.push_back(i);
        EXPECT_EQ(stepped, expected) << "actions after the clearing one are not stepped";
        EXPECT_EQ(actions.GetActionCount(), 0u);
        // A second pass shows that nothing was left behind: with clearAt at 0, delays 1 and 2
        // would be due now.
        actions.Update(0.016f);
        EXPECT_EQ(stepped, expected);
    }
}

TEST(ActionSystem, ClearWithFinishInsideAPassFinishesEachActionAtMostOnce)
{
    ActionSystem actions;
    std::vector<std::string> log;
    actions.AddFrameDelay(1, [&] { log.push_back("fired earlier"); });
    actions.AddFrameDelay(1, [&] {
        // As a delay's callback that requests an overlay does.
        log.push_back("requester");
        actions.Clear(true);
    });
    actions.AddFrameDelay(5, [&] { log.push_back("pending"); });
    actions.Update(0.016f);
    // The first delay had already fired and the requester is running, so Clear runs neither again.
    // Only the pending one, with frames still to go, is finished by it.
    EXPECT_EQ(log, (std::vector<std::string>{"fired earlier", "requester", "pending"}));
    EXPECT_EQ(actions.GetActionCount(), 0u);
}

TEST(ActionSystem, ActionsAreDeletedWhenTheyEndAreClearedOrTheSystemGoes)
{
    auto token = std::make_shared<int>(0);
    int calls = 0;
    {
        ActionSystem actions;
        float target = 0.0f;
        // The returned shared pointer dies at the end of the statement, so the system is the sole
        // owner and expiry means that it deleted the action.
        std::weak_ptr<Action<float>> ended =
            actions.AddAction(&target, 1.0f, 0.5f, Action<float>::kEaseLinear, nullptr, nullptr, nullptr);
        std::weak_ptr<Action<float>> cleared =
            actions.AddAction(&target, 1.0f, 9.0f, Action<float>::kEaseLinear, nullptr, nullptr, nullptr);
        actions.Update(1.0f);
        EXPECT_TRUE(ended.expired());
        EXPECT_FALSE(cleared.expired());
        actions.Clear(false);
        EXPECT_TRUE(cleared.expired());

        actions.AddDelay(9.0f, [token, &calls] { ++calls; });
        // One reference is the local token, the other the copy inside the waiting callback. The
        // count therefore tells whether that callback still exists.
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1) << "the system's destructor deletes what it holds";
    EXPECT_EQ(calls, 0) << "without finishing it";
}

TEST(ActionSystem, DelayWithoutCallbackRaisesBadFunctionCallWhenItFires)
{
    ActionSystem actions;
    // A null callback becomes an empty std::function. Adding it is accepted; calling it throws,
    // and the exception passes out through Update.
    actions.AddFrameDelay(1, nullptr);
    EXPECT_THROW(actions.Update(0.016f), std::bad_function_call);
}

TEST(FloatAction, HandleFromTheEngineExpiresWhenTheActionIsRemoved)
{
    Engine engine;
    // AddFloatAction takes no system argument, so an engine has to be set first. It is reset at
    // the end because this one is a local.
    SetEngine(&engine);
    float target = 0.0f;
    const std::weak_ptr<Action<float>> ends =
        AddFloatAction(&target, 1.0f, 0.5f, Action<float>::kEaseLinear, nullptr, nullptr, nullptr);
    const std::weak_ptr<Action<float>> cleared =
        AddFloatAction(&target, 1.0f, 9.0f, Action<float>::kEaseLinear, nullptr, nullptr, nullptr);
    ASSERT_FALSE(ends.expired());
    EXPECT_EQ(engine.GetActionSystem().GetActionCount(), 2u);

    engine.GetActionSystem().Update(0.25f);
    EXPECT_FALSE(ends.expired()) << "still running";
    // Two quarter steps make exactly 0.5 s. Reaching the duration ends a float action, whereas a
    // delay with exactly 0 left runs one more step.
    engine.GetActionSystem().Update(0.25f);
    EXPECT_TRUE(ends.expired());
    EXPECT_FALSE(cleared.expired());
    engine.GetActionSystem().Clear(true);
    EXPECT_TRUE(cleared.expired());
    SetEngine(nullptr);
}
