#include <gtest/gtest.h>

#include <cmath>
#include <glm/common.hpp>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Objects/ArchetypeFiles.h"
#include "Engine/States/BlankGameState.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/Transformation.h"
#include "Physics/Arbiter.h"
#include "Physics/BoxCollider.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"
#include "Scenes/PhysicsSceneRig.h"
#include "Scenes/PhysicsScenes.h"

namespace
{
// The floor's top is at y = 0; a 64-unit box resting on it stands at y = 32.
PhysicsSceneRig::BoxSpec Floor()
{
    PhysicsSceneRig::BoxSpec spec;
    spec.name = "Floor";
    spec.position = {0.0f, -32.0f};
    spec.size = {1024.0f, 64.0f};
    return spec;
}

PhysicsSceneRig::BoxSpec Crate(const glm::vec2& position, int physType = kPhysNonRotating)
{
    PhysicsSceneRig::BoxSpec spec;
    spec.name = "Crate";
    spec.position = position;
    spec.physType = physType;
    return spec;
}

float Y(const GameObject* object)
{
    return PhysicsSceneRig::Transform(*object).GetTranslation().y;
}

// A component of the crate's own whose callback a test scripts; it counts its calls and keeps
// the record it was given.
struct ScriptedCallback
{
    explicit ScriptedCallback(Collider& collider, bool answer) : collider(collider), answer(answer)
    {
        collider.AddCollisionCallback(&key,
                                      [this](CollisionData& data)
                                      {
                                          ++calls;
                                          seenA = data.objectA;
                                          seenB = data.objectB;
                                          seenColliderA = data.colliderA;
                                          return this->answer;
                                      });
    }
    ~ScriptedCallback() { collider.RemoveCollisionCallback(&key); }

