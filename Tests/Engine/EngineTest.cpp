/*
 * Runs the engine's frame loop without a window and checks the order of its steps, its timing and
 * the rules for pausing, cancelling and input. A frame is IsRunning, Update and Draw, in that
 * order: IsRunning begins the frame and reads input, Update runs the logic, and Draw ends with the
 * buffer swap. Recording frame steps turn the engine's calls into a list of texts, a scripted
 * clock replaces real time, and logging states write their hooks into a log. Tests usually bring
 * the engine into a situation, clear the lists and then compare what one more call adds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/ActionSystem.h"
#include "Engine/Engine.h"
#include "Engine/FrameSteps.h"
#include "Engine/Objects/ArchetypeTable.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "StateTestSupport.h"

namespace
{
// Has to match the engine's own target frame time, because the expected sleeps and time steps
// below are worked out from it.
constexpr float kTarget = 1.0f / 60.0f;

// Frame steps that only write their calls into a list.
class RecordingSteps : public FrameSteps
{
public:
    // Keeps a reference, so the list must outlive the engine that owns these steps.
    explicit RecordingSteps(std::vector<std::string>& calls) : m_calls(calls) {}

    // Leaves no entry in the list, so the expected sequences do not show when or how often the
    // engine asks.
    bool IsWindowClosing() override { return closing; }
    void BeginGuiFrame() override { m_calls.push_back("gui frame"); }
    void PollWindowEvents() override { m_calls.push_back("poll"); }
    void UpdateInput() override { m_calls.push_back("input"); }
    // to_string writes six decimals, so 1/60 is recorded as "actions 0.016667" and differences
    // further down do not affect the comparison.
    void UpdateActions(float dt) override { m_calls.push_back("actions " + std::to_string(dt)); }
    void DispatchEvents() override { m_calls.push_back("events"); }
    void UpdatePhysics(float dt) override { m_calls.push_back("physics " + std::to_string(dt)); }
    // Returns true once the present is reached. With cancelStepsLeft at 3 the calls return false,
    // false, true; with the default of 1 the first call already ends the cancel.
    bool CancelTimeStopStep() override
    {
        m_calls.push_back("cancel step");
        return --cancelStepsLeft <= 0;
    }
    void UpdateGraphics() override { m_calls.push_back("graphics"); }
    void UpdateSound() override { m_calls.push_back("sound"); }
    void Render() override { m_calls.push_back("render"); }
    void SwapBuffers() override { m_calls.push_back("swap"); }
    void ResizeGraphics(int width, int height) override
    {
        m_calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    }

    bool closing = false;
    int cancelStepsLeft = 1;

private:
    std::vector<std::string>& m_calls;
};

// An engine without a window, with recording frame steps, a scripted clock and a state "A".
struct HeadlessEngine
{
    HeadlessEngine()
    {
        auto recording = std::make_unique<RecordingSteps>(calls);
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. The
        // engine owns the steps from then on, and the pointer is just for changing their settings
        // during a test. The clock is handled the same way.
        steps = recording.get();
        engine->SetFrameSteps(std::move(recording));
        auto scripted = std::make_unique<ScriptedClock>();
        clock = scripted.get();
        engine->SetClock(std::move(scripted));
        engine->StartGameStates(new LoggingState("A", log));
        // Drops the hooks logged while state "A" started, so tests see just what they cause
        // themselves.
        log.clear();
    }

    GameStateManager& Manager() { return *engine->GetGameStateManager(); }
    // One whole frame whose own work takes workMilliseconds on the scripted clock.
    void RunFrame(double workMilliseconds = 0.0)
    {
        // Not a mere query: this call begins the frame, so it has to come before the clock moves.
        // A failed ASSERT leaves RunFrame but not the test that called it.
        ASSERT_TRUE(engine->IsRunning());
        clock->AdvanceMilliseconds(workMilliseconds);
        engine->Update();
        engine->Draw();
    }

    // log and calls are declared before engine so that they are destroyed after it: the states and
    // frame steps the engine owns still refer to them during its shutdown.
    HookLog log;
    std::vector<std::string> calls;
    ScopedEngine engine;
    RecordingSteps* steps = nullptr;
    ScriptedClock* clock = nullptr;
};

const std::string kFullDt = "actions " + std::to_string(kTarget);

struct BranchCase
{
    const char* name;
    int overlayKind;  // -1: no overlay
    bool cancelling;
    std::vector<std::string> expected;
};

class FrameOrder : public ::testing::TestWithParam<BranchCase>
{
};

TEST_P(FrameOrder, CallsTheSystemsOfItsBranch)
{
    const BranchCase& c = GetParam();
    HeadlessEngine h;
    if (c.overlayKind >= 0)
    {
        h.Manager().SetOverlayState(new LoggingState("O", h.log, c.overlayKind));
        // An overlay that was set becomes active during the next update, so one frame has to pass
        // before the branch under test can be reached.
        h.RunFrame();
    }
    // Set after the warm-up frame; otherwise that frame would already have dealt with the cancel.
    h.engine->GetFrameDeque().SetCancelling(c.cancelling);
    // GetFrameTime returns a reference. Writing through it fixes the time step the next Update
    // passes on, so the expected texts do not depend on the clock.
    h.engine->GetFrameTime() = kTarget;
    h.calls.clear();
    // Update alone, so the list holds no polling, input, rendering or swap.
    h.engine->Update();
    EXPECT_EQ(h.calls, c.expected);
}

// Without an overlay, events go out twice: after the actions and again after physics. Under the
// time-stop overlay physics still runs, but with a step of zero, and timed actions do not. Another
// overlay leaves out both, and a cancel puts its own step in the place of physics.
INSTANTIATE_TEST_SUITE_P(
    Engine, FrameOrder,
    ::testing::Values(
        BranchCase{"NoOverlay", -1, false,
                   {kFullDt, "events", "physics " + std::to_string(kTarget), "events", "graphics", "sound"}},
        BranchCase{"TimeStopOverlay", kStateTimeStop, false,
                   {"physics " + std::to_string(0.0f), "events", "graphics", "sound"}},
        BranchCase{"OtherOverlay", kStateMenu, false, {"events", "graphics", "sound"}},
        BranchCase{"Cancelling", kStateTimeStop, true, {"cancel step", "events", "graphics", "sound"}}),
    [](const ::testing::TestParamInfo<BranchCase>& info) { return std::string(info.param.name); });

TEST(Engine, CancellingSuspendsInputUntilThePresentIsReached)
{
    HeadlessEngine h;
    h.Manager().SetOverlayState(new LoggingState("O", h.log, kStateTimeStop));
    h.RunFrame();
    // Two frames must leave the cancel unfinished and the third must end it.
    h.steps->cancelStepsLeft = 3;
    h.engine->GetFrameDeque().SetCancelling(true);

    for (int frame = 0; frame < 2; ++frame)
    {
        h.RunFrame();
        EXPECT_TRUE(h.engine->IsInputSuspended());
        EXPECT_TRUE(h.engine->GetFrameDeque().IsCancelling());
    }
    // Cleared so that the count below covers the third frame alone.
    h.calls.clear();
    h.RunFrame();  // the third step reaches the present
    EXPECT_FALSE(h.engine->IsInputSuspended());
    EXPECT_FALSE(h.engine->GetFrameDeque().IsCancelling());
    EXPECT_EQ(std::count(h.calls.begin(), h.calls.end(), "input"), 0);  // read before the step resumed it
    h.RunFrame();  // the overlay goes at the next update
    EXPECT_FALSE(h.Manager().IsPaused());
}

TEST(Engine, EachInputHolderLiftsOnlyItsOwnSuspension)
{
    HeadlessEngine h;
    // Suspends for the general holder, which is separate from the named holders used below.
    h.engine->SetInputSuspended(true);
    // A minimise and restore keep the general holder's suspension.
    h.engine->OnWindowSize(0, 0);
    EXPECT_TRUE(h.engine->IsInputSuspendedBy(kInputHolderMinimised));
    h.engine->OnWindowSize(1280, 720);
    EXPECT_FALSE(h.engine->IsInputSuspendedBy(kInputHolderMinimised));
    EXPECT_TRUE(h.engine->IsInputSuspended());
    // A cancel unwinding to the present keeps it too.
    h.Manager().SetOverlayState(new LoggingState("O", h.log, kStateTimeStop));
    h.RunFrame();
    // A single step ends this cancel, so the unwind holder takes and releases its suspension
    // within the next frame.
    h.steps->cancelStepsLeft = 1;
    h.engine->GetFrameDeque().SetCancelling(true);
    h.RunFrame();
    EXPECT_FALSE(h.engine->GetFrameDeque().IsCancelling());
    EXPECT_FALSE(h.engine->IsInputSuspendedBy(kInputHolderCancelUnwind));
    EXPECT_TRUE(h.engine->IsInputSuspended());
    // Holders stack; the reading runs again only when the last one is gone.
    h.engine->SuspendInput(kInputHolderVictory);
    // Lifts the general suspension while the victory holder still has its own, so input must stay
    // suspended.
    h.engine->SetInputSuspended(false);
    EXPECT_TRUE(h.engine->IsInputSuspended());
    h.calls.clear();
    // Input is read inside IsRunning, so calling it alone is enough to see whether reading has
    // resumed.
    ASSERT_TRUE(h.engine->IsRunning());
    EXPECT_EQ(std::count(h.calls.begin(), h.calls.end(), "input"), 0);
    h.engine->ResumeInput(kInputHolderVictory);
    EXPECT_FALSE(h.engine->IsInputSuspended());
    ASSERT_TRUE(h.engine->IsRunning());
    EXPECT_EQ(std::count(h.calls.begin(), h.calls.end(), "input"), 1);
}

TEST(Engine, StartOfFrameStampsPollsAndReadsInputUnlessSuspended)
{
    HeadlessEngine h;
    EXPECT_TRUE(h.engine->IsRunning());
    h.engine->SetInputSuspended(true);
    EXPECT_TRUE(h.engine->IsRunning());
    // The second frame has no "input" entry, yet the window is still polled: suspension stops the
    // reading, not the event handling.
    EXPECT_EQ(h.calls, (std::vector<std::string>{"gui frame", "poll", "input", "gui frame", "poll"}));

    h.steps->closing = true;
    EXPECT_FALSE(h.engine->IsRunning());
    // Reopened first, so that the last false can come from Quit alone.
    h.steps->closing = false;
    h.engine->Quit();
    EXPECT_FALSE(h.engine->IsRunning());
}

// Pacing: frames that finish early sleep trunc((target - m) x 1010) ms and report the measured
// time, long frames do not sleep, and the total time grows by the frame time once per frame.
TEST(Engine, PacingSleepsTheRestOfAnEarlyFrameAndMeasuresAgain)
{
    struct PacingCase
    {
        double workMs;
        std::vector<std::int64_t> sleeps;
        // Seconds, and it includes the sleep: 5 ms of work plus 11 ms asleep gives 0.016.
        float frameTime;
    };
    const PacingCase cases[] = {
        {5.0, {11}, 0.016f},    // (16.667 - 5) x 1.01 = 11.78 ms, truncated
        {16.0, {0}, 0.016f},    // 0.67 ms left: a zero sleep, measured again
        {20.0, {}, 0.020f},     // over the target: no sleep
        {16.7, {}, 0.0167f},    // just over
    };
    for (const PacingCase& c : cases)
    {
        SCOPED_TRACE(c.workMs);
        // A fresh engine per case, so the list of sleeps and the total time start empty.
        HeadlessEngine h;
        h.RunFrame(c.workMs);
        EXPECT_EQ(h.clock->GetSleeps(), c.sleeps);
        EXPECT_NEAR(h.engine->GetFrameTime(), c.frameTime, 1e-6);
        EXPECT_FLOAT_EQ(h.engine->GetTotalTime(), h.engine->GetFrameTime());
        h.RunFrame(c.workMs);
        // The scripted clock makes both frames equally long, so the total must be exactly two
        // frame times. Adding the time twice in a frame, for instance before and after the sleep,
        // would show here.
        EXPECT_FLOAT_EQ(h.engine->GetTotalTime(), 2.0f * h.engine->GetFrameTime());
    }
}

TEST(Engine, TimeFreezeGivesZeroFrameTimeWithoutSleeping)
{
    HeadlessEngine h;
    h.RunFrame(5.0);
    const float total = h.engine->GetTotalTime();
    h.engine->ToggleTimeFreeze();
    EXPECT_TRUE(h.engine->IsTimeFrozen());
    // Counted after the first, unfrozen frame, which did sleep; the frozen frames must add nothing
    // although each has 5 ms of work.
    const std::size_t sleeps = h.clock->GetSleeps().size();
    for (int frame = 0; frame < 3; ++frame)
    {
        h.RunFrame(5.0);
        EXPECT_EQ(h.engine->GetFrameTime(), 0.0f);
    }
    EXPECT_EQ(h.clock->GetSleeps().size(), sleeps);
    EXPECT_EQ(h.engine->GetTotalTime(), total);
    h.engine->ToggleTimeFreeze();
    EXPECT_FALSE(h.engine->IsTimeFrozen());
    EXPECT_FLOAT_EQ(h.engine->GetTargetFrameTime(), kTarget);
}

TEST(Engine, MinimisedWindowRunsNoLogicNorDrawingAndSleeps)
{
    HeadlessEngine h;
    h.RunFrame(5.0);
    h.calls.clear();
    h.log.clear();

    // The frame has to begin before the window is minimised, so that the size change arrives in
    // the middle of a frame, as it does from polling.
    ASSERT_TRUE(h.engine->IsRunning());
    h.engine->OnWindowSize(0, 0);  // reported by this frame's event polling
    EXPECT_TRUE(h.engine->IsMinimised());
    EXPECT_TRUE(h.engine->IsInputSuspended());
    EXPECT_EQ(h.engine->GetFrameTime(), 0.0f);
    h.engine->Update();
    h.engine->Draw();
    // "input" was recorded before the minimise. After it just the swap remains: no actions,
    // events, physics or rendering.
    EXPECT_EQ(h.calls, (std::vector<std::string>{"gui frame", "poll", "input", "swap"}));
    // Sleeping 50 ms a frame keeps the loop from spinning while there is nothing to show.
    EXPECT_EQ(h.clock->GetSleeps().back(), 50);
    EXPECT_TRUE(h.log.empty());
    EXPECT_EQ(h.engine->GetFrameTime(), 0.0f);

    // Restoring to the same size re-stamps the frame start and reinitialises nothing.
    h.calls.clear();
    // The size the window had before, so this counts as a restore and not as a resize.
    h.engine->OnWindowSize(1280, 720);
    EXPECT_FALSE(h.engine->IsMinimised());
    EXPECT_FALSE(h.engine->IsInputSuspended());
    h.clock->AdvanceMilliseconds(20.0);  // measured from the restore, not from the last stamp
    h.engine->Update();
    h.engine->Draw();
    // The 20 ms exceed the target, so no sleep is added. Measured from the IsRunning above, the 50
    // ms sleep would count too and give 0.070.
    EXPECT_NEAR(h.engine->GetFrameTime(), 0.020f, 1e-6);
    EXPECT_EQ(std::count(h.log.begin(), h.log.end(), "A.OnShutdown"), 0);
}

TEST(Engine, ResizeToANewSizeReinitialisesTheCurrentState)
{
    HeadlessEngine h;
    h.engine->OnWindowSize(800, 600);
    EXPECT_EQ(h.engine->GetWindowSize(), (std::pair<uint32_t, uint32_t>{800, 600}));
    EXPECT_EQ(h.calls, (std::vector<std::string>{"resize 800x600"}));
    // Shutdown and initialise, with no unload or load between them: the state object and what it
    // loaded stay.
    EXPECT_EQ(h.log, (HookLog{"A.OnShutdown", "A.OnInitialize"}));
}

TEST(Engine, ArchetypeLookup)
{
    ScopedEngine engine;
    engine->GetArchetypeTable()["Wide"].collatable = true;
    // Indexing alone creates an entry with default values, so "Narrow" is known but not
    // collatable, unlike "Missing".
    engine->GetArchetypeTable()["Narrow"];
    EXPECT_TRUE(engine->IsArchetypeCollatable("Wide"));
    EXPECT_FALSE(engine->IsArchetypeCollatable("Narrow"));
    EXPECT_FALSE(engine->IsArchetypeCollatable("Missing"));
    EXPECT_TRUE(engine->GetArchetype("Narrow").empty());
    // The two lookups differ for an unknown name: asking whether it is collatable answers false,
    // fetching it throws.
    EXPECT_THROW(engine->GetArchetype("Missing"), Engine::ArchetypeNotFound);
    EXPECT_STREQ(Engine::ArchetypeNotFound("Missing").what(), "Could not find the archetype named 'Missing'!");
}

// The lower layers reach the engine only through seams that SetEngine fills and clears.
TEST(Engine, BecomingTheProcessEngineFillsTheLowerLayersSeams)
{
    HookLog log;
    ScopedEngine engine;
    EXPECT_EQ(&GetActiveTracer(), &engine->GetTracer());
    EXPECT_EQ(GetActiveActionSystem(), &engine->GetActionSystem());
    EXPECT_EQ(GetActiveArchetypeTable(), &engine->GetArchetypes());
    EXPECT_EQ(&engine->GetArchetypes().GetEntries(), &engine->GetArchetypeTable());
    EXPECT_EQ(GetCurrentObjectManager(), nullptr);  // no states yet
    engine->StartGameStates(new LoggingState("A", log));
    EXPECT_EQ(GetCurrentObjectManager(), &engine->GetGameStateManager()->GetGameState()->GetData()->GetObjectManager());
    float value = 0.0f;
    // The returned handle does not own the action. It stays valid while an action system keeps the
    // action, and without one, as further down, it comes back already expired.
    EXPECT_FALSE(AddFloatAction(&value, 1.0f, 1.0f, 0, nullptr, nullptr, nullptr).expired());

    // Kept so that the engine can be made current again at the end, after the seams have been
    // checked empty.
    Engine* const current = GetEngine();
    SetEngine(nullptr);
    EXPECT_NE(&GetActiveTracer(), &engine->GetTracer());  // the process-wide fallback
    EXPECT_EQ(GetActiveActionSystem(), nullptr);
    EXPECT_EQ(GetActiveArchetypeTable(), nullptr);
    EXPECT_EQ(GetCurrentObjectManager(), nullptr);
    EXPECT_TRUE(AddFloatAction(&value, 1.0f, 1.0f, 0, nullptr, nullptr, nullptr).expired());
    SetEngine(current);
}

// The engine's own cancel step runs the hook the time-control layer installed; without one the
// present is reached at once.
TEST(Engine, TimeStopCancelStepRunsTheInstalledHook)
{
    HookLog log;
    ScopedEngine engine;
    engine->SetClock(std::make_unique<ScriptedClock>());
    engine->StartGameStates(new LoggingState("A", log));
    GameStateManager& states = *engine->GetGameStateManager();
    FrameDeque& history = engine->GetFrameDeque();
    // Brings the engine to the start of a cancel: the overlay needs one update to become active,
    // and the cancel is set after that so this update does not step it. The ASSERT leaves just the
    // lambda when it fails.
    auto cancelUnderTimeStop = [&] {
        states.SetOverlayState(new LoggingState("O", log, kStateTimeStop));
        engine->Update();
        ASSERT_TRUE(states.IsPaused());
        history.SetCancelling(true);
    };

    cancelUnderTimeStop();
    // No hook is installed yet, so this one update both starts and ends the cancel.
    engine->Update();
    EXPECT_FALSE(history.IsCancelling());
    EXPECT_FALSE(engine->IsInputSuspended());
    engine->Update();  // the overlay goes
    EXPECT_FALSE(states.IsPaused());

    int steps = 0;
    // Returning true tells the engine that the present is reached, so this hook ends the cancel at
    // its third call.
    engine->SetTimeStopCancelStep([&steps] { return ++steps == 3; });
    cancelUnderTimeStop();
    for (int frame = 0; frame < 2; ++frame)
    {
        engine->Update();
        EXPECT_TRUE(history.IsCancelling());
        EXPECT_TRUE(engine->IsInputSuspended());
    }
    engine->Update();
    // Exactly three: the hook runs once per update while the cancel lasts, and not during the
    // update that brings up the overlay.
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(history.IsCancelling());
    EXPECT_FALSE(engine->IsInputSuspended());
}

// Timed actions and physics get (1 - factor) x the frame time; the factor starts at 0.
TEST(Engine, SlowDownFactorScalesTheTimeOfActionsAndPhysics)
{
    for (const float factor : {0.0f, 0.25f, 0.5f})
    {
        SCOPED_TRACE(factor);
        HeadlessEngine h;
        EXPECT_EQ(h.engine->GetSlowDownFactor(), 0.0f);
        h.engine->SetSlowDownFactor(factor);
        EXPECT_EQ(h.engine->GetSlowDownFactor(), factor);
        h.engine->GetFrameTime() = kTarget;
        h.calls.clear();
        h.engine->Update();
        // A factor of 0.25 leaves three quarters of 1/60, recorded as 0.012500; 0.5 leaves
        // 0.008333.
        const float scaled = (1.0f - factor) * kTarget;
        // Guards the indexing below. Entry 1 is the event dispatch between actions and physics.
        ASSERT_GE(h.calls.size(), 3u);
        EXPECT_EQ(h.calls[0], "actions " + std::to_string(scaled));
        EXPECT_EQ(h.calls[2], "physics " + std::to_string(scaled));
        EXPECT_EQ(h.engine->GetFrameTime(), kTarget);  // the frame time itself is not scaled
    }
}

TEST(Engine, QuitEndsTheLoopAfterTheFrameCompletes)
{
    HeadlessEngine h;
    ASSERT_TRUE(h.engine->IsRunning());
    h.engine->Quit();
    // Quit came after IsRunning had let this frame begin, so its logic and drawing still run to
    // the swap; the next IsRunning ends the loop.
    h.engine->Update();
    h.engine->Draw();
    EXPECT_EQ(h.calls.back(), "swap");
    EXPECT_FALSE(h.engine->IsRunning());
}
}  // namespace

// Without a display the window library cannot start: start-up raises GLInitFailed with its
// message instead of failing later.
TEST(Engine, StartUpWithoutADisplayRaisesGLInitFailed)
{
    const char* display = std::getenv("DISPLAY");
    // Copied before setenv, which may invalidate the text display points to. Afterwards the
    // pointer just tells whether the variable was set.
    const std::string saved = display != nullptr ? display : "";
    setenv("DISPLAY", "", 1);
    ScopedEngine engine;
    try
    {
        engine->Init();
        ADD_FAILURE() << "Init did not raise";
    }
    catch (const Engine::GLInitFailed& error)
    {
        // The cause comes with it: the step and the window library's own words.
        const std::string message = error.what();
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test; the window library's own words may follow.
        EXPECT_EQ(message.rfind("Open GL failed to initialize! the window library could not start: ", 0), 0u) << message;
        EXPECT_EQ(message.find("no reason given"), std::string::npos) << message;
    }
    // Put back because later tests in the same process may need the display.
    if (display != nullptr)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

TEST(Engine, ACancelLeftOverWithoutTheTimeStopOverlayIsDroppedNotStepped)
{
    struct Case
    {
        const char* label;
        int overlayKind;  // -1: no overlay
        std::vector<std::string> expected;
    };
    // The same sequences these branches give without a cancel: no "cancel step" appears in them.
    const Case cases[] = {
        {"no overlay", -1, {kFullDt, "events", "physics " + std::to_string(kTarget), "events", "graphics", "sound"}},
        {"a menu overlay", kStateMenu, {"events", "graphics", "sound"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        HeadlessEngine h;
        if (c.overlayKind >= 0)
        {
            h.Manager().SetOverlayState(new LoggingState("O", h.log, c.overlayKind));
            h.RunFrame();
        }
        // Set once the overlay, if there is one, is active, so the Update below is the first to
        // meet the cancel.
        h.engine->GetFrameDeque().SetCancelling(true);
        h.engine->GetFrameTime() = kTarget;
        h.calls.clear();
        h.engine->Update();
        EXPECT_EQ(h.calls, c.expected) << "the cancel step runs only under the time-stop overlay";
        EXPECT_FALSE(h.engine->GetFrameDeque().IsCancelling());
        EXPECT_FALSE(h.engine->IsInputSuspended());
        EXPECT_EQ(h.Manager().IsPaused(), c.overlayKind >= 0) << "the overlay stays";
        // Overlay changes take effect at the next update, so an unpause requested by mistake would
        // show just after this further frame.
        h.RunFrame();
        EXPECT_EQ(h.Manager().IsPaused(), c.overlayKind >= 0) << "no unpause was requested";
    }
}
