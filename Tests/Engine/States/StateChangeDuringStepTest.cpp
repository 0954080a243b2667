// A collision callback that requests a state change while an older one is pending: the older
// change clears the physics world, so it must wait until the step is over.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Objects/ArchetypeFiles.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/BlankGameState.h"
#include "Engine/States/GameStateManager.h"
#include "Physics/BoxCollider.h"
#include "Physics/CollisionData.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"
#include "Scenes/PhysicsSceneRig.h"

namespace
{
// One row of the test: two requests made one after the other, and whether the states count as
// paused once the newer one has been applied. The requests are functions, so each run allocates
// its own states when it calls them.
struct StepRequestCase
{
    const char* name;
    std::function<void(GameStateManager&)> older;  // made before the frame
    std::function<void(GameStateManager&)> newer;  // made from the callback, inside the step
    bool pausedAfter;
};

class StateChangeDuringStep : public ::testing::TestWithParam<StepRequestCase>
{
};

TEST_P(StateChangeDuringStep, WaitsForTheEndOfTheStep)
{
    const StepRequestCase& c = GetParam();
    PhysicsSceneRig rig;
    Engine& engine = rig.GetEngine();
    LoadArchetypeTable(engine.GetArchetypeTable());
    engine.StartGameStates(new BlankGameState());
    GameStateManager& states = *engine.GetGameStateManager();

    PhysicsSceneRig::BoxSpec floor;
    floor.position = {0.0f, -32.0f};
    floor.size = {1024.0f, 64.0f};
    rig.AddBox(floor);
    // The crate has to touch the floor in the very first step, since the test runs the world once
    // and then asserts that the callback was called.
    PhysicsSceneRig::BoxSpec crate;
    crate.position = {0.0f, 31.0f};
    crate.physType = kPhysNonRotating;
    GameObject* const box = rig.AddBox(crate);
    rig.Join();

    // Kept to tell by address whether the current state was replaced. It is compared but never
    // dereferenced, as the state may be gone by then.
    GameState* const before = states.GetGameState();
    int calls = 0;
    GameState* seenInStep = nullptr;
    std::size_t arbitersInStep = 0;
    // Its address serves as the key under which the callback is registered and later removed; this
    // body is not added to the rig.
    RigidBody key;
    BoxCollider& collider = PhysicsSceneRig::Box(*box);
    collider.AddCollisionCallback(&key,
                                  [&](CollisionData&)
                                  {
                                      // Requests are made on the first call alone, so further
                                      // contacts can't add to the held count that is checked
                                      // below.
                                      if (calls++ == 0)
                                      {
                                          c.newer(states);
                                          // Read straight after the newer request: had that
                                          // request forced the older change through, a different
                                          // state would show here and the arbiters would be gone.
                                          seenInStep = states.GetGameState();
                                          arbitersInStep = engine.GetPhysicsWorld().GetArbiterCount();
                                      }
                                      return true;
                                  });

    // The older request is made after the manager's update of the frame, as a hook of the
    // frame's logic would make it, so that it is still pending when the step runs.
    c.older(states);
    // Without a pending older change the newer request would have nothing to force through, and
    // the checks below would prove nothing.
    ASSERT_TRUE(states.HasPendingChange());
    engine.GetFrameTime() = 1.0f / 60.0f;
    // Run the frame's steps without the manager's update (which would apply the older change).
    {
        // The braces set the moment the hold ends. Its destructor hands over the held request, so
        // the held count has to be read before the closing brace and the results after it.
        GameStateManager::ChangeHold hold(states);
        engine.GetPhysicsWorld().Update(engine.GetFrameTime());
        // Just the newer request counts as held. The older one was made before the hold and stays
        // an ordinary pending change.
        EXPECT_EQ(states.GetHeldRequestCount(), 1u);
    }
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(seenInStep, before) << "the older change ran inside the step";
    EXPECT_EQ(arbitersInStep, 1u) << "the world was cleared inside the step";
    EXPECT_EQ(states.GetHeldRequestCount(), 0u);
    EXPECT_NE(states.GetGameState(), before) << "the older change ran once the step was over";
    // The older change, run at the end of the hold, cleared the floor and the crate out of the
    // world.
    EXPECT_TRUE(engine.GetPhysicsWorld().GetBodies().empty());
    EXPECT_TRUE(states.HasPendingChange()) << "the newer request is pending as usual";
    float dt = 1.0f / 60.0f;
    // The manager's own update applies the newer request, which until now was merely pending.
    states.Update(&dt);
    EXPECT_EQ(states.IsPaused(), c.pausedAfter);
    collider.RemoveCollisionCallback(&key);
}

// The newer request decides the expected pause: an overlay pauses in the first two rows, while the
// plain state of the last row does not.
INSTANTIATE_TEST_SUITE_P(
    GameStateManager, StateChangeDuringStep,
    ::testing::Values(
        StepRequestCase{"SetThenOverlay", [](GameStateManager& m) { m.SetGameState(new BlankGameState()); },
                        [](GameStateManager& m) { m.SetOverlayState(new BlankGameState()); }, true},
        StepRequestCase{"PushThenPushOverlay", [](GameStateManager& m) { m.PushGameState(new BlankGameState()); },
                        [](GameStateManager& m) { m.PushOverlayState(new BlankGameState()); }, true},
        StepRequestCase{"SetThenSet", [](GameStateManager& m) { m.SetGameState(new BlankGameState()); },
                        [](GameStateManager& m) { m.SetGameState(new BlankGameState()); }, false}),
    [](const ::testing::TestParamInfo<StepRequestCase>& info) { return std::string(info.param.name); });

// The engine's frame holds changes across its physics step.
TEST(GameStateManager, TheEngineHoldsChangesAcrossItsPhysicsStep)
{
    // Unlike the test above, no hold is made here: the whole frame goes through Engine::Update, so
    // the checks pass only if the engine holds changes itself.
    PhysicsSceneRig rig;
    Engine& engine = rig.GetEngine();
    LoadArchetypeTable(engine.GetArchetypeTable());
    engine.StartGameStates(new BlankGameState());
    GameStateManager& states = *engine.GetGameStateManager();
    PhysicsSceneRig::BoxSpec floor;
    floor.position = {0.0f, -32.0f};
    floor.size = {1024.0f, 64.0f};
    rig.AddBox(floor);
    PhysicsSceneRig::BoxSpec crate;
    crate.position = {0.0f, 31.0f};
    crate.physType = kPhysNonRotating;
    GameObject* const box = rig.AddBox(crate);
    rig.Join();

    GameState* const before = states.GetGameState();
    GameState* seenInStep = nullptr;
    int calls = 0;
    RigidBody key;
    BoxCollider& collider = PhysicsSceneRig::Box(*box);
    collider.AddCollisionCallback(&key,
                                  [&](CollisionData&)
                                  {
                                      if (calls++ == 0)
                                      {
                                          // Both requests come from one callback. The second finds
                                          // the first still waiting, which is the case where the
                                          // older change would be run at once, clearing the world
                                          // in the middle of the step.
                                          states.SetGameState(new BlankGameState());
                                          states.SetOverlayState(new BlankGameState());
                                          seenInStep = states.GetGameState();
                                      }
                                      return true;
                                  });
    engine.GetFrameTime() = 1.0f / 60.0f;
    engine.Update();
    // The number of calls within one engine update is left open; one is enough, because only the
    // first makes requests.
    ASSERT_GE(calls, 1);
    EXPECT_EQ(seenInStep, before);
    EXPECT_NE(states.GetGameState(), before);
    collider.RemoveCollisionCallback(&key);
}
}  // namespace