    Collider& collider;
    bool answer;
    RigidBody key;
    int calls = 0;
    GameObject* seenA = nullptr;
    GameObject* seenB = nullptr;
    Collider* seenColliderA = nullptr;
};

TEST(PhysicsWorld, OneStepFromRestWhateverTheFrameTime)
{
    for (float frameTime : {0.1f, 0.001f, 1.0f / 60.0f})
    {
        PhysicsSceneRig rig;
        GameObject* crate = rig.AddBox(Crate({0.0f, 500.0f}));
        rig.Join();
        rig.World().Update(frameTime);
        EXPECT_NEAR(PhysicsSceneRig::Body(*crate).GetVelocity().y, -20.0f, 1e-4f) << frameTime;
        EXPECT_NEAR(Y(crate) - 500.0f, -0.37333f, 1e-4f) << frameTime;
    }
}

TEST(PhysicsWorld, ZeroTimeRunsNoStepAndForgetsTheContacts)
{
    PhysicsSceneRig rig;
    rig.AddBox(Floor());
    GameObject* crate = rig.AddBox(Crate({0.0f, 32.0f}));
    rig.Join();
    rig.Step(3);
    ASSERT_EQ(rig.World().GetArbiterCount(), 1u);
    ASSERT_GT(rig.World().GetPairCount(), 0u);
    ScriptedCallback callback(PhysicsSceneRig::Box(*crate), true);
    PhysicsSceneRig::Body(*crate).SetVelocityXY(10.0f, 5.0f);
    const float y = Y(crate);

    rig.World().Update(0.0f);
    EXPECT_EQ(Y(crate), y);
    EXPECT_EQ(PhysicsSceneRig::Body(*crate).GetVelocity(), glm::vec2(10.0f, 5.0f));
    EXPECT_EQ(callback.calls, 0);
    EXPECT_EQ(rig.World().GetArbiterCount(), 0u);
    EXPECT_EQ(rig.World().GetPairCount(), 0u);
    EXPECT_EQ(rig.World().GetBodies().size(), 1u) << "bodies stay registered while time stands";
    EXPECT_EQ(rig.World().GetBroadPhase().GetBoxCount(), 2u);
}

TEST(PhysicsWorld, ADroppedBoxSettlesAndStaysGrounded)
{
    PhysicsSceneRig rig;
    rig.AddBox(Floor());
    GameObject* crate = rig.AddBox(Crate({0.0f, 150.0f}));
    rig.Join();
    const BoxCollider& box = PhysicsSceneRig::Box(*crate);
    int landedAt = -1;
    for (int step = 0; step < 300; ++step)
    {
        rig.Step();
        if (landedAt < 0 && box.IsGrounded())
            landedAt = step;
        if (landedAt >= 0)
        {
            ASSERT_TRUE(box.IsGrounded()) << "step " << step;
        }
    }
    ASSERT_GE(landedAt, 0);
    // The solver leaves the allowed 0.1 in place; the rotational share of a box's effective mass
    // keeps a few thousandths more.
    const float overlap = 32.0f - Y(crate);
    EXPECT_GE(overlap, 0.1f);
    EXPECT_LE(overlap, 0.11f);
    EXPECT_NEAR(PhysicsSceneRig::Body(*crate).GetVelocity().y, 0.0f, 1e-3f);
}

// The step keeps a box's corners in its record and writes the public list only when it is read;
// whoever reads it, and the bounding box the step refits from it, must see this step's corners.
TEST(PhysicsWorld, ABoxsWorldVerticesAndBoundsAreThisStepsWhenReadAfterIt)
{
    PhysicsSceneRig rig;
    rig.AddBox(Floor());
    GameObject* crate = rig.AddBox(Crate({10.0f, 100.0f}));
    rig.Join();
    const BoxCollider& box = PhysicsSceneRig::Box(*crate);
    const auto expectCorners = [&](const char* when, int step)
    {
        const glm::vec3& at = PhysicsSceneRig::Transform(*crate).GetTranslation();
        const std::vector<glm::vec3>& corners = box.GetWorldVertices();
        ASSERT_EQ(corners.size(), 4u);
        glm::vec2 low(corners[0]);
        glm::vec2 high(corners[0]);
        for (const glm::vec3& corner : corners)
        {
            low = glm::min(low, glm::vec2(corner));
            high = glm::max(high, glm::vec2(corner));
        }
        // The transform has moved since the shape update that opened the step: the corners lie
        // where the step found the box, one velocity step behind the translation at most.
        EXPECT_NEAR(low.x, at.x - 32.0f, 1.0f) << when << " step " << step;
        EXPECT_NEAR(high.y - low.y, 64.0f, 1e-3f) << when << " step " << step;
        EXPECT_NEAR(low.y, at.y - 32.0f, 12.0f) << when << " step " << step;
        EXPECT_EQ(glm::vec2(box.GetAABB().GetMin()), low) << when << " step " << step;
        EXPECT_EQ(glm::vec2(box.GetAABB().GetMax()), high) << when << " step " << step;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(corners[i], box.GetGeometry().vertices[i]) << when << " corner " << i;
    };
    for (int step = 0; step < 60; ++step)
    {
        rig.Step();
        // Read every step while it falls, then only every tenth once it rests on the floor, so
        // that several steps' updates pass unread.
        if (step < 20 || step % 10 == 0)
            expectCorners("after", step);
    }
    EXPECT_TRUE(box.IsGrounded());
    expectCorners("resting", 60);
    // A read after the box was moved by hand and refreshed gives the new corners.
    PhysicsSceneRig::Transform(*crate).SetTranslation(300.0f, 200.0f);
    PhysicsSceneRig::Box(*crate).UpdateWorldShape(true);
    EXPECT_EQ(box.GetWorldVertices()[0].y, box.GetGeometry().vertices[0].y);
    EXPECT_NEAR(box.GetAABB().GetMin().x, 268.0f, 1e-3f);
}

TEST(PhysicsWorld, ABoxPressedAgainstAWallSlidesAtTheRateOfFreeFall)
{
    PhysicsSceneRig rig;
    PhysicsSceneRig::BoxSpec wall;
    wall.name = "Wall";
    wall.position = {64.0f, 0.0f};
    wall.size = {64.0f, 2048.0f};
    rig.AddBox(wall);
    GameObject* crate = rig.AddBox(Crate({0.0f, 400.0f}));
    rig.Join();
    RigidBody& body = PhysicsSceneRig::Body(*crate);
    int touching = 0;
    for (int step = 0; step < 60; ++step)
    {
        body.SetVelocityXY(100.0f, body.GetVelocity().y);
        const float before = body.GetVelocity().y;
        rig.Step();
        if (!PhysicsSceneRig::Box(*crate).IsTouchingRight())
            continue;
        ++touching;
        EXPECT_NEAR(body.GetVelocity().y - before, -20.0f, 1e-3f) << "step " << step;
    }
    EXPECT_GT(touching, 50);
    EXPECT_LT(PhysicsSceneRig::Transform(*crate).GetTranslation().x, 0.5f) << "the wall holds it";
}

TEST(PhysicsWorld, TwoStaticCollidersNeverPair)
{
    PhysicsSceneRig rig;
    rig.AddBox(Floor());
    rig.AddBox(Floor());
    rig.Join();
    rig.Step();
    EXPECT_EQ(rig.World().GetPairCount(), 0u);
    EXPECT_EQ(rig.World().GetArbiterCount(), 0u);
}

struct CallbackCase
{
    bool crateFirst;
    bool onCrate;
    bool accept;
};

TEST(PhysicsWorld, CallbacksRefuseAndAcceptInBothBodyOrders)
{
    for (const CallbackCase& c :
         {CallbackCase{true, true, true}, CallbackCase{true, false, true}, CallbackCase{false, true, true},
          CallbackCase{false, false, true}, CallbackCase{true, true, false}, CallbackCase{true, false, false},
          CallbackCase{false, true, false}, CallbackCase{false, false, false}})
    {
        const std::string label = std::string(c.crateFirst ? "crate first" : "floor first") +
                                  (c.onCrate ? ", on the crate" : ", on the floor") +
                                  (c.accept ? ", accepting" : ", refusing");
        PhysicsSceneRig rig;
        GameObject* crate = nullptr;
        GameObject* floor = nullptr;
        if (c.crateFirst)
            crate = rig.AddBox(Crate({0.0f, 32.0f}));
        floor = rig.AddBox(Floor());
        if (!c.crateFirst)
            crate = rig.AddBox(Crate({0.0f, 32.0f}));
        rig.Join();
        ScriptedCallback callback(PhysicsSceneRig::Box(c.onCrate ? *crate : *floor), c.accept);

        rig.Step(10);
        EXPECT_EQ(callback.calls, 10) << label << ": asked again every step while they overlap";
        GameObject* const first = c.crateFirst ? crate : floor;
        EXPECT_EQ(callback.seenA, first) << label << ": A is the body registered first";
        EXPECT_EQ(callback.seenB, c.crateFirst ? floor : crate) << label;
        EXPECT_EQ(callback.seenColliderA, first->GetComponent<BoxCollider>()) << label;
        if (c.accept)
        {
            EXPECT_GT(Y(crate), 31.8f) << label << ": it rests";
            EXPECT_EQ(rig.World().GetArbiterCount(), 1u) << label;
        }
        else
        {
            EXPECT_LT(Y(crate), 30.0f) << label << ": it sinks through";
            EXPECT_EQ(rig.World().GetArbiterCount(), 0u) << label;
            EXPECT_FALSE(PhysicsSceneRig::Box(*crate).IsGrounded()) << label;
        }
    }
}

TEST(PhysicsWorld, ARefusedContactLeavesTheOtherContactsBits)
{
    PhysicsSceneRig rig;
    rig.AddBox(Floor());
    GameObject* crate = rig.AddBox(Crate({0.0f, 32.0f}));
    PhysicsSceneRig::BoxSpec ghost;
    ghost.name = "Ghost";
    ghost.position = {0.0f, 20.0f};
    ghost.size = {96.0f, 48.0f};
    GameObject* ghostObject = rig.AddBox(ghost);
    rig.Join();
    ScriptedCallback passThrough(PhysicsSceneRig::Box(*ghostObject), false);

    for (int step = 0; step < 30; ++step)
    {
        rig.Step();
        ASSERT_TRUE(PhysicsSceneRig::Box(*crate).IsGrounded()) << "step " << step;
    }
    EXPECT_EQ(passThrough.calls, 30);
    EXPECT_GT(Y(crate), 31.8f);
}

TEST(PhysicsWorld, ACallbackForceActsInTheSameStepWithoutGravity)
{
    PhysicsSceneRig rig;
    rig.AddBox(Floor());
    PhysicsSceneRig::BoxSpec pebble = Crate({0.0f, 1.0f});
    pebble.size = {2.0f, 2.0f};  // mass 2^2 * 2^2 = 16
    GameObject* crate = rig.AddBox(pebble);
    rig.Join();
    rig.Step(5);
    RigidBody& body = PhysicsSceneRig::Body(*crate);
    RigidBody key;
    PhysicsSceneRig::Box(*crate).AddCollisionCallback(&key,
                                                      [&body](CollisionData&)
                                                      {
                                                          body.AddForce({0.0f, 1600.0f});
                                                          return true;
                                                      });
    rig.Step();
    EXPECT_NEAR(body.GetVelocity().y, 1600.0f / 16.0f * PhysicsWorld::kFixedStep, 0.05f);
    EXPECT_EQ(body.GetForce(), glm::vec3(0.0f));
    PhysicsSceneRig::Box(*crate).RemoveCollisionCallback(&key);
}

TEST(PhysicsWorld, ColliderThatComesToIgnoreItsSupportFallsFreely)
{
    PhysicsSceneRig rig;
    rig.AddBox(Floor());
    GameObject* crate = rig.AddBox(Crate({0.0f, 32.0f}));
    rig.Join();
    rig.Step(5);
    ASSERT_EQ(rig.World().GetArbiterCount(), 1u);

    PhysicsSceneRig::Box(*crate).SetIgnoreMask(0xFFFFFFFFu);
    const float vy = PhysicsSceneRig::Body(*crate).GetVelocity().y;
    rig.Step();
    EXPECT_EQ(rig.World().GetArbiterCount(), 0u);
    EXPECT_NEAR(PhysicsSceneRig::Body(*crate).GetVelocity().y - vy, -20.0f, 1e-3f)
        << "no impulse from the old contact";
}

TEST(PhysicsWorld, BoxesThatPartLoseTheirArbiterBeforeAnyCallback)
{
    PhysicsSceneRig rig;
    rig.AddBox(Floor());
    GameObject* crate = rig.AddBox(Crate({0.0f, 32.0f}));
    rig.Join();
    rig.Step(3);
    ScriptedCallback callback(PhysicsSceneRig::Box(*crate), true);
    PhysicsSceneRig::Transform(*crate).SetTranslation(0.0f, 300.0f);
    rig.Step();
    EXPECT_EQ(callback.calls, 0);
    EXPECT_EQ(rig.World().GetArbiterCount(), 0u);
}

TEST(PhysicsWorld, CollidersAndBodiesJoinAtTheNextDispatchAndOnlyOnce)
{
    PhysicsSceneRig rig;
    GameObject* crate = rig.AddBox(Crate({0.0f, 100.0f}));
    RigidBody& body = PhysicsSceneRig::Body(*crate);
    body.Initialize();
    EXPECT_EQ(rig.World().GetBroadPhase().GetBoxCount(), 0u);
    EXPECT_TRUE(rig.World().GetBodies().empty());
    rig.Join();
    EXPECT_EQ(rig.World().GetBroadPhase().GetBoxCount(), 1u);
    EXPECT_EQ(rig.World().GetBodies().size(), 1u);

    body.Initialize();
    rig.Join();
    EXPECT_EQ(rig.World().GetBodies().size(), 1u);

    // Destroyed and brought back, it is listed once again.
    crate->Shutdown();
    EXPECT_TRUE(rig.World().GetBodies().empty());
    EXPECT_EQ(rig.World().GetBroadPhase().GetBoxCount(), 0u);
    crate->Initialize();
    rig.Join();
    EXPECT_EQ(rig.World().GetBodies().size(), 1u);
    EXPECT_EQ(rig.World().GetBroadPhase().GetBoxCount(), 1u);
}

TEST(PhysicsWorld, AColliderThatShutsDownLeavesAtOnceWithItsArbiters)
{
    PhysicsSceneRig rig;
    rig.AddBox(Floor());
    GameObject* crate = rig.AddBox(Crate({0.0f, 32.0f}));
    rig.Join();
    rig.Step(2);
    ASSERT_EQ(rig.World().GetArbiterCount(), 1u);
    crate->Shutdown();
    EXPECT_EQ(rig.World().GetBroadPhase().GetBoxCount(), 1u);
    EXPECT_EQ(rig.World().GetArbiterCount(), 0u);
    EXPECT_TRUE(rig.World().GetBodies().empty());
    rig.Step();
}

TEST(PhysicsWorld, AStaticBoxsBitsGoAtItsTurnAfterABoxBeforeItLeaves)
{
    // The list: a far static box, the floor, the crate resting on the floor, whose tests give
    // the floor corner bits. The far box leaves, so the floor and the crate each move down one
    // place (the crate now stands where the floor stood), and the crate is lifted clear: at
    // the next step the floor's bits must go at its own turn, before the crate searches.
    PhysicsSceneRig rig;
    PhysicsSceneRig::BoxSpec far = Floor();
    far.name = "Far";
    far.position = {5000.0f, -32.0f};
    GameObject* farBox = rig.AddBox(far);
    GameObject* floor = rig.AddBox(Floor());
    GameObject* crate = rig.AddBox(Crate({0.0f, 32.0f}));
    rig.Join();
    rig.Step(2);
    const Collider& floorBox = PhysicsSceneRig::Box(*floor);
    ASSERT_EQ(floorBox.GetCornerBits(), Collider::kTouchingTopBits);
    farBox->Shutdown();
    PhysicsSceneRig::Transform(*crate).SetTranslationY(500.0f);
    PhysicsSceneRig::Body(*crate).SetVelocityXY(0.0f, 0.0f);
    rig.Step();
    EXPECT_EQ(floorBox.GetCornerBits(), 0u);
    EXPECT_FALSE(PhysicsSceneRig::Box(*crate).IsGrounded());
}

TEST(PhysicsWorld, AColliderGoneBeforeTheDispatchNeverJoins)
{
    PhysicsSceneRig rig;
    GameObject* early = rig.AddBox(Crate({0.0f, 100.0f}));
    early->Shutdown();
    {
        // Deleted while initialised and still waiting to join.
        GameObject doomed("Doomed", 2, Transformation(glm::vec2(0.0f), 0.0f, glm::vec2(64.0f)));
        doomed.AddComponent(new BoxCollider());
        doomed.Initialize();
    }
    GameObject* late = rig.AddBox(Crate({200.0f, 100.0f}));
    rig.Join();
    const std::vector<AABB*>& boxes = rig.World().GetBroadPhase().GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->GetCollider(), &PhysicsSceneRig::Box(*late));
    ASSERT_EQ(rig.World().GetBodies().size(), 1u);
    EXPECT_EQ(rig.World().GetBodies()[0], &PhysicsSceneRig::Body(*late));
    rig.Step();
}

