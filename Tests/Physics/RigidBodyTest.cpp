#include <gtest/gtest.h>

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
    Transformation transformation;
    RigidBody body;
};

TEST(RigidBody, OneStepFromRestFallsTwentyUnitsPerSecond)
{
    MovingBody moving;
    moving.body.IntegrateVelocity(kStep, kGravity);
    moving.body.IntegratePosition(kStep);
    EXPECT_NEAR(moving.body.GetVelocity().y, -20.0f, 1e-4f);
    EXPECT_NEAR(moving.transformation.GetTranslation().y, -0.37333f, 1e-5f);
}

TEST(RigidBody, PositionAdvancesBySevenTenthsOfTheVelocity)
{
    MovingBody moving;
    moving.body.SetVelocityXY(100.0f, 0.0f);
    moving.body.IntegratePosition(kStep);
    EXPECT_NEAR(moving.transformation.GetTranslation().x, 1.8667f, 1e-4f);
}

TEST(RigidBody, AngularVelocityTurnsOncePerStepWhateverTheStepLength)
{
    MovingBody moving;
    moving.body.SetAngularVelocity(0.25f);
    moving.body.IntegratePosition(kStep);
    moving.body.IntegratePosition(1.0f);
    EXPECT_FLOAT_EQ(moving.transformation.GetRotation(), 0.5f);
}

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
    moving.body.SetInverseMass(0.25f);
    moving.body.SetUsesGravity(false);
    moving.body.SetVelocityXY(7.0f, 8.0f);
    moving.body.SetAngularVelocity(1.0f);
    moving.body.AddForce({1.0f, 1.0f});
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
        ASSERT_EQ(node.GetLeaves().size(), 1u);
        EXPECT_EQ(node.GetLeaves()[0].GetValue(), std::to_string(kind));

        RigidBody loaded;
        loaded.Load(node);
        EXPECT_EQ(loaded.GetPhysType(), kind);
    }
}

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
    try
    {
        load("dynamic");
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_NE(std::string(error.what()).find("PhysType"), std::string::npos);
    }
}

TEST(RigidBody, LoadWithoutValuesKeepsTheKind)
{
    RigidBody body;
    body.SetPhysType(kPhysRotating);
    body.Load(DataNode("RigidBody"));
    EXPECT_EQ(body.GetPhysType(), kPhysRotating);
}
}  // namespace
