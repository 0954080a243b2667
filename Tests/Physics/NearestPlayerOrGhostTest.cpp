#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/BlankGameState.h"
#include "Graphics/CameraComponent.h"
#include "Physics/BoxCollider.h"
#include "Physics/NearestPlayerOrGhost.h"

namespace
{
// An engine (no window) made the process's engine, with a current state whose objects the test
// places.
struct NearestHarness
{
    NearestHarness()
    {
        SetEngine(engine.get());
        // Every state loads a default camera from this archetype.
        engine->GetArchetypeTable()["Camera"].prototypes = {new TransformComponent(), new CameraComponent()};
        engine->StartGameStates(new BlankGameState());
    }
    ~NearestHarness()
    {
        engine.reset();
        SetEngine(nullptr);
    }

    // An object of the current state at the centre, with a box collider unless told not to.
    GameObject* Place(const std::string& name, glm::vec2 centre, bool collider = true)
    {
        GameObject* object = GetCurrentObjectManager()->CreateObject(name, 4, Transformation(centre, 0.0f, glm::vec2(2.0f)));
        if (collider)
        {
            object->AddComponent(new BoxCollider());
            object->Initialize();
        }
        return object;
    }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

TEST(NearestPlayerOrGhost, WithoutAPlayerThePointItself)
{
    NearestHarness h;
    h.Place("Ghost", {5.0f, 5.0f});
    EXPECT_EQ(NearestPlayerOrGhost({1.0f, 2.0f}), glm::vec2(1.0f, 2.0f));
}

TEST(NearestPlayerOrGhost, PlayerWithoutABoxGivesThePoint)
{
    NearestHarness h;
    h.Place("Player", {5.0f, 5.0f}, false);
    EXPECT_EQ(NearestPlayerOrGhost({1.0f, 2.0f}), glm::vec2(1.0f, 2.0f));
}

TEST(NearestPlayerOrGhost, TheCentreOfTheNearestBox)
{
    NearestHarness h;
    GameObject* player = h.Place("Player", {0.0f, 0.0f});
    h.Place("Ghost", {20.0f, 0.0f});
    h.Place("Ghost", {-30.0f, 10.0f});
    h.Place("Enemy", {3.0f, 0.0f});
    // The box is fitted around its object on initialisation.
    const AABB& box = player->GetComponent<BoxCollider>()->GetAABB();
    ASSERT_LT(box.GetMin().x, 0.0f);
    ASSERT_GT(box.GetMax().x, 0.0f);

    const std::pair<glm::vec2, glm::vec2> cases[] = {
        {{1.0f, 0.0f}, {0.0f, 0.0f}},     // the enemy is nearer, but not a candidate
        {{12.0f, 0.0f}, {20.0f, 0.0f}},
        {{-25.0f, 20.0f}, {-30.0f, 10.0f}},
        {{0.25f, 0.25f}, {0.0f, 0.0f}},   // inside the player's box
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestPlayerOrGhost(c.first), c.second) << c.first.x << "," << c.first.y;
}
} // namespace
