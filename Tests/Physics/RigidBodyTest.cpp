/*
 * Tests a rigid body on its own, with no physics world stepping it. The motion tests call the
 * velocity and position integration by hand and compare the results with worked figures. Others
 * cover cloning, saving and loading through a DataNode, and the part of the state that a rewind
 * brings back. That last test sends each state through both a direct copy and packed bytes, and
 * expects the same outcome from the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/Transformation.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"

namespace
{
// The expected values below imply a step of about 0.02667 s and a gravity of about -750.
constexpr float kStep = PhysicsWorld::kFixedStep;
const glm::vec3 kGravity(0.0f, PhysicsWorld::kGravityY, 0.0f);

// A body of unit inverse mass moving a transformation of its own.
struct MovingBody
{
    MovingBody()
    {
        body.SetPhysType(kPhysNonRotating);
        body.SetInverseMass(1.0f);
        body.SetTransformation(&transformation);
    }
    // Declared before the body, which is given its address, so it is built first and destroyed
    // last.
    Transformation transformation;
    RigidBody body;
};

// The velocity comes first, and the position then uses the new value: -20 * 0.7 * 0.02667 =
// -0.37333. In the opposite order the body would not have moved yet.
TEST(RigidBody, OneStepFromRestFallsTwentyUnitsPerSecond)
{
    MovingBody moving;
    moving.body.IntegrateVelocity(kStep, kGravity);
    moving.body.IntegratePosition(kStep);
    EXPECT_NEAR(moving.body.GetVelocity().y, -20.0f, 1e-4f);
    EXPECT_NEAR(moving.transformation.GetTranslation().y, -0.37333f, 1e-5f);
}

// 100 * 0.7 * 0.02667 = 1.8667.
TEST(RigidBody, PositionAdvancesBySevenTenthsOfTheVelocity)
{
    MovingBody moving;
    moving.body.SetVelocityXY(100.0f, 0.0f);
    moving.body.IntegratePosition(kStep);
    EXPECT_NEAR(moving.transformation.GetTranslation().x, 1.8667f, 1e-4f);
}

// Two steps of very different length each add the full 0.25, giving 0.5.
TEST(RigidBody, AngularVelocityTurnsOncePerStepWhateverTheStepLength)
{
    MovingBody moving;
    moving.body.SetAngularVelocity(0.25f);
    moving.body.IntegratePosition(kStep);
    moving.body.IntegratePosition(1.0f);
    EXPECT_FLOAT_EQ(moving.transformation.GetRotation(), 0.5f);
}

// An inverse mass of 0 stands for infinite mass. The force is cleared even though it had no
// effect, so it cannot act in a later step.
TEST(RigidBody, InfiniteMassKeepsItsVelocityButLosesItsForce)
{
    MovingBody moving;
    moving.body.SetInverseMass(0.0f);
    moving.body.SetVelocityXY(3.0f, 4.0f);
    moving.body.AddForce({100.0f, 100.0f});
    moving.body.IntegrateVelocity(kStep, kGravity);
    EXPECT_EQ(moving.body.GetVelocity(), glm::vec2(3.0f, 4.0f));
    EXPECT_EQ(moving.body.GetForce(), glm::vec3(0.0f));
}

TEST(RigidBody, WithoutGravityAFallingBodyKeepsItsSpeed)
{
    MovingBody moving;
    moving.body.SetUsesGravity(false);
    moving.body.SetVelocityXY(0.0f, -50.0f);
    moving.body.IntegrateVelocity(kStep, kGravity);
    EXPECT_FLOAT_EQ(moving.body.GetVelocity().y, -50.0f);
}

// The first call adds 30 * 0.5 * 1 = 15. If the force outlived it, the second would bring the
// speed to 30.
TEST(RigidBody, ForceActsThroughTheInverseMassForOneIntegration)
{
    MovingBody moving;
    moving.body.SetInverseMass(0.5f);
    moving.body.SetUsesGravity(false);
    moving.body.AddForce({30.0f, 0.0f});
    moving.body.IntegrateVelocity(1.0f, kGravity);
    moving.body.IntegrateVelocity(1.0f, kGravity);
    EXPECT_FLOAT_EQ(moving.body.GetVelocity().x, 15.0f);
}

TEST(RigidBody, CloneKeepsMassDataAndKindButNotMotion)
{
    MovingBody moving;
    moving.body.SetMass(4.0f);
    // Set separately from the mass, so the clone has to carry both values.
    moving.body.SetInverseMass(0.25f);
    moving.body.SetUsesGravity(false);
    moving.body.SetVelocityXY(7.0f, 8.0f);
    moving.body.SetAngularVelocity(1.0f);
    moving.body.AddForce({1.0f, 1.0f});
    // The caller owns the clone, hence the unique_ptr; the cast leads back from the type that
    // Clone returns.
    std::unique_ptr<RigidBody> clone(static_cast<RigidBody*>(moving.body.Clone()));
    EXPECT_EQ(clone->GetPhysType(), kPhysNonRotating);
    EXPECT_FLOAT_EQ(clone->GetMass(), 4.0f);
    EXPECT_FLOAT_EQ(clone->GetInverseMass(), 0.25f);
    EXPECT_FALSE(clone->UsesGravity());
    EXPECT_EQ(clone->GetVelocity(), glm::vec2(0.0f));
    EXPECT_EQ(clone->GetAngularVelocity(), 0.0f);
    EXPECT_EQ(clone->GetForce(), glm::vec3(0.0f));
    EXPECT_EQ(clone->GetCollider(), nullptr);
    EXPECT_EQ(clone->GetOwner(), nullptr);
}

// Values such as -1 and 17 must survive the round trip too, so neither saving nor loading may
// clamp the kind.
TEST(RigidBody, SavesAndLoadsItsKindInDecimal)
{
    for (int kind : {-1, 0, 1, 2, 17})
    {
        RigidBody body;
        body.SetPhysType(kind);
        DataNode node;
        body.Save(node);
        EXPECT_EQ(node.GetName(), "RigidBody");
        ASSERT_NE(node.FindAttribute("ComponentName"), nullptr);
        // Ends the test unless there is exactly one leaf, since the next line indexes it.
        ASSERT_EQ(node.GetLeaves().size(), 1u);
        EXPECT_EQ(node.GetLeaves()[0].GetValue(), std::to_string(kind));

        RigidBody loaded;
        loaded.Load(node);
        EXPECT_EQ(loaded.GetPhysType(), kind);
    }
}

// Text without a number and a number too large for an int raise different exceptions: 99999999999
// is above 2147483647.
TEST(RigidBody, LoadRefusesTextThatIsNoFittingNumber)
{
    auto load = [](const std::string& text)
    {
        DataNode node("RigidBody");
        node.AddLeaf(DataNode("PhysType", text));
        RigidBody body;
        body.Load(node);
    };
    EXPECT_THROW(load("dynamic"), std::invalid_argument);
    EXPECT_THROW(load("99999999999"), std::out_of_range);
    // EXPECT_THROW does not show the message, so the exception is caught here to check that it
    // names the leaf. That it is thrown at all is checked above.
    try
    {
        load("dynamic");
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_NE(std::string(error.what()).find("PhysType"), std::string::npos);
    }
}

// Starts from a kind set by hand, so that a load which reset it would be noticed.
TEST(RigidBody, LoadWithoutValuesKeepsTheKind)
{
    RigidBody body;
    body.SetPhysType(kPhysRotating);
    body.Load(DataNode("RigidBody"));
    EXPECT_EQ(body.GetPhysType(), kPhysRotating);
}
}  // namespace

namespace
{
struct BodyState
{
    glm::vec3 velocity;
    float angularVelocity;
    bool gravity;
};

std::unique_ptr<RigidBody> BodyWith(const BodyState& state)
{
    auto body = std::make_unique<RigidBody>();
    body->SetVelocity3(state.velocity);
    body->SetAngularVelocity(state.angularVelocity);
    body->SetUsesGravity(state.gravity);
    return body;
}
}  // namespace

// What a rewind restores: velocity (all three components), angular velocity and gravity flag,
// through CopyStateFrom and through the packed bytes the frame history keeps; nothing else.
TEST(RigidBody, RestoresVelocitySpinAndGravityThroughCopyAndPackedState)
{
    // The states must differ from one another, because the inner loop below expects each pair to
    // pack differently.
    const BodyState states[] = {
        {{3.0f, -4.0f, 0.0f}, 0.0f, true},
        {{3.0f, -4.0f, 1.0f}, 0.0f, false},   // a moving tile writes z
        {{0.0f, 0.0f, 0.0f}, 0.25f, true},    // spinning: the longer packing
        {{0.0f, 0.0f, 0.0f}, -0.0f, true},    // -0 is kept apart from +0
    };
    for (const BodyState& state : states)
    {
        SCOPED_TRACE(state.angularVelocity);
        const std::unique_ptr<RigidBody> made = BodyWith(state);
        RigidBody& recorded = *made;
        // Mass and force are set on the recorded body alone, so restoring them by mistake would
        // show in the checks below.
        recorded.SetMass(7.0f);
        recorded.AddForce({1.0f, 1.0f});

        RigidBody copied;
        EXPECT_EQ(copied.CopyStateFrom(&recorded), &copied);
        unsigned char bytes[BaseComponent::kPackedStateBytes];
        // The packed size varies with the state, so it has to be kept and handed to the unpacking
        // along with the bytes.
        const std::size_t size = recorded.PackRestoredState(bytes);
        ASSERT_GT(size, 0u);
        RigidBody unpacked;
        unpacked.UnpackRestoredState(bytes, size);
        for (const RigidBody* body : {&copied, &unpacked})
        {
            EXPECT_EQ(body->GetVelocity3(), state.velocity);
            // The == in the next check treats -0 and +0 as equal, so the sign is compared
            // separately.
            EXPECT_EQ(std::signbit(body->GetAngularVelocity()), std::signbit(state.angularVelocity));
            EXPECT_EQ(body->GetAngularVelocity(), state.angularVelocity);
            EXPECT_EQ(body->UsesGravity(), state.gravity);
            EXPECT_EQ(body->GetMass(), 0.0f);  // mass data and force are not restored
            EXPECT_EQ(body->GetForce(), glm::vec3(0.0f));
            // Holds although the recorded body has another mass and a pending force: the
            // comparison looks only at what a rewind restores.
            EXPECT_TRUE(body->HasSameRestoredState(recorded));
        }
        // Every other state of the table packs differently and compares unequal.
        for (const BodyState& other : states)
        {
            if (&other == &state)
                continue;
            const std::unique_ptr<RigidBody> different = BodyWith(other);
            unsigned char otherBytes[BaseComponent::kPackedStateBytes];
            const std::size_t otherSize = different->PackRestoredState(otherBytes);
            // The sizes are compared first, so memcmp runs only when both buffers hold that many
            // packed bytes.
            EXPECT_TRUE(otherSize != size || std::memcmp(bytes, otherBytes, size) != 0);
            EXPECT_FALSE(different->HasSameRestoredState(recorded));
        }
    }
}