namespace
{
// A held request that raises (a pop with nothing stacked) raises from the end of the hold, and a
// step that raises keeps what it held for the end of the next hold.
TEST(GameStateManager, HeldRequestsRaiseAtTheEndOfTheHoldAndSurviveAFailedStep)
{
    PhysicsSceneRig rig;
    Engine& engine = rig.GetEngine();
    LoadArchetypeTable(engine.GetArchetypeTable());
    engine.StartGameStates(new BlankGameState());
    GameStateManager& states = *engine.GetGameStateManager();

    // Gives the pop below an older change to wait behind, so that it is a newer request made under
    // a hold.
    states.SetGameState(new BlankGameState());
    // The pop itself returns normally and the count is still checked. The exception leaves the
    // hold's destructor at the inner closing brace, which works only while that destructor is
    // allowed to throw, as destructors are noexcept by default.
    EXPECT_THROW(
        {
            GameStateManager::ChangeHold hold(states);
            states.PopGameState();
            EXPECT_EQ(states.GetHeldRequestCount(), 1u);
        },
        GameStateManager::NoPushedGameStates);
    // The request that raised is used up, not kept for another try.
    EXPECT_EQ(states.GetHeldRequestCount(), 0u);

    states.SetGameState(new BlankGameState());
    GameState* const before = states.GetGameState();
    try
    {
        // This hold ends while the exception unwinds the stack. A second exception leaving its
        // destructor then would terminate the program, so the held request is kept instead of run.
        GameStateManager::ChangeHold hold(states);
        states.SetOverlayState(new BlankGameState());
        throw std::runtime_error("the step failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(states.GetHeldRequestCount(), 1u) << "kept while the failure left the step";
    EXPECT_EQ(states.GetGameState(), before);
    {
        // A hold with nothing requested inside it is enough: its end hands over the request left
        // from the failed step.
        GameStateManager::ChangeHold hold(states);
    }
    EXPECT_EQ(states.GetHeldRequestCount(), 0u);
    EXPECT_NE(states.GetGameState(), before);
    float dt = 1.0f / 60.0f;
    states.Update(&dt);
    // The overlay asked for before the failure still takes effect, so the request was delayed and
    // not lost.
    EXPECT_TRUE(states.IsPaused());
}
}  // namespace
