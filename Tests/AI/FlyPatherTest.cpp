#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "AI/FlyPather.h"
#include "AITestSupport.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "PathGraphTestSupport.h"
#include "Physics/RigidBody.h"

using namespace PathData;
using namespace AITest;

namespace
{
// A square patrol of side 256 from (0, 0): right, up, left, down.
DataNode SquarePatrol()
{
    DataNode node("FlyPather");
    DataNode data("AIData");
    data.AddLeaf(DataNode("HP", "1"));
    data.AddLeaf(DataNode("MovementSpeed", "400"));
    node.AddChild(data);
    node.AddChild(BodyData(FollowPlayerBrain(0), Graph({PlainRecord(0, 0, {{0, 256, 0}}), PlainRecord(256, 0, {{2, 256, 256}}),
                                                         PlainRecord(256, 256, {{4, 0, 256}}), PlainRecord(0, 256, {{6, 0, 0}})})));
    return node;
}

// How far a point lies from the square's outline.
float OffTheSquare(const glm::vec2& p)
{
    const float dx = std::min(std::fabs(p.x), std::fabs(p.x - 256.0f));
    const float dy = std::min(std::fabs(p.y), std::fabs(p.y - 256.0f));
    const bool insideX = p.x >= 0.0f && p.x <= 256.0f;
    const bool insideY = p.y >= 0.0f && p.y <= 256.0f;
    if (insideX && insideY)
        return std::min(dx, dy);
    if (insideX)
        return dy;
    if (insideY)
        return dx;
    return std::hypot(dx, dy);
}

GameObject* SpawnPatrol(Level& level)
{
    GameObject* flyer = level.Spawn("FlyPather", {0.0f, 0.0f});
    flyer->GetComponent<FlyPather>()->Load(SquarePatrol());
    return flyer;
}
} // namespace

// At 400 units a second it flies the square, snapping onto each corner it reaches, lap after lap.
TEST(FlyPather, FliesItsPathAtItsSpeedAndSnapsOntoEachNode)
{
    Level level;
    GameObject* flyer = SpawnPatrol(level);
    const AIBody& body = *flyer->GetComponent<FlyPather>()->GetBody();
    int arrivals = 0;
    const AIPathNode* previous = body.GetCurrent();
    for (int frame = 0; frame < 300; ++frame)
    {
        level.RunFrame();
        const glm::vec2 p = PositionOf(*flyer);
        // One physics step past the outline at most (the step moves 0.7 of 400 x 0.0267 units).
        ASSERT_LT(OffTheSquare(p), 0.5f) << frame;
        ASSERT_NEAR(glm::length(VelocityOf(*flyer)), 400.0f, 0.01f) << frame;
        if (body.GetCurrent() != previous)
            ++arrivals;
        previous = body.GetCurrent();
    }
    // 300 frames of 7.5 units: about 2200 units, over eight sides of 256.
    EXPECT_GE(arrivals, 8);
}

TEST(FlyPather, GravityStaysOffWhateverSwitchesItOn)
{
    Level level;
    GameObject* flyer = SpawnPatrol(level);
    RigidBody& body = *flyer->GetComponent<RigidBody>();
    for (int frame = 0; frame < 30; ++frame)
    {
        body.SetUsesGravity(true);
        level.RunFrame();
        EXPECT_FALSE(body.UsesGravity());
    }
    EXPECT_LT(OffTheSquare(PositionOf(*flyer)), 0.5f);
}

// Rewind puts back position and walk; the body's velocity is the present's. The fly-pather aims at
// its node again and keeps to its path.
TEST(FlyPather, RewoundItTakesUpItsPathAgain)
{
    Level level;
    GameObject* flyer = SpawnPatrol(level);
    FlyPather& pather = *flyer->GetComponent<FlyPather>();
    level.RunFrames(20);
    const std::unique_ptr<BaseComponent> recorded(pather.Clone());
    const std::unique_ptr<BaseComponent> recordedPlace(flyer->GetComponent<TransformComponent>()->Clone());
    level.RunFrames(50);

    pather.CopyStateFrom(recorded.get());
    flyer->GetComponent<TransformComponent>()->CopyStateFrom(recordedPlace.get());
    EXPECT_EQ(pather.GetBody()->GetCurrent(), static_cast<const FlyPather&>(*recorded).GetBody()->GetCurrent());
    for (int frame = 0; frame < 200; ++frame)
    {
        level.RunFrame();
        ASSERT_LT(OffTheSquare(PositionOf(*flyer)), 0.5f) << frame;
    }
}
