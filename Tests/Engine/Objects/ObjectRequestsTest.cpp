/*
 * Tests the free functions that create, clone, find, destroy and reactivate objects without being
 * given an object manager. Most of them work on the manager of the current game state, while
 * SpawnArchetypeAt is told which state to use. The harness starts an engine with a level and lays
 * a pause overlay over it, so a request that went to the wrong one of the two managers would show.
 */
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/States/Spawning.h"
#include "Engine/Objects/TransformComponent.h"

#include <gtest/gtest.h>

#include "Engine/ObjectTestSupport.h"
#include "Engine/StateTestSupport.h"

namespace
{
// An engine whose current state is "Level", with a pause overlay "Pause" over it.
struct RequestHarness
{
    RequestHarness()
    {
        level = new LoggingState("Level", log);
        engine->StartGameStates(level);
        overlay = new LoggingState("Pause", log);
        engine->GetGameStateManager()->SetOverlayState(overlay);
        float dt = 0.016f;
        engine->GetGameStateManager()->Update(&dt);
        // Drops whatever set-up logged, so a test's counts cover only its own objects.
        ClearProbeLog();
    }
    ~RequestHarness() { ClearProbeLog(); }

    GameObjectManager& LevelObjects() { return level->GetData()->GetObjectManager(); }
    GameObjectManager& OverlayObjects() { return overlay->GetData()->GetObjectManager(); }

    HookLog log;  // declared first: the states write to it until the engine is gone
    ScopedEngine engine;
    LoggingState* level = nullptr;
    LoggingState* overlay = nullptr;
};
}  // namespace

TEST(ObjectRequests, ActOnTheCurrentStateNotTheOverlay)
{
    RequestHarness h;
    ASSERT_TRUE(h.engine->GetGameStateManager()->IsPaused());
    // The level stays the current state even while the overlay has the game paused.
    EXPECT_EQ(GetCurrentObjectManager(), &h.LevelObjects());

    GameObject* a = CreateObject("Twin", 1, Transformation());
    GameObject* b = CloneObject(*a);
    DataNode node("FromData");
    GameObject* fromData = CreateObjectFromData(node);
    EXPECT_TRUE(h.LevelObjects().Contains(a));
    EXPECT_TRUE(h.LevelObjects().Contains(b));
    EXPECT_TRUE(h.LevelObjects().Contains(fromData));
    EXPECT_TRUE(ObjectExists(a));
    EXPECT_EQ(FindObject("Twin"), a);
    EXPECT_EQ(FindObject("Nobody"), nullptr);
    // The clone keeps the original's name, so both match. FindObject returns the one made first,
    // and FindObjects lists them in order of creation.
    EXPECT_EQ(FindObjects("Twin"), (std::vector<GameObject*>{a, b}));
    EXPECT_TRUE(FindObjects("Nobody").empty());

    // An overlay's object is destroyed on its own manager, and is no object of the current state.
    GameObject* menuItem = h.OverlayObjects().CreateObject("Item", 1, Transformation());
    EXPECT_FALSE(ObjectExists(menuItem));
    DestroyObject(menuItem);
    EXPECT_TRUE(menuItem->IsDestroyed());

    DestroyObject(a);
    EXPECT_TRUE(a->IsDestroyed());
    // Reactivation comes before any further manager update, while the destroyed object is still
    // there to be revived.
    ReactivateObject(a);
    EXPECT_FALSE(a->IsDestroyed());

    // Null is accepted by both requests and ignored.
    DestroyObject(nullptr);
    ReactivateObject(nullptr);
    GameObject* unnamed = CreateObject("", 1, Transformation());
    DestroyObject(unnamed);
    EXPECT_FALSE(unnamed->IsDestroyed());
}

TEST(ObjectRequests, WithoutAStateNothingIsFoundAndNothingCanBeMade)
{
    ScopedEngine engine;  // no game-state manager yet
    EXPECT_EQ(GetCurrentObjectManager(), nullptr);
    EXPECT_EQ(FindObject("Player"), nullptr);
    EXPECT_TRUE(FindObjects("Player").empty());
    EXPECT_FALSE(ObjectExists(nullptr));
    // Without a state, finding reports nothing but creating throws, so callers that create objects
    // need a running state first.
    EXPECT_THROW(CreateObject("Player", 1, Transformation()), Tracer::InvalidOperation);
}

TEST(SpawnArchetypeAt, MakesInitialisedObjectsNamedDefaultInTheGivenState)
{
    RequestHarness h;
    AddTestArchetype(*h.engine, "Jumper", {new TransformComponent(), new ObjectTestProbe()});
    // The objects go to the overlay's manager because that state is passed in, although the level
    // is the current one.
    GameObject* first = SpawnArchetypeAt(h.overlay, "Jumper", 10.0f, 20.0f);
    GameObject* second = SpawnArchetypeAt(h.overlay, "Jumper", 30.0f, 40.0f);
    EXPECT_EQ(first->GetName(), "Default");
    EXPECT_EQ(second->GetName(), "Default");
    // Both objects have the same name, so only the ID tells them apart.
    EXPECT_NE(first->GetID(), second->GetID());
    EXPECT_TRUE(h.OverlayObjects().Contains(first));
    EXPECT_EQ(first->GetLifeState(), kLifeInitialized);
    EXPECT_EQ(second->GetComponent<TransformComponent>()->GetTranslation(), glm::vec3(30.0f, 40.0f, 0.0f));
    // One line for each of the two spawned probes: the objects come back already initialised, with
    // no manager update needed.
    EXPECT_EQ(ProbeLines(".init").size(), 2u);
    EXPECT_THROW(SpawnArchetypeAt(h.overlay, "Missing", 0.0f, 0.0f), Engine::ArchetypeNotFound);
}
