// Every enemy kind in one scene (Fixtures/EnemyScene.level) around a standing player: each moves
// as it should, and one that is destroyed comes back when the level is rewound past its defeat.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

#include "AI/FlyPather.h"
#include "AI/Jumper.h"
#include "AI/Moros.h"
#include "AI/MotherSwarmer.h"
#include "AI/TriangleBoiz.h"
#include "AI/Turret.h"
#include "AI/WallCrawl.h"
#include "AITestSupport.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Physics/BoxCollider.h"

namespace
{
const std::string kScene = std::string(ORBRISK_TEST_DATA_DIR) + "/AI/Fixtures/EnemyScene.level";

struct EnemyScene : ::testing::Test
{
    EnemyScene() : level(AITest::kRecordInterval) { level.Objects().LoadLevelObjects(kScene); }
    GameObject* Find(const std::string& name) { return level.Objects().FindObject(name); }
    AITest::Level level;
};

TEST_F(EnemyScene, EveryKindMovesAsItShould)
{
    GameObject* jumper = Find("Jumper");
    GameObject* triangle = Find("TriangleBoiz");
    GameObject* flyer = Find("FlyPather");
    GameObject* crawler = Find("WallCrawl");
    GameObject* turret = Find("Turret");
    const glm::vec2 jumperStart = AITest::PositionOf(*jumper);

    // Three seconds of play; the jumper is watched for the first.
    float jumperHighest = jumperStart.y;
    bool flyerTurned = false;
    for (int frame = 0; frame < 180; ++frame)
    {
        level.RunFrame();
        flyerTurned = flyerTurned || AITest::VelocityOf(*flyer).y > 300.0f;
        if (frame >= 60)
            continue;
        jumperHighest = std::max(jumperHighest, AITest::PositionOf(*jumper).y);
        if (frame == 59)
        {
            // It hopped and drifted toward the player on its left.
            EXPECT_GT(jumperHighest, jumperStart.y + 100.0f);
            EXPECT_LT(AITest::PositionOf(*jumper).x, jumperStart.x);
            EXPECT_EQ(jumper->GetComponent<Jumper>()->GetFacing(), -1);
        }
    }

    // The triangle enemy saw the player and rose to its formation point.
    EXPECT_TRUE(triangle->GetComponent<TriangleBoiz>()->IsActive());
    // (It holds the point in its update; the physics step then carries it on by one step of the
    // velocity it flew there with.)
    EXPECT_NEAR(AITest::PositionOf(*triangle).y, 300.0f + TriangleBoiz::kRise, 12.0f);
    // The fly-pather left its first node and turned up the square's second side.
    EXPECT_TRUE(flyerTurned);
    // The wall crawler landed on the ledge and is crawling round it.
    ASSERT_TRUE(crawler->GetComponent<WallCrawl>()->IsAttached());
    EXPECT_EQ(crawler->GetComponent<WallCrawl>()->GetSurface(), Find("Ledge"));
    // The mother spawned her swarm and the swarm closes in.
    const MotherSwarmer* mother = Find("MotherSwarmer")->GetComponent<MotherSwarmer>();
    ASSERT_EQ(mother->GetChildren().size(), 3u);
    EXPECT_LT(glm::length(AITest::PositionOf(*Find("MotherSwarmer"))), glm::length(glm::vec2(-600.0f, 500.0f)));
    // The Moros summoned jumpers (the player is 1500 away).
    EXPECT_GE(Find("Moros")->GetComponent<Moros>()->CountLiveJumpers(), 1u);
    // The turret stands where it was placed, its cooldown running while the player is in range.
    EXPECT_NEAR(AITest::PositionOf(*turret).x, 600.0f, 0.5f);
    EXPECT_LE(turret->GetComponent<Turret>()->GetCooldown(), Turret::kCooldown);
}

TEST_F(EnemyScene, EveryKindTakesTheEnemyGroupThatThePlayerReactsTo)
{
    level.RunFrames(3);
    const std::pair<const char*, std::uint32_t> groups[] = {
        {"Jumper", 4}, {"Crawler", 4}, {"Turret", 4}, {"TriangleBoiz", 4}, {"MotherSwarmer", 0x20},
        {"Swarmer0", 0x20}, {"Moros", 64}, {"FlyPather", 4}, {"WallCrawl", 4},
    };
    for (const auto& expected : groups)
        EXPECT_EQ(Find(expected.first)->GetComponent<BoxCollider>()->GetCollisionGroup(), expected.second)
            << expected.first;
}

// Defeat is the player's work (it destroys the enemy's object); rewinding to a frame before the
// defeat brings every kind back where it was.
TEST_F(EnemyScene, ADefeatedEnemyComesBackWhenRewoundPastItsDefeat)
{
    level.RunFrames(60);
    const char* const kinds[] = {"Jumper", "Crawler", "Turret", "TriangleBoiz", "MotherSwarmer", "Swarmer1",
                                 "Moros", "FlyPather", "WallCrawl"};
    for (const char* kind : kinds)
    {
        SCOPED_TRACE(kind);
        GameObject* enemy = Find(kind);
        level.RunFrame();
        const glm::vec2 before = AITest::PositionOf(*enemy);
        DestroyObject(enemy);
        level.RunFrames(20);
        ASSERT_TRUE(enemy->IsDestroyed());

        // The newest recording from before the defeat is 21 frames back.
        const ObjectSnapshot* snapshot = AITest::FindSnapshot(level.History(), 20, enemy);
        ASSERT_NE(snapshot, nullptr);
        ASSERT_EQ(snapshot->GetLifeState(), kLifeInitialized);
        AITest::RewindObject(*snapshot, level.Objects());
        level.RunFrame();
        EXPECT_FALSE(enemy->IsDestroyed());
        EXPECT_LT(glm::length(AITest::PositionOf(*enemy) - before), 40.0f);
    }
}
} // namespace
