/*
 * Tests the contact solver on its own, with hand-made contacts in place of collision detection.
 * ContactPair supplies two bodies, their shapes and the contact data; a test sets velocities,
 * kinds and touching bits, then makes the arbiter. PreStep prepares the masses and bias for each
 * contact, and ApplyImpulse then changes the velocities of the bodies, so it has to come second.
 * Results are read from the pair's bodies and from the arbiter's contact data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "Engine/Objects/Transformation.h"
#include "Physics/Arbiter.h"
#include "Physics/BoxCollider.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"

namespace
{
constexpr float kStep = PhysicsWorld::kFixedStep;

// A floor body (first) and a box body (second) touching at the given points with normal (0, 1),
// solved without the narrow phase.
struct ContactPair
{
    // A negative separation means overlap. It is given to every contact and to the pair's
    // penetration alike.
    ContactPair(std::initializer_list<glm::vec2> points, float separation)
    {
        floor.SetTransformation(&floorPlace);
        box.SetTransformation(&boxPlace);
        box.SetPhysType(kPhysNonRotating);
        box.SetInverseMass(1.0f);
        boxPlace.SetTranslation(0.0f, 32.0f);
        // The data points at this struct's own shapes, and the arbiter gets pointers to its
        // bodies, so the pair must stay in place and outlive the arbiter.
        data.colliderA = &floorShape;
        data.colliderB = &boxShape;
        data.normal = glm::vec3(0.0f, 1.0f, 0.0f);
        data.penetration = separation;
        for (const glm::vec2& point : points)
        {
            Contact& contact = data.contacts[data.count++];
            contact.position = glm::vec3(point, 1.0f);
            contact.normal = data.normal;
            contact.separation = separation;
        }
    }
    Arbiter Make() { return Arbiter(&floor, &box, data); }

    Transformation floorPlace;
    Transformation boxPlace;
    RigidBody floor;
    RigidBody box;
    BoxCollider floorShape;
    BoxCollider boxShape;
    CollisionData data;
};

TEST(Arbiter, StopsTheApproachAndTheSlideOfARestingBox)
{
    ContactPair pair({{-16, 0}, {16, 0}}, 0.0f);
    pair.box.SetVelocityXY(5.0f, -10.0f);
    Arbiter arbiter = pair.Make();
    arbiter.PreStep(kStep);
    // Repeated passes let the normal and friction impulses of the two contacts settle to within
    // 1e-4.
    for (int i = 0; i < 21; ++i) arbiter.ApplyImpulse();
    EXPECT_NEAR(pair.box.GetVelocity().y, 0.0f, 1e-4f);
    EXPECT_NEAR(pair.box.GetVelocity().x, 0.0f, 1e-4f);
    EXPECT_EQ(pair.floor.GetVelocity(), glm::vec2(0.0f));
}

TEST(Arbiter, AWallContactHasNoFriction)
{
    for (std::uint32_t wallBits : {Collider::kTouchingLeftBits, Collider::kTouchingRightBits})
    {
        ContactPair pair({{-16, 0}, {16, 0}}, 0.0f);
        // Only the floor's shape is marked here, and this is done before PreStep so that the
        // solver sees it.
        pair.floorShape.AddCornerBits(&pair.boxShape, wallBits);
        pair.box.SetVelocityXY(5.0f, -10.0f);
        Arbiter arbiter = pair.Make();
        arbiter.PreStep(kStep);
        arbiter.ApplyImpulse();
        EXPECT_NEAR(pair.box.GetVelocity().y, 0.0f, 1e-4f);
        // The fall is stopped as usual, but the sideways speed stays at the full 5 because no
        // friction acts.
        EXPECT_FLOAT_EQ(pair.box.GetVelocity().x, 5.0f);
    }
}

// The wall test reads both sides of the pair: a box against a wall loses its friction whether
// its body is the pair's first or its second.
TEST(Arbiter, FrictionIsDecidedByBothSidesOfThePair)
{
    struct Case
    {
        const char* name;
        std::uint32_t floorBits;
        std::uint32_t boxBits;
        bool slides;
    };
    // Left or right bits on either side switch friction off; grounded bits alone leave it on.
    const Case cases[] = {
        {"first side on a wall", Collider::kTouchingRightBits, 0, true},
        {"second side on a wall", 0, Collider::kTouchingLeftBits, true},
        {"second side against a wall on its right", 0, Collider::kTouchingRightBits, true},
        {"both on walls", Collider::kTouchingLeftBits, Collider::kTouchingRightBits, true},
        {"second side only standing", 0, Collider::kGroundedBits, false},
        {"neither", 0, 0, false},
    };
    for (const Case& c : cases)
    {
        ContactPair pair({{-16, 0}, {16, 0}}, 0.0f);
        pair.floorShape.AddCornerBits(&pair.boxShape, c.floorBits);
        pair.boxShape.AddCornerBits(&pair.floorShape, c.boxBits);
        pair.box.SetVelocityXY(5.0f, -10.0f);
        Arbiter arbiter = pair.Make();
        arbiter.PreStep(kStep);
        arbiter.ApplyImpulse();
        EXPECT_NEAR(pair.box.GetVelocity().y, 0.0f, 1e-4f) << c.name;
        // Without friction the speed stays at 5. With it, a single pass must already bring the
        // speed below 1.
        if (c.slides)
            EXPECT_FLOAT_EQ(pair.box.GetVelocity().x, 5.0f) << c.name;
        else
            EXPECT_LT(pair.box.GetVelocity().x, 1.0f) << c.name;
    }
}

TEST(Arbiter, BiasPushesOutOnlyTheOverlapBeyondATenth)
{
    struct Case
    {
        float separation;
        float bias;
    };
    // The push is 0.2 / kStep times the overlap beyond 0.1: an overlap of 0.6 leaves 0.5, while
    // 0.1 and 0.05 leave nothing.
    for (const Case& c : {Case{-0.6f, 0.2f / kStep * 0.5f}, Case{-0.1f, 0.0f}, Case{-0.05f, 0.0f}})
    {
        ContactPair pair({{0, 0}}, c.separation);
        Arbiter arbiter = pair.Make();
        arbiter.PreStep(kStep);
        EXPECT_NEAR(arbiter.GetData().contacts[0].bias, c.bias, 1e-3f) << c.separation;
        arbiter.ApplyImpulse();
        // The box starts at rest, so one pass gives it exactly the bias as its speed along the
        // normal.
        EXPECT_NEAR(pair.box.GetVelocity().y, c.bias, 1e-3f) << "driven to the bias velocity";
    }
}

TEST(Arbiter, ASeparatingFirstContactEndsThePassForTheArbiter)
{
    // An overlap of 0.5 is deep enough for a bias, yet a box already moving away at 3 must get no
    // push.
    ContactPair pair({{-16, 0}, {16, 0}}, -0.5f);
    pair.box.SetVelocityXY(0.0f, 3.0f);
    Arbiter arbiter = pair.Make();
    arbiter.PreStep(kStep);
    arbiter.ApplyImpulse();
    EXPECT_FLOAT_EQ(pair.box.GetVelocity().y, 3.0f);
    // The second contact has accumulated no impulse, in line with the pass ending at the first.
    EXPECT_EQ(arbiter.GetData().contacts[1].Pn, 0.0f);
}

TEST(Arbiter, OnlyBodiesOfKindOneTurn)
{
    for (int kind : {1, 2, 7})
    {
        // The contact lies 30 to the side of the box's centre, which gives the normal impulse a
        // lever arm. Straight below the centre it would turn no kind of body.
        ContactPair pair({{30, 0}}, 0.0f);
        pair.box.SetPhysType(kind);
        // Set for every kind, so a body that doesn't turn is held by its kind and not by a missing
        // inertia.
        pair.box.SetInverseInertia(1e-3f);
        pair.box.SetVelocityXY(0.0f, -10.0f);
        Arbiter arbiter = pair.Make();
        arbiter.PreStep(kStep);
        arbiter.ApplyImpulse();
        if (kind == kPhysRotating)
            EXPECT_NE(pair.box.GetAngularVelocity(), 0.0f);
        else
            EXPECT_EQ(pair.box.GetAngularVelocity(), 0.0f) << kind;
    }
}

TEST(Arbiter, TwoBodiesNothingCanMoveGetNoImpulseAndNoNaN)
{
    // The overlap of 3 asks for a push, but neither body has an inverse mass to share it.
    ContactPair pair({{-16, 0}, {16, 0}}, -3.0f);
    pair.box.SetPhysType(kPhysInfiniteMass);
    pair.box.SetInverseMass(0.0f);
    pair.box.SetVelocityXY(40.0f, -25.0f);
    Arbiter arbiter = pair.Make();
    arbiter.PreStep(kStep);
    for (int i = 0; i < 21; ++i) arbiter.ApplyImpulse();
    EXPECT_EQ(pair.box.GetVelocity(), glm::vec2(40.0f, -25.0f));
    EXPECT_EQ(pair.floor.GetVelocity(), glm::vec2(0.0f));
    EXPECT_FALSE(std::isnan(pair.box.GetAngularVelocity()));
    for (int i = 0; i < arbiter.GetContactCount(); ++i)
    {
        // The reciprocal of a zero mass sum would be infinite, and infinity times zero is NaN. A
        // zero here keeps the impulses at zero.
        EXPECT_EQ(arbiter.GetData().contacts[i].massNormal, 0.0f);
        EXPECT_FALSE(std::isnan(arbiter.GetData().contacts[i].Pn));
    }
}
}  // namespace
