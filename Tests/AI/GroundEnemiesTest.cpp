#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "AI/Jumper.h"
#include "AI/Moros.h"
#include "AI/TriangleBoiz.h"
#include "AI/Turret.h"
#include "AITestSupport.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Physics/BoxCollider.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"

using AITest::PositionOf;
using AITest::VelocityOf;

namespace
{
// One physics step of gravity on a velocity set in the update before it.
constexpr float kGravityStep = -PhysicsWorld::kGravityY * PhysicsWorld::kFixedStep;

float ScaleX(const GameObject& object) { return object.GetComponent<TransformComponent>()->GetScale().x; }
} // namespace

TEST(Jumper, JumpsStraightUpThenDriftsTowardThePlayerUntilItLandsAndJumpsAgain)
{
    AITest::Level level;
    level.AddTile({0.0f, -64.0f}, {4000.0f, 64.0f});
    level.AddPlayer({900.0f, 0.0f});
    GameObject* jumper = level.Spawn("Jumper", {0.0f, 0.0f});

    // The frame it stands, it leaves the ground straight up, facing the player on its right.
    ASSERT_TRUE(level.RunUntil([&] { return VelocityOf(*jumper).y > 1000.0f; }, 90)) << "never jumped";
    EXPECT_NEAR(VelocityOf(*jumper).x, 0.0f, 1e-3f);
    EXPECT_NEAR(VelocityOf(*jumper).y, 1200.0f - kGravityStep, 1.0f);
    EXPECT_EQ(jumper->GetComponent<Jumper>()->GetFacing(), 1);
    EXPECT_LT(ScaleX(*jumper), 0.0f);

    // In the air it drifts right at 150 until it lands, then jumps again at once.
    int drifting = 0;
    bool falling = false;
    const bool jumpedAgain = level.RunUntil(
        [&] {
            falling = falling || VelocityOf(*jumper).y < 0.0f;
            if (falling && VelocityOf(*jumper).y > 1000.0f)
                return true;
            const float vx = VelocityOf(*jumper).x;
            EXPECT_GE(vx, 0.0f);
            if (std::fabs(vx - 150.0f) < 1e-3f)
                ++drifting;
            return false;
        },
        400);
    EXPECT_TRUE(jumpedAgain);
    EXPECT_GT(drifting, 60);
    EXPECT_GT(PositionOf(*jumper).x, 150.0f);
}

TEST(Jumper, TurnsToAPlayerOnItsLeft)
{
    AITest::Level level;
    level.AddTile({0.0f, -64.0f}, {4000.0f, 64.0f});
    level.AddPlayer({-900.0f, 0.0f});
    GameObject* jumper = level.Spawn("Jumper", {0.0f, 0.0f});
    ASSERT_TRUE(level.RunUntil([&] { return VelocityOf(*jumper).y > 1000.0f; }, 90));
    EXPECT_EQ(jumper->GetComponent<Jumper>()->GetFacing(), -1);
    EXPECT_GT(ScaleX(*jumper), 0.0f);
    level.RunFrames(2);
    EXPECT_NEAR(VelocityOf(*jumper).x, -150.0f, 1e-3f);
}

TEST(Turret, KeepsItsCooldownOnlyWhileThePlayerIsInRange)
{
    // Range 10: 640 units.
    for (const std::pair<float, bool>& c : {std::pair<float, bool>{639.0f, true}, {641.0f, false}})
    {
        SCOPED_TRACE(c.first);
        AITest::Level level;
        GameObject* player = level.AddPlayer({c.first, 0.0f});
        GameObject* turret = level.Spawn("Turret", {0.0f, 0.0f});
        player->GetComponent<RigidBody>()->SetPhysType(kPhysStatic);
        ASSERT_EQ(turret->GetComponent<Turret>()->GetRange(), 10u);
        level.RunFrames(60);
        const float cooldown = turret->GetComponent<Turret>()->GetCooldown();
        if (c.second)
        {
            EXPECT_GT(cooldown, 0.0f - AITest::kFrameTime);
            EXPECT_LE(cooldown, Turret::kCooldown);
        }
        else
        {
            EXPECT_LT(cooldown, Turret::kCooldown - 0.9f);
        }
    }
}

// Rises to its formation point within 2 s, holds it until 4.5 s, then charges at 500.
TEST(TriangleBoiz, RisesHoldsThenCharges)
{
    AITest::Level level;
    GameObject* player = level.AddPlayer({600.0f, 0.0f});
    GameObject* triangle = level.Spawn("TriangleBoiz", {0.0f, 100.0f});
    TriangleBoiz& enemy = *triangle->GetComponent<TriangleBoiz>();
    level.RunFrame();
    ASSERT_TRUE(enemy.IsActive());
    const glm::vec2 raised(0.0f, 100.0f + TriangleBoiz::kRise);

    level.RunUntil([&] { return enemy.GetTimer() >= 1.9f; }, 200);
    EXPECT_LT(glm::length(PositionOf(*triangle) - raised), 20.0f);
    level.RunUntil([&] { return enemy.GetTimer() >= 3.0f; }, 200);
    // Held (and carried one step on by the velocity it came with).
    EXPECT_LT(glm::length(PositionOf(*triangle) - raised), 12.0f);
    level.RunUntil([&] { return enemy.GetTimer() >= 4.6f; }, 200);
    const glm::vec2 towardPlayer = glm::normalize(PositionOf(*player) - PositionOf(*triangle));
    EXPECT_NEAR(glm::length(VelocityOf(*triangle)), 500.0f, 1.0f);
    EXPECT_GT(glm::dot(glm::normalize(VelocityOf(*triangle)), towardPlayer), 0.95f);
    EXPECT_FALSE(triangle->GetComponent<RigidBody>()->UsesGravity());
}