TEST(PhysicsWorld, AColliderDeletedWithoutShutdownLeavesTheBroadPhase)
{
    PhysicsSceneRig rig;
    rig.AddBox(Floor());
    auto loose = std::make_unique<GameObject>("Loose", 2,
                                              Transformation(glm::vec2(0.0f, 32.0f), 0.0f, glm::vec2(64.0f)));
    auto* body = loose->AddComponent(new RigidBody());
    body->SetPhysType(kPhysNonRotating);
    auto* box = loose->AddComponent(new BoxCollider());
    box->SetWidth(64.0f);
    box->SetHeight(64.0f);
    loose->Initialize();
    rig.Join();
    rig.Step();
    ASSERT_EQ(rig.World().GetArbiterCount(), 1u);
    loose.reset();
    EXPECT_EQ(rig.World().GetBroadPhase().GetBoxCount(), 1u);
    EXPECT_EQ(rig.World().GetArbiterCount(), 0u);
    EXPECT_TRUE(rig.World().GetBodies().empty());
    rig.Step();
}

// A collider's step data move into the world's own memory when it joins and back when it leaves:
// what gameplay reads and sets stays the collider's own throughout, and a collider that later
// takes over the memory another one left shares nothing with it.
TEST(PhysicsWorld, ACollidersValuesFollowItIntoAndOutOfTheWorld)
{
    PhysicsSceneRig rig;
    rig.AddBox(Floor());
    PhysicsSceneRig::BoxSpec spec = Crate({0.0f, 20.0f});
    spec.group = 4;
    spec.mask = 2;
    spec.size = {48.0f, 40.0f};
    GameObject* crate = rig.AddBox(spec);
    BoxCollider& box = PhysicsSceneRig::Box(*crate);
    box.SetCollisionGroup(8);  // set while the collider waits to join
    rig.Join();
    rig.Step(3);
    ASSERT_TRUE(box.IsGrounded());
    const BoxGeometry shape = box.GetGeometry();
    const std::uint32_t bits = box.GetCornerBits();

    // Leaving keeps every value as it stood, and later changes stay with the collider.
    crate->Shutdown();
    EXPECT_EQ(box.GetCollisionGroup(), 8u);
    EXPECT_EQ(box.GetIgnoreMask(), 2u);
    EXPECT_EQ(box.GetWidth(), 48.0f);
    EXPECT_EQ(box.GetHeight(), 40.0f);
    EXPECT_EQ(box.GetCornerBits(), bits);
    EXPECT_EQ(box.GetGeometry().vertices[2], shape.vertices[2]);
    EXPECT_EQ(box.GetWorld(), nullptr);
    box.SetCollisionGroup(16);

    // A newcomer takes the memory the crate left.
    PhysicsSceneRig::BoxSpec other = Crate({300.0f, 32.0f});
    other.group = 32;
    GameObject* next = rig.AddBox(other);
    rig.Join();
    rig.Step();
    BoxCollider& nextBox = PhysicsSceneRig::Box(*next);
    EXPECT_EQ(nextBox.GetCollisionGroup(), 32u);
    EXPECT_EQ(nextBox.GetWidth(), 64.0f);
    EXPECT_EQ(box.GetCollisionGroup(), 16u);
    EXPECT_EQ(box.GetWidth(), 48.0f);
    EXPECT_EQ(box.GetCornerBits(), bits);

    // Forgetting every collider hands each its values back; they keep them afterwards.
    nextBox.SetIgnoreMask(64);
    rig.World().Clear();
    EXPECT_EQ(nextBox.GetCollisionGroup(), 32u);
    EXPECT_EQ(nextBox.GetIgnoreMask(), 64u);
    GameObject* third = rig.AddBox(Crate({-300.0f, 32.0f}));
    rig.Join();
    rig.Step();
    EXPECT_EQ(PhysicsSceneRig::Box(*third).GetIgnoreMask(), 0u);
    EXPECT_EQ(nextBox.GetIgnoreMask(), 64u);
    EXPECT_EQ(nextBox.GetCollisionGroup(), 32u);
}

