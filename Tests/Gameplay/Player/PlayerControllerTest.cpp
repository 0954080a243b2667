#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/Transformation.h"
#include "Gameplay/Player/PlayerController.h"
#include "Gameplay/Player/PlayerTestLevel.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"
#include "Platform/KeyCodes.h"

using PlayerTest::Level;

TEST(PlayerOnFloor, LandsFromItsStartAndStandsWithoutFalling)
{
    Level level;
    level.SettleOnFloor();
    EXPECT_TRUE(level.Collider().IsGrounded());
    // Resting on the floor, the box sinks a little into it: the probe starts inside the floor.
    EXPECT_LT(level.Collider().GetAABB().GetMin().y, PlayerTest::kFloorTop);
    EXPECT_EQ(level.Controller().GetFallDistance(), 0.0f);
    EXPECT_EQ(level.Controller().GetStateWord(), IDLING);
    EXPECT_EQ(level.Animation().GetAnimationName(), "idle");
}
