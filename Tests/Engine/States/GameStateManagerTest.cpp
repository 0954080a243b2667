/*
 * Checks how the manager orders, defers and cleans up state changes, by reading what the states
 * wrote into a shared log. A request such as SetGameState is left pending and applied by a later
 * Update or by the next valid request, whichever comes first. An update that applies a change
 * gives the new state no ordinary frame, which is why many scripts call Update twice. Replaced
 * states are deleted at the end of an update, after the hooks. The tests cover hook sequences,
 * exceptions, destruction with work pending, delayed actions, record time and the callback after a
 * level is deleted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/ActionSystem.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/StateTestSupport.h"

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

// An engine with its manager, started in a state "A", and a hook log.
struct StateHarness
{
    // Starting A loads and initialises it, so the log is emptied afterwards and each test sees
    // just the lines its own script causes.
    StateHarness()
    {
        engine->StartGameStates(Make("A"));
        log.clear();
    }

    // Hands back a bare pointer: the manager it is passed to takes ownership and deletes it, which
    // the "~" lines in the log show.
    LoggingState* Make(const std::string& name, int kind = kStateMenu, float interval = 0.0f)
    {
        return new LoggingState(name, log, kind, interval);
    }
    GameStateManager& Manager() { return *engine->GetGameStateManager(); }
    void Update(float dt = kFrame) { Manager().Update(&dt); }

    HookLog log;  // declared first: the states write to it until the engine is gone
    ScopedEngine engine;
};

struct RequestCase
{
    // Also becomes the last part of the googletest name, so it must be unique and made of letters
    // and digits.
    const char* name;
    std::function<void(StateHarness&)> script;
    // The whole log after the script, compared line for line, so an extra hook fails as surely as
    // a missing one.
    HookLog expected;
};

class RequestSequence : public ::testing::TestWithParam<RequestCase>
{
};

TEST_P(RequestSequence, RunsTheHooksInOrder)
{
    StateHarness harness;
    GetParam().script(harness);
    // Compared while the harness is alive: the states still in place have not been deleted yet, so
    // a final "~C" is not among the expected lines.
    EXPECT_EQ(harness.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    GameStateManager, RequestSequence,
    ::testing::Values(
        RequestCase{"SecondSetAppliesTheFirstAtOnce",
                    [](StateHarness& self) {
                        self.Manager().SetGameState(self.Make("B"));
                        // B is still pending here, so this call first puts B in place and then
                        // leaves C pending. A and B are both deleted in the update that follows,
                        // once C has been initialised.
                        self.Manager().SetGameState(self.Make("C"));
                        self.Update();
                    },
                    {"A.OnShutdown", "A.OnUnload", "B.OnLoad", "B.OnInitialize",  // inside the second request
                     "B.OnShutdown", "B.OnUnload", "C.OnLoad", "C.OnInitialize", "~A", "~B"}},
        RequestCase{"PushThenPopInitialisesWithoutReload",
                    [](StateHarness& self) {
                        // A pushed-over state is shut down but not unloaded, so the pop needs
                        // OnInitialize alone to bring it back.
                        self.Manager().PushGameState(self.Make("B"));
                        self.Update();
                        self.Update();
                        self.Manager().PopGameState();
                        self.Update();
                    },
                    {"A.OnShutdown", "B.OnLoad", "B.OnInitialize",                  // the push
                     "B.DrawUI", "B.OnUpdate", "B.OnUpdateAlways",                  // a normal frame
                     "B.OnShutdown", "B.OnUnload", "A.OnInitialize", "~B"}},       // the pop
        RequestCase{"OverlayCoversTheStateUntilUnpaused",
                    [](StateHarness& self) {
                        self.Manager().SetOverlayState(self.Make("O"));
                        self.Update();
                        // The first update puts the overlay up, the second is a frame beneath it:
                        // A loses OnUpdate but keeps OnUpdateAlways and DrawUI, and O draws after
                        // A. A is neither shut down nor initialised again.
                        self.Update();
                        self.Manager().Unpause();
                        self.Update();
                    },
                    {"O.OnLoad", "O.OnInitialize",
                     "O.OnUpdate", "A.OnUpdateAlways", "A.DrawUI", "O.DrawUI",
                     "O.OnShutdown", "O.OnUnload", "~O"}},
        RequestCase{"UnpauseReturnsToTheStackedOverlay",
                    [](StateHarness& self) {
                        self.Manager().SetOverlayState(self.Make("O"));
                        self.Update();
                        // O is shut down but stays loaded on the overlay stack, so the first
                        // Unpause initialises it again and the second takes it down for good.
                        self.Manager().PushOverlayState(self.Make("P"));
                        self.Update();
                        self.Manager().Unpause();
                        self.Update();
                        self.Manager().Unpause();
                        self.Update();
                    },
                    {"O.OnLoad", "O.OnInitialize",
                     "O.OnShutdown", "P.OnLoad", "P.OnInitialize",
                     "P.OnShutdown", "P.OnUnload", "O.OnInitialize", "~P",
                     "O.OnShutdown", "O.OnUnload", "~O"}},
        RequestCase{"PushedOverlayWithNoneUpStacksNothing",
                    [](StateHarness& self) {
                        self.Manager().PushOverlayState(self.Make("P"));
                        self.Update();
                        // No overlay was up to be stacked, so one Unpause is enough to end the
                        // pause.
                        EXPECT_EQ(self.Manager().GetPushedOverlayCount(), 0u);
                        self.Manager().Unpause();
                        self.Update();
                        EXPECT_FALSE(self.Manager().IsPaused());
                    },
                    {"P.OnLoad", "P.OnInitialize", "P.OnShutdown", "P.OnUnload", "~P"}},
        RequestCase{"StateRequestingTwiceFromItsUpdateOutlivesTheHook",
                    [](StateHarness& self) {
                        auto* a = static_cast<LoggingState*>(self.Manager().GetGameState());
                        // The second request applies the first from inside A's own OnUpdate. A is
                        // still running then, so its deletion has to wait until the hook has
                        // returned; the rest of that frame already goes to B, which gets
                        // OnUpdateAlways. C waits for the next update.
                        a->SetHookAction("OnUpdate", [&self] {
                            self.Manager().SetGameState(self.Make("B"));
                            self.Manager().SetGameState(self.Make("C"));
                        });
                        self.Update();
                        self.Update();
                    },
                    {"A.DrawUI", "A.OnUpdate", "A.OnShutdown", "A.OnUnload", "B.OnLoad", "B.OnInitialize",
                     "B.OnUpdateAlways", "~A",
                     "B.OnShutdown", "B.OnUnload", "C.OnLoad", "C.OnInitialize", "~B"}},
        RequestCase{"OverlayRequestingTwiceFromItsGuiOutlivesTheHook",
                    [](StateHarness& self) {
                        auto* o = self.Make("O");
                        self.Manager().SetOverlayState(o);
                        self.Update();
                        // Set after the overlay is up, so the action runs in the next frame.
                        // SetOverlayState carries out the pending Unpause while O is still
                        // drawing, so O must outlive its DrawUI; Q comes up one update later.
                        o->SetHookAction("DrawUI", [&self] {
                            self.Manager().Unpause();
                            self.Manager().SetOverlayState(self.Make("Q"));
                        });
                        self.Update();
                        self.Update();
                    },
                    {"O.OnLoad", "O.OnInitialize",
                     "O.OnUpdate", "A.OnUpdateAlways", "A.DrawUI", "O.DrawUI", "O.OnShutdown", "O.OnUnload", "~O",
                     "Q.OnLoad", "Q.OnInitialize"}},
        RequestCase{"RequestFromTheNewStatesHookIsKept",
                    [](StateHarness& self) {
                        auto* b = self.Make("B");
                        // The request arrives while the change to B is being applied. It must
                        // survive the end of that change and stay pending, so that the second
                        // update brings in C.
                        b->SetHookAction("OnInitialize", [&self] { self.Manager().SetGameState(self.Make("C")); });
                        self.Manager().SetGameState(b);
                        self.Update();
                        self.Update();
                    },
                    {"A.OnShutdown", "A.OnUnload", "B.OnLoad", "B.OnInitialize", "~A",
                     "B.OnShutdown", "B.OnUnload", "C.OnLoad", "C.OnInitialize", "~B"}}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

TEST(GameStateManager, PopsWithEmptyStacksRaise)
{
    StateHarness harness;
    EXPECT_THROW(harness.Manager().PopGameState(), GameStateManager::NoPushedGameStates);
    EXPECT_THROW(harness.Manager().PopOverlayState(), GameStateManager::NoPushedPausedStates);
    EXPECT_STREQ(GameStateManager::NoPushedGameStates().what(), "There are no previously pushed game states to pop!");
    EXPECT_STREQ(GameStateManager::NoPushedPausedStates().what(),
                 "There are no previously pushed paused states to pop!");
}

// Destroying the manager with a request still pending deletes every state exactly once, whether
// the pending state is new (never loaded) or already on a stack; loaded ones are unloaded first.
TEST(GameStateManager, DestructionWithPendingRequestsDeletesEachStateOnce)
{
    struct PendingCase
    {
        const char* name;
        std::function<void(StateHarness&)> script;
        std::vector<std::string> states;
    };
    const std::vector<PendingCase> cases = {
        {"push", [](StateHarness& h) { h.Manager().PushGameState(h.Make("B")); }, {"A", "B"}},
        {"set", [](StateHarness& h) { h.Manager().SetGameState(h.Make("B")); }, {"A", "B"}},
        {"pop",
         [](StateHarness& h) {
             h.Manager().PushGameState(h.Make("B"));
             h.Update();
             // B is current, and A is both on the stack and the state this pending pop leads back
             // to, so A could be reached by two routes at deletion.
             h.Manager().PopGameState();
         },
         {"A", "B"}},
        {"push overlay",
         [](StateHarness& h) {
             h.Manager().SetOverlayState(h.Make("O"));
             h.Update();
             h.Manager().PushOverlayState(h.Make("P"));
         },
         {"A", "O", "P"}},
        {"pop overlay",
         [](StateHarness& h) {
             h.Manager().SetOverlayState(h.Make("O"));
             h.Update();
             h.Manager().PushOverlayState(h.Make("P"));
             h.Update();
             // O is on the overlay stack and is also what this pending Unpause returns to, while P
             // is still up.
             h.Manager().Unpause();
         },
         {"A", "O", "P"}},
    };
    for (const PendingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        StateHarness harness;
        c.script(harness);
        harness.engine.Destroy();
        for (const std::string& state : c.states)
        {
            const auto count = std::count(harness.log.begin(), harness.log.end(), "~" + state);
            EXPECT_EQ(count, 1) << state;
        }
    }
    // A stacked state that is also still current (a pending push) is unloaded once.
    StateHarness harness;
    harness.Manager().PushGameState(harness.Make("B"));
    harness.engine.Destroy();
    // B was never loaded, so it is deleted without OnShutdown or OnUnload.
    EXPECT_EQ(harness.log, (HookLog{"A.OnShutdown", "A.OnUnload", "~A", "~B"}));
}

TEST(GameStateManager, OverlayRequestFinishesActionsAndStateChangeDropsThem)
{
    StateHarness harness;
    ActionSystem& actions = harness.engine->GetActionSystem();
    int fired = 0;
    // No update runs before the request, so the count of 1 below can come only from the request
    // finishing the delay early.
    actions.AddDelay(10.0f, [&fired] { ++fired; });
    harness.Manager().SetOverlayState(harness.Make("O"));
    EXPECT_EQ(fired, 1);  // at the request, before the overlay shows
    EXPECT_EQ(actions.GetActionCount(), 0u);

    actions.AddDelay(10.0f, [&fired] { ++fired; });
    // Applying the overlay here leaves the new delay alone, and so does the request itself; the
    // update that performs the state change then drops it without running it, so fired stays 1.
    harness.Manager().SetGameState(harness.Make("B"));  // applies the overlay first
    EXPECT_EQ(actions.GetActionCount(), 1u);
    harness.Update();
    EXPECT_EQ(actions.GetActionCount(), 0u);
    EXPECT_EQ(fired, 1);
}

TEST(GameStateManager, RecordAccumulatorStandsStillUnderAnOverlay)
{
    StateHarness harness;
    harness.Manager().SetGameState(harness.Make("L", kStateLevel, kFrame));
    harness.Update();
    harness.Update(0.25f);
    // The update that brought in L added nothing, and 0.25 is kept whole although it exceeds the
    // record interval of 1/60.
    EXPECT_DOUBLE_EQ(harness.Manager().GetRecordAccumulator(), 0.25f);
    harness.Manager().SetOverlayState(harness.Make("O"));
    harness.Update(0.5f);
    harness.Update(0.5f);
    EXPECT_DOUBLE_EQ(harness.Manager().GetRecordAccumulator(), 0.25f);
    harness.Manager().Unpause();
    harness.Update(0.5f);
    harness.Update(0.5f);
    // Just one of the two updates after Unpause counts: 0.25 + 0.5 = 0.75. These values are exact
    // in binary, so float rounding plays no part.
    EXPECT_DOUBLE_EQ(harness.Manager().GetRecordAccumulator(), 0.75f);
}

// Once a level state has been deleted (its objects gone), the freed memory is handed back; menus
// and overlays coming and going do not ask for it.
TEST(GameStateManager, TheFreedMemoryIsReturnedOnceALevelIsDeleted)
{
    StateHarness harness;
    harness.Manager().SetAfterLevelDeleted([&harness] { harness.log.push_back("return memory"); });
    harness.Manager().SetGameState(harness.Make("L", kStateLevel, kFrame));
    harness.Update();
    harness.Manager().SetOverlayState(harness.Make("O"));
    harness.Update();
    harness.Manager().Unpause();
    harness.Update();
    // By now the menu A and the overlay O have been deleted, and L is still loaded.
    EXPECT_EQ(std::count(harness.log.begin(), harness.log.end(), "return memory"), 0);

    harness.Manager().SetGameState(harness.Make("M"));
    harness.Update();
    const auto deleted = std::find(harness.log.begin(), harness.log.end(), "~L");
    ASSERT_NE(deleted, harness.log.end());
    EXPECT_EQ(std::count(harness.log.begin(), harness.log.end(), "return memory"), 1);
    // The search starts at "~L", so it succeeds only if the callback ran after the deletion.
    EXPECT_NE(std::find(deleted, harness.log.end(), "return memory"), harness.log.end());
    harness.log.clear();
    harness.Manager().SetGameState(harness.Make("N"));
    harness.Update();
    EXPECT_EQ(std::count(harness.log.begin(), harness.log.end(), "return memory"), 0);
}
}  // namespace

// A request without a state raises at the request, with its own message, and changes nothing:
// no older pending change is run, nothing new is pending and no hook runs. The same holds while a
// change hold is on (the fault is in the caller, not something to defer). Asking for the overlay's
// kind with no overlay up raises as well.
TEST(GameStateManager, NullStatesAndOverlayQueriesWithoutAnOverlayRaise)
{
    struct NullRequestCase
    {
        const char* name;
        std::function<void(GameStateManager&)> request;
        bool overlay;  // BadOverlayState rather than BadGameState
    };
    const std::vector<NullRequestCase> cases = {
        {"SetGameState", [](GameStateManager& m) { m.SetGameState(nullptr); }, false},
        {"PushGameState", [](GameStateManager& m) { m.PushGameState(nullptr); }, false},
        {"SetOverlayState", [](GameStateManager& m) { m.SetOverlayState(nullptr); }, true},
        {"PushOverlayState", [](GameStateManager& m) { m.PushOverlayState(nullptr); }, true},
    };
    for (const bool held : {false, true})
        for (const NullRequestCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (held ? " under a hold" : ""));
            StateHarness harness;
            GameStateManager& manager = harness.Manager();
            manager.SetOverlayState(harness.Make("O"));  // an older pending change that must stay pending
            harness.log.clear();
            {
                // A pointer lets the hold exist in half of the runs; it is released at the end of
                // this block, before the checks on the log.
                std::unique_ptr<GameStateManager::ChangeHold> hold;
                if (held)
                    hold = std::make_unique<GameStateManager::ChangeHold>(manager);
                if (c.overlay)
                    EXPECT_THROW(c.request(manager), GameStateManager::BadOverlayState);
                else
                    EXPECT_THROW(c.request(manager), GameStateManager::BadGameState);
                EXPECT_EQ(manager.GetHeldRequestCount(), 0u);
            }
            EXPECT_TRUE(harness.log.empty());
            EXPECT_TRUE(manager.HasPendingChange());
            EXPECT_FALSE(manager.IsPaused());
            EXPECT_EQ(manager.GetPushedStateCount(), 0u);
            EXPECT_EQ(manager.GetPushedOverlayCount(), 0u);
            EXPECT_THROW(manager.GetOverlayKind(), GameStateManager::ManagerNotPaused);

            // The older change still applies as it would have; then the overlay answers.
            harness.Update();
            EXPECT_EQ(harness.log, (HookLog{"O.OnLoad", "O.OnInitialize"}));
            ASSERT_TRUE(manager.IsPaused());
            EXPECT_EQ(manager.GetOverlayKind(), kStateMenu);
        }

    {
        // A bare engine, because the harness would already have started A.
        ScopedEngine engine;
        EXPECT_THROW(engine->StartGameStates(nullptr), GameStateManager::BadGameState);
    }
    EXPECT_STREQ(GameStateManager::ManagerNotPaused().what(), "The Game State Manager is not paused!");
    EXPECT_STREQ(GameStateManager::BadGameState().what(), "The Game State is nullptr!");
    EXPECT_STREQ(GameStateManager::BadOverlayState().what(), "The Overlay State is nullptr!");
}