// An arbiter remembers where its colliders' data lay when it was built; once they have joined
// the world (and their data moved), it reads them where they are now.
TEST(PhysicsWorld, AnArbiterBuiltBeforeItsCollidersJoinReadsTheirBitsAsTheyStand)
{
    PhysicsSceneRig rig;
    GameObject* floor = rig.AddBox(Floor());
    GameObject* crate = rig.AddBox(Crate({0.0f, 31.0f}));
    BoxCollider& floorBox = PhysicsSceneRig::Box(*floor);
    BoxCollider& crateBox = PhysicsSceneRig::Box(*crate);
    Arbiter arbiter(&floorBox, &crateBox);
    ASSERT_GT(arbiter.GetContactCount(), 0);
    EXPECT_EQ(arbiter.ChooseFriction(), Arbiter::kFriction);
    rig.Join();
    crateBox.ClearCornerBits();
    crateBox.AddCornerBits(&floorBox, Collider::kTouchingLeftBits);
    EXPECT_EQ(arbiter.ChooseFriction(), 0.0f);
    crateBox.ClearCornerBits();
    EXPECT_EQ(arbiter.ChooseFriction(), Arbiter::kFriction);
}

TEST(PhysicsWorld, ClearForgetsEverythingIncludingTheIndex)
{
    PhysicsSceneRig rig;
    rig.AddBox(Floor());
    GameObject* crate = rig.AddBox(Crate({0.0f, 32.0f}));
    rig.Join();
    rig.Step();
    ASSERT_TRUE(rig.World().GetBroadPhase().IsIndexBuilt());

    rig.World().Clear();
    EXPECT_EQ(rig.World().GetBroadPhase().GetBoxCount(), 0u);
    EXPECT_FALSE(rig.World().GetBroadPhase().IsIndexBuilt());
    EXPECT_TRUE(rig.World().GetBodies().empty());
    EXPECT_EQ(rig.World().GetArbiterCount(), 0u);
    const float y = Y(crate);
    rig.Step();
    EXPECT_EQ(Y(crate), y);

    // The next state's objects join afresh.
    crate->Shutdown();
    crate->Initialize();
    rig.Join();
    EXPECT_EQ(rig.World().GetBroadPhase().GetBoxCount(), 1u);
    EXPECT_EQ(rig.World().GetBodies().size(), 1u);
}

