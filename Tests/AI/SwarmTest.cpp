/*
 * Runs swarms in a small test level and checks how they are spawned, steered and kept off tiles. A
 * mother either spawns her own children on a frame after she is initialised or is handed swarmers
 * through AdoptChild, which lets a test place them exactly. Steering combines the pull to the
 * mother with alignment, cohesion and separation, and the tests compare the mother's shared sums
 * with terms worked out for one swarmer. Mothers copy their child count from the archetype's
 * prototype, so it has to be set before they are spawned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "AI/MotherSwarmer.h"
#include "AI/Swarmer.h"
#include "AI/SwarmSteering.h"
#include "AITestSupport.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Graphics/Curves.h"
#include "Physics/BoxCollider.h"
#include "Physics/CollisionData.h"
#include "Physics/RigidBody.h"

namespace
{
struct SwarmLevel
{
    // The mothers of this level spawn count swarmers.
    explicit SwarmLevel(int count)
    {
        for (BaseComponent* prototype : level.GetEngine().GetArchetype("MotherSwarmer"))
        {
            // The archetype holds components of other types too, so the type is checked before the
            // static_cast, which checks nothing itself.
            if (prototype->GetTypeName() == MotherSwarmer::TypeName())
                static_cast<MotherSwarmer*>(prototype)->SetChildCount(count);
        }
    }
    AITest::Level level;
};

MotherSwarmer& MotherOf(GameObject* object) { return *object->GetComponent<MotherSwarmer>(); }

// The reference for the shared sums: it works out the three swarm terms afresh for the point p and
// joins them with the same weights.
glm::vec2 DirectSteer(const Swarmer& swarmer, const MotherSwarmer& mother, const glm::vec2& p)
{
    const glm::vec2 m = AITest::PositionOf(*mother.GetOwner());
    return CombineSwarmTerms(swarmer.GetWeights(), p, m, SwarmAlignment(mother, p), SwarmCohesion(mother, p),
                             SwarmSeparation(mother, p));
}
} // namespace

TEST(Swarm, TheMotherSpawnsHerSwarmTheFrameAfterSheInitialises)
{
    SwarmLevel s(3);
    // About 4900 units from the mother, beyond the range in which she gives chase, so she stays
    // put while the distances to her children are measured.
    s.level.AddPlayer({5000.0f, 0.0f});
    GameObject* mother = s.level.Spawn("MotherSwarmer", {100.0f, 200.0f});
    // Spawning initialises her but creates no children yet; they appear during the next frame.
    EXPECT_TRUE(MotherOf(mother).GetChildren().empty());
    s.level.RunFrame();
    const auto& children = MotherOf(mother).GetChildren();
    ASSERT_EQ(children.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const GameObject* child = children[static_cast<std::size_t>(i)];
        EXPECT_EQ(child->GetName(), "Swarmer" + std::to_string(i));
        const float distance = glm::length(AITest::PositionOf(*child) - glm::vec2(100.0f, 200.0f));
        // Children are placed in a ring 64 to 128 units around her; the extra 0.1 on either side
        // allows for rounding and not for another radius.
        EXPECT_GE(distance, 63.9f);
        EXPECT_LE(distance, 128.1f);
        EXPECT_FALSE(child->GetComponent<RigidBody>()->UsesGravity());
        EXPECT_EQ(child->GetComponent<Swarmer>()->GetMother(), &MotherOf(mother));
        EXPECT_EQ(child->GetComponent<BoxCollider>()->GetCollisionGroup(), MotherSwarmer::kSwarmGroup);
    }
    EXPECT_EQ(mother->GetComponent<BoxCollider>()->GetIgnoreMask(), 0x24u);
}

TEST(Swarm, AReactivatedMotherDoesNotSpawnASecondSwarm)
{
    SwarmLevel s(2);
    s.level.AddPlayer({5000.0f, 0.0f});
    GameObject* mother = s.level.Spawn("MotherSwarmer", {0.0f, 0.0f});
    s.level.RunFrames(2);
    ASSERT_EQ(MotherOf(mother).GetChildren().size(), 2u);

    DestroyObject(mother);
    // The frame between the two requests lets the destruction take effect, so the mother really
    // comes back from being destroyed.
    s.level.RunFrame();
    ReactivateObject(mother);
    // A swarm normally appears one frame after initialising, so three frames are ample for a
    // second one to show up.
    s.level.RunFrames(3);
    EXPECT_FALSE(mother->IsDestroyed());
    EXPECT_EQ(MotherOf(mother).GetChildren().size(), 2u);
    // Looking the names up in the level also catches a second swarm that replaced the list of
    // children instead of growing it.
    EXPECT_EQ(FindObjects("Swarmer0").size(), 1u);
    EXPECT_EQ(FindObjects("Swarmer1").size(), 1u);
}

TEST(Swarm, TheMotherChasesOnlyANearPlayer)
{
    struct Case
    {
        glm::vec2 player;
        glm::vec2 velocity;
    };
    // The last two cases sit one unit inside and one unit outside the 4000 range. Within it she
    // flies at 150 straight at the player; outside it she stands still.
    const Case cases[] = {{{3000.0f, 0.0f}, {150.0f, 0.0f}}, {{0.0f, -3999.0f}, {0.0f, -150.0f}}, {{4001.0f, 0.0f}, {0.0f, 0.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.player.x);
        SwarmLevel s(0);
        s.level.AddPlayer(c.player);
        GameObject* mother = s.level.Spawn("MotherSwarmer", {0.0f, 0.0f});
        s.level.RunFrame();
        EXPECT_NEAR(AITest::VelocityOf(*mother).x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(AITest::VelocityOf(*mother).y, c.velocity.y, 1e-3f);
        EXPECT_FALSE(mother->GetComponent<RigidBody>()->UsesGravity());
    }
}

// The swarm's sums are computed once per frame; every swarmer of a swarm of 50 steers exactly as
// with its own sums, and flies that way.
TEST(Swarm, SharedSumsSteerLikePerSwarmerSums)
{
    SwarmLevel s(0);
    s.level.AddPlayer({3000.0f, 0.0f});
    GameObject* motherObject = s.level.Spawn("MotherSwarmer", {300.0f, 200.0f});
    MotherSwarmer& mother = MotherOf(motherObject);
    constexpr int kSwarm = 50;
    // The level was built with a count of 0 so that the mother adds no swarmers by herself; the
    // count is now raised to match the 50 adopted below.
    mother.SetChildCount(kSwarm);
    // A fixed counter puts the swarmers at the same points on every run.
    SetRandomCounter(1234);
    for (int i = 0; i < kSwarm; ++i)
    {
        const glm::vec2 at = RandomPointAround({300.0f, 200.0f}, 20.0f, 600.0f);
        mother.AdoptChild(s.level.Spawn("Swarmer", at, "Swarmer" + std::to_string(i)));
    }
    s.level.RunFrame();

    for (int frame = 0; frame < 3; ++frame)
    {
        for (GameObject* child : mother.GetChildren())
        {
            const Swarmer& swarmer = *child->GetComponent<Swarmer>();
            const glm::vec2 p = AITest::PositionOf(*child);
            // Both results are taken between two frames, from the same positions. The comparison
            // is exact, so the shared sums must add their terms in the same order as the direct
            // ones: floating-point addition gives other last digits in another order.
            const glm::vec2 shared = SwarmSteer(swarmer.GetWeights(), p, mother.GetSwarmSums());
            const glm::vec2 own = DirectSteer(swarmer, mother, p);
            ASSERT_EQ(shared, own) << child->GetName();
        }
        // What the update gave them is that steering at speed 150.
        s.level.RunFrame();
    }
    for (const GameObject* child : mother.GetChildren())
        ASSERT_NEAR(glm::length(AITest::VelocityOf(*child)), 150.0f, 0.01f) << child->GetName();
}

TEST(Swarm, OneChildDividesByTwoAndTheCentreGivesNoNaN)
{
    SwarmLevel s(0);
    s.level.AddPlayer({0.0f, 0.0f});
    GameObject* motherObject = s.level.Spawn("MotherSwarmer", {200.0f, 0.0f});
    MotherSwarmer& mother = MotherOf(motherObject);
    mother.SetChildCount(1);
    GameObject* child = s.level.Spawn("Swarmer", {100.0f, 0.0f});
    mother.AdoptChild(child);

    // Sums over the mother alone, divided by 2: the centre is (100, 0), where the swarmer is.
    EXPECT_EQ(SwarmCohesion(mother, {100.0f, 0.0f}), glm::vec2(0.0f));
    // The centre is (200, 0) / 2 = (100, 0), and 40 - 100 gives -60: separation points away from
    // the centre.
    EXPECT_EQ(SwarmSeparation(mother, {40.0f, 0.0f}), glm::vec2(-60.0f, 0.0f));
    // The mother alone contributes the direction (1, 0), which the divisor 2 halves.
    EXPECT_EQ(SwarmAlignment(mother, {100.0f, 0.0f}), glm::vec2(0.5f, 0.0f));

    Swarmer& swarmer = *child->GetComponent<Swarmer>();
    // Fixed weights in place of the drawn ones, so the result does not hang on the generator.
    swarmer.SetWeights({3.0f, 0.1f, 0.5f, 8.0f});
    // The swarmer sits exactly on the centre, so its cohesion vector has length zero, and
    // normalising that without a guard would give NaN.
    const glm::vec2 steer = SwarmSteer(swarmer.GetWeights(), {100.0f, 0.0f}, mother.GetSwarmSums());
    EXPECT_TRUE(std::isfinite(steer.x) && std::isfinite(steer.y));
    s.level.RunFrame();
    const glm::vec2 v = AITest::VelocityOf(*child);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

// Each swarmer lacks one condition for steering: the far one has a mother 100 units away but the
// player 5000 units away, the orphan is 100 units from the player but has no mother.
TEST(Swarm, AFarSwarmerKeepsItsVelocityAndAnOrphanToo)
{
    SwarmLevel s(0);
    s.level.AddPlayer({0.0f, 0.0f});
    GameObject* far = s.level.Spawn("Swarmer", {5000.0f, 0.0f});
    GameObject* orphan = s.level.Spawn("Swarmer", {100.0f, 0.0f});
    GameObject* mother = s.level.Spawn("MotherSwarmer", {5100.0f, 0.0f});
    MotherOf(mother).SetChildCount(1);
    MotherOf(mother).AdoptChild(far);
    for (GameObject* swarmer : {far, orphan})
    {
        // With gravity on, the physics step would change the vertical speed and hide whether the
        // swarmer left its velocity alone.
        swarmer->GetComponent<RigidBody>()->SetUsesGravity(false);
        swarmer->GetComponent<RigidBody>()->SetVelocityXY(12.0f, -3.0f);
    }
    s.level.RunFrame();
    EXPECT_EQ(AITest::VelocityOf(*far), glm::vec2(12.0f, -3.0f));
    EXPECT_EQ(AITest::VelocityOf(*orphan), glm::vec2(12.0f, -3.0f));
}

TEST(Swarm, ASwarmerGetsNoResponseFromTiles)
{
    SwarmLevel s(0);
    GameObject* swarmerObject = s.level.Spawn("Swarmer", {0.0f, 0.0f});
    GameObject* tile = s.level.AddTile({0.0f, 0.0f}, {64.0f, 64.0f});
    Swarmer& swarmer = *swarmerObject->GetComponent<Swarmer>();
    // Only group 2 is ignored. Group 3 contains the same bit and still gets a response, so the
    // group is compared as a whole and not as a mask.
    for (const std::pair<std::uint32_t, bool>& c : {std::pair<std::uint32_t, bool>{2, false}, {1, true}, {4, true}, {3, true}})
    {
        tile->GetComponent<BoxCollider>()->SetCollisionGroup(c.first);
        // The swarmer may be either side of the pair, so it has to work out which object is the
        // other one.
        for (bool swarmerIsA : {true, false})
        {
            CollisionData data;
            data.objectA = swarmerIsA ? swarmerObject : tile;
            data.objectB = swarmerIsA ? tile : swarmerObject;
            data.colliderA = data.objectA->GetComponent<BoxCollider>();
            data.colliderB = data.objectB->GetComponent<BoxCollider>();
            EXPECT_EQ(swarmer.OnCollision(data), c.second) << c.first;
        }
    }
}

TEST(Swarm, SwarmersDrawFourWeightsInTheirRanges)
{
    SetRandomCounter(5);
    // The constructor takes a shared cell that holds the mother pointer; here the cell exists but
    // is empty, as for an orphan.
    Swarmer first(std::make_shared<MotherSwarmer*>(nullptr));
    // Four draws take the counter from 5 to 9, even though alignment comes out at 0.1 below.
    EXPECT_EQ(GetRandomCounter(), 9u);
    const SwarmWeights& w = first.GetWeights();
    EXPECT_GE(w.mother, 2.1f);
    EXPECT_LT(w.mother, 5.1f);
    EXPECT_FLOAT_EQ(w.alignment, 0.1f);
    EXPECT_GE(w.cohesion, 0.1f);
    EXPECT_LT(w.cohesion, 1.1f);
    EXPECT_GE(w.separation, 7.1f);
    EXPECT_LT(w.separation, 10.1f);
    SetRandomCounter(5);
    Swarmer again(std::make_shared<MotherSwarmer*>(nullptr));
    EXPECT_EQ(again.GetWeights().mother, w.mother);
    EXPECT_EQ(again.GetWeights().separation, w.separation);
    // Copies keep them and draw nothing.
    Swarmer copy(first);
    EXPECT_EQ(GetRandomCounter(), 9u);
    EXPECT_EQ(copy.GetWeights().cohesion, w.cohesion);
}