TEST(TriangleBoiz, WaitsInFormationOverItsAnchorOrItsOwnPlace)
{
    AITest::Level level;
    level.AddPlayer({5000.0f, 0.0f});
    GameObject* anchor = level.Objects().CreateObject("Anchor", 2, Transformation({300.0f, 50.0f}, 0.0f, glm::vec2(64.0f)));
    anchor->Initialize();

    GameObject* lone = level.Spawn("TriangleBoiz", {-200.0f, 80.0f}, "Lone");
    GameObject* anchored = level.Spawn("TriangleBoiz", {0.0f, 0.0f}, "Anchored");
    DataNode node("TriangleBoiz");
    DataNode data("AIData");
    data.AddLeaf(DataNode("HP", "1"));
    data.AddLeaf(DataNode("MovementSpeed", "50"));
    node.AddChild(data);
    node.AddString("Anchor", "Anchor");
    node.AddVec2("Offset", glm::vec2(0.0f, 64.0f));
    TriangleBoiz& enemy = *anchored->GetComponent<TriangleBoiz>();
    enemy.Load(node);
    enemy.Initialize();

    level.RunFrames(30);
    EXPECT_FALSE(lone->GetComponent<TriangleBoiz>()->IsActive());
    EXPECT_LT(glm::length(PositionOf(*lone) - glm::vec2(-200.0f, 80.0f)), 12.0f);
    EXPECT_LT(glm::length(PositionOf(*anchored) - glm::vec2(300.0f, 114.0f)), 12.0f);

    // The anchor moves: the formation follows.
    anchor->GetComponent<TransformComponent>()->SetTranslation(400.0f, 50.0f);
    level.RunFrames(2);
    EXPECT_LT(glm::length(PositionOf(*anchored) - glm::vec2(400.0f, 114.0f)), 12.0f);
    // An anchor that is destroyed leaves the enemy at its home.
    DestroyObject(anchor);
    level.RunFrames(2);
    EXPECT_LT(glm::length(PositionOf(*anchored) - glm::vec2(400.0f, 114.0f)), 12.0f);
}

TEST(Moros, SummonsAJumperEveryThreeSecondsWhileThePlayerIsNear)
{
    AITest::Level level;
    level.AddTile({0.0f, -64.0f}, {8000.0f, 64.0f});
    GameObject* player = level.AddPlayer({1999.0f, 100.0f});
    player->GetComponent<RigidBody>()->SetPhysType(kPhysStatic);
    GameObject* morosObject = level.Spawn("Moros", {0.0f, 100.0f});
    const Moros& moros = *morosObject->GetComponent<Moros>();

    // The first jumper about 0.1 s after the player is in range.
    ASSERT_TRUE(level.RunUntil([&] { return level.Objects().HasObjectsNamed("Jumper"); }, 20));
    EXPECT_EQ(FindObjects("Jumper").size(), 1u);
    EXPECT_LT(glm::length(PositionOf(*FindObjects("Jumper").front()) - glm::vec2(0.0f, 100.0f)), 40.0f);

    // The next one 3 s later.
    level.RunFrames(170);
    EXPECT_EQ(FindObjects("Jumper").size(), 1u);
    level.RunFrames(20);
    EXPECT_EQ(FindObjects("Jumper").size(), 2u);

    // At 2000 nothing comes and the timer stands still.
    player->GetComponent<TransformComponent>()->SetTranslation(2000.0f, 100.0f);
    level.RunFrame();
    const float paused = moros.GetSpawnTimer();
    level.RunFrames(400);
    EXPECT_EQ(moros.GetSpawnTimer(), paused);
    EXPECT_EQ(FindObjects("Jumper").size(), 2u);
}

TEST(Moros, KeepsAtMostThreeJumpersAlive)
{
    AITest::Level level;
    level.AddTile({0.0f, -64.0f}, {8000.0f, 64.0f});
    GameObject* player = level.AddPlayer({0.0f, 1500.0f});
    player->GetComponent<RigidBody>()->SetPhysType(kPhysStatic);
    GameObject* morosObject = level.Spawn("Moros", {0.0f, 100.0f});
    const Moros& moros = *morosObject->GetComponent<Moros>();

    // Thirty seconds with the player in range: no more than three at a time.
    level.RunFrames(30 * 60);
    EXPECT_EQ(moros.CountLiveJumpers(), Moros::kMaxLiveJumpers);
    EXPECT_EQ(FindObjects("Jumper").size(), Moros::kMaxLiveJumpers);

    // One is defeated: a new one comes within the next interval.
    DestroyObject(FindObjects("Jumper").front());
    level.RunFrames(3 * 60 + 10);
    EXPECT_EQ(moros.CountLiveJumpers(), Moros::kMaxLiveJumpers);
    EXPECT_EQ(FindObjects("Jumper").size(), Moros::kMaxLiveJumpers + 1);  // the defeated one stays filed

    // Hits lower its hit points but it has no death.
    morosObject->GetComponent<Moros>()->Health() = -3;
    level.RunFrames(10);
    EXPECT_FALSE(morosObject->IsDestroyed());
}