TEST(PhysicsWorld, TheEngineStepsItOncePerFrameAndClearsItOnAStateChange)
{
    PhysicsSceneRig rig;
    Engine& engine = rig.GetEngine();
    LoadArchetypeTable(engine.GetArchetypeTable());
    engine.StartGameStates(new BlankGameState());
    GameObject* crate = rig.AddBox(Crate({0.0f, 500.0f}));
    engine.GetFrameTime() = 0.05f;
    engine.Update();
    EXPECT_NEAR(Y(crate) - 500.0f, -0.37333f, 1e-4f) << "joined at the first dispatch, then one step";

    engine.GetGameStateManager()->SetGameState(new BlankGameState());
    engine.Update();
    EXPECT_TRUE(rig.World().GetBodies().empty());
    EXPECT_EQ(rig.World().GetBroadPhase().GetBoxCount(), 0u);
}

TEST(PhysicsWorld, AFixedSceneGivesTheSameResultEveryRun)
{
    std::uint64_t hashes[2] = {};
    for (int run = 0; run < 2; ++run)
    {
        // A different heap layout on the second run must not change anything.
        std::vector<std::unique_ptr<char[]>> padding;
        for (int i = 0; i < run * 97; ++i) padding.emplace_back(new char[64 + 32 * i]);
        PhysicsSceneRig rig;
        RunScene(rig, BuildMixedScene(rig));
        for (GameObject* object : rig.Objects())
        {
            const glm::vec3& t = PhysicsSceneRig::Transform(*object).GetTranslation();
            ASSERT_TRUE(std::isfinite(t.x) && std::isfinite(t.y)) << object->GetName();
        }
        hashes[run] = rig.HashPositions();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[0], 0x054ff807cd478ff0ull) << std::hex << hashes[0];
}

