// The enemy archetypes as the game loads them, skeletons included: each builds, initialises with
// its skeleton and the animation it plays, and its box fits that skeleton.
#include <gtest/gtest.h>

#include <string>

#include "AI/MotherSwarmer.h"
#include "AI/Swarmer.h"
#include "AITestSupport.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Physics/BoxCollider.h"

TEST(EnemyArchetypes, EveryKindComesWithItsSkeleton)
{
    struct Case
    {
        const char* archetype;
        const char* skeleton;
    };
    const Case cases[] = {{"Swarmer", "swarmer"}, {"MotherSwarmer", "swarmer"}, {"Jumper", "jumper"},
                          {"Crawler", "crawler"}, {"Turret", "turret"},         {"TriangleBoiz", "triangle"},
                          {"Moros", "moros"},     {"FlyPather", "flypather"},   {"WallCrawl", "crawlker"}};
    AITest::Level level(0.0f, true);
    level.AddPlayer({5000.0f, 0.0f});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.archetype);
        GameObject* enemy = level.Spawn(c.archetype, {0.0f, 0.0f});
        ASSERT_TRUE(enemy->HasComponent<C_SpineAnimation>());
        const C_SpineAnimation& animation = *enemy->GetComponent<C_SpineAnimation>();
        EXPECT_EQ(animation.GetSkeletonName(), c.skeleton);
        EXPECT_NE(animation.GetSpineObject(), nullptr);
    }
    level.RunFrames(10);
    // The swarmer flies; every box has been fitted to a skeleton of some size.
    EXPECT_EQ(level.Objects().FindObject("Swarmer")->GetComponent<C_SpineAnimation>()->GetAnimationName(), "fly");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.archetype);
        const BoxCollider& box = *level.Objects().FindObject(c.archetype)->GetComponent<BoxCollider>();
        EXPECT_GT(box.GetWidth(), 8.0f);
        EXPECT_GT(box.GetHeight(), 8.0f);
    }
}

// One flag for all swarmers: the first that comes within 400 of the player switches to "attack";
// a second one also near keeps flying while the flag already says "attack".
TEST(EnemyArchetypes, SwarmersShareTheirAnimationChoice)
{
    Swarmer::ResetAnimationFlag();
    AITest::Level level(0.0f, true);
    level.AddPlayer({0.0f, 0.0f});
    GameObject* mother = level.Spawn("MotherSwarmer", {2000.0f, 2000.0f});
    GameObject* first = level.Spawn("Swarmer", {300.0f, 0.0f}, "First");
    GameObject* second = level.Spawn("Swarmer", {-300.0f, 0.0f}, "Second");
    mother->GetComponent<MotherSwarmer>()->SetChildCount(2);
    mother->GetComponent<MotherSwarmer>()->AdoptChild(first);
    mother->GetComponent<MotherSwarmer>()->AdoptChild(second);
    level.RunFrame();
    EXPECT_TRUE(Swarmer::IsAttackChosen());
    EXPECT_EQ(first->GetComponent<C_SpineAnimation>()->GetAnimationName(), "attack");
    EXPECT_EQ(second->GetComponent<C_SpineAnimation>()->GetAnimationName(), "fly");
    Swarmer::ResetAnimationFlag();
}