TEST(PhysicsWorld, TheLevelSceneKeepsItsRunnersAboveTheFloor)
{
    PhysicsSceneRig rig;
    const PhysicsScene scene = BuildLevelScene(rig);
    RunScene(rig, scene);
    // The floor runs from 0 to 200 tiles of 64. A runner that hops past its end (its centre
    // beyond it) slides down the floor's end face without friction and falls, as a body beside
    // a wall should.
    const float floorEnd = 200.0f * 64.0f;
    int overTheFloor = 0;
    for (GameObject* object : rig.Objects())
    {
        if (object->GetName() != "Mover")
            continue;
        const float x = PhysicsSceneRig::Transform(*object).GetTranslation().x;
        if (x > floorEnd || x < 0.0f)
            continue;
        ++overTheFloor;
        EXPECT_GT(Y(object) - 24.0f, 32.0f - 12.0f) << "no runner sinks through the floor";
    }
    EXPECT_GE(overTheFloor, 59);
    EXPECT_EQ(rig.HashPositions(), 0xf728093e1ddb7021ull) << std::hex << rig.HashPositions();
}

// The benchmark's growth sweep builds the level at other lengths: one length is the level itself,
// and every length keeps the level's proportions (300 tiles and 60 movers per length).
TEST(PhysicsWorld, TheLongLevelScenesAreTheLevelRepeatedAlongItsLength)
{
    for (const int length : {1, 2, 3})
    {
        const PhysicsLayout layout = LevelLayout(length);
        EXPECT_EQ(layout.boxes.size(), static_cast<std::size_t>(360 * length)) << "length " << length;
        EXPECT_EQ(layout.movers.size(), static_cast<std::size_t>(60 * length)) << "length " << length;
    }
    constexpr int kSteps = 60;
    std::uint64_t hashes[2] = {0, 0};
    for (int which = 0; which < 2; ++which)
    {
        PhysicsSceneRig rig;
        PhysicsScene scene = which == 0 ? BuildLevelScene(rig) : BuildLongLevelScene(rig, 1);
        EXPECT_EQ(rig.Objects().size(), 360u);
        scene.steps = kSteps;
        RunScene(rig, scene);
        hashes[which] = rig.HashPositions();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    PhysicsSceneRig rig;
    EXPECT_EQ(BuildLongLevelScene(rig, 2).name, "level-x2");
}
}  // namespace
