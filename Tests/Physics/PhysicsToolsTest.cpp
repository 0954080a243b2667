// The physics operations that nothing in the frame calls: the world's search and integration
// routines, the debug outputs, the body's impulse helpers and the two-point ray.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/ScopedTempFolder.h"
#include "Physics/BoxCollider.h"
#include "Physics/CircleCollider.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/Ray.h"
#include "Physics/RigidBody.h"
#include "Scenes/PhysicsSceneRig.h"

namespace
{
// Builds a simulated box that does not rotate and keeps the spec's default size, 64 by 64 in these
// tests. The mask holds the group bits the box ignores, so the default of 0 ignores no group.
PhysicsSceneRig::BoxSpec Crate(const glm::vec2& position, std::uint32_t group = 1, std::uint32_t mask = 0)
{
    PhysicsSceneRig::BoxSpec spec;
    spec.name = "Crate";
    spec.position = position;
    spec.physType = kPhysNonRotating;
    spec.group = group;
    spec.mask = mask;
    return spec;
}

// Each case gets a fresh rig, so no arbiter or corner bit can carry over from the case before it.
TEST(PhysicsTools, ThePairSearchReportsWithoutTouchingTheWorld)
{
    struct Case
    {
        const char* name;
        glm::vec2 second;
        std::uint32_t secondMask;
        bool found;
    };
    // The first box spans -32 to 32 on x. A second centre at 64 puts its left edge at 64 - 32 =
    // 32, and that shared edge already counts as a pair. In the last case mask 1 covers the first
    // box's group 1, and one side ignoring the other is enough to drop the pair.
    const Case cases[] = {
        {"overlapping", {40.0f, 0.0f}, 0, true},
        {"edges touching", {64.0f, 0.0f}, 0, true},
        {"apart", {200.0f, 0.0f}, 0, false},
        {"overlapping but ignoring", {40.0f, 0.0f}, 1, false},
    };
    for (const Case& c : cases)
    {
        PhysicsSceneRig rig;
        GameObject* first = rig.AddBox(Crate({0.0f, 0.0f}));
        rig.AddBox(Crate(c.second, 1, c.secondMask));
        rig.Join();
        const glm::vec3 before = PhysicsSceneRig::Transform(*first).GetTranslation();
        EXPECT_EQ(rig.World().HasCandidatePair(), c.found) << c.name;
        // The search returns true for the separated and ignoring boxes too, so its result does not
        // tell whether a pair exists; HasCandidatePair answers that.
        EXPECT_TRUE(rig.World().SearchCandidatePairs()) << c.name;
        EXPECT_EQ(rig.World().GetArbiterCount(), 0u) << c.name;
        EXPECT_EQ(PhysicsSceneRig::Box(*first).GetCornerBits(), 0u) << c.name;
        EXPECT_EQ(PhysicsSceneRig::Transform(*first).GetTranslation(), before) << c.name;
    }
}

TEST(PhysicsTools, IntegratingAllVelocitiesAppliesGravityAndMovesNothing)
{
    PhysicsSceneRig rig;
    GameObject* falling = rig.AddBox(Crate({0.0f, 500.0f}));
    GameObject* floating = rig.AddBox(Crate({300.0f, 500.0f}));
    // Gravity is switched off per body, so this crate must keep zero velocity although the same
    // call accelerates its neighbour.
    PhysicsSceneRig::Body(*floating).SetUsesGravity(false);
    GameObject* tile = rig.AddBox(PhysicsSceneRig::BoxSpec{});
    rig.Join();
    rig.World().IntegrateAllVelocities(0.5f);
    EXPECT_FLOAT_EQ(PhysicsSceneRig::Body(*falling).GetVelocity().y, PhysicsWorld::kGravityY * 0.5f);
    EXPECT_EQ(PhysicsSceneRig::Body(*floating).GetVelocity(), glm::vec2(0.0f));
    EXPECT_EQ(PhysicsSceneRig::Body(*tile).GetVelocity(), glm::vec2(0.0f));
    // Only velocities are integrated here. Half a second of motion at the new speed would show
    // clearly in y, so an exact 500 proves that positions were left alone.
    EXPECT_EQ(PhysicsSceneRig::Transform(*falling).GetTranslation().y, 500.0f);
}

TEST(PhysicsTools, AJoiningColliderTracesItsLineOnlyInTheVerboseMode)
{
    // Declared before the rig, the folder is destroyed after it, so it still exists while the rig
    // is torn down.
    ScopedTempFolder temp;
    PhysicsSceneRig rig;
    // The path is given without an extension; the tracer's output is read back from trace.txt.
    rig.GetEngine().GetTracer().OpenFile(temp.Path() + "/trace");
    rig.AddBox(Crate({0.0f, 0.0f}));
    EXPECT_EQ(ScopedTempFolder::ReadFile(temp.Path() + "/trace.txt"), "") << "off by default";
    rig.GetEngine().GetTracer().SetMode(Tracer::kModeRelease);
    rig.AddBox(Crate({100.0f, 0.0f}));
    EXPECT_EQ(ScopedTempFolder::ReadFile(temp.Path() + "/trace.txt"), "") << "not in the release mode";

    rig.GetEngine().GetTracer().SetMode(Tracer::kModeVerbose);
    PhysicsSceneRig::BoxSpec named = Crate({200.0f, 0.0f});
    named.name = "Barrel";
    // The line is already in the file when AddBox returns: this test never calls Join.
    GameObject* barrel = rig.AddBox(named);
    char expected[128];
    std::snprintf(expected, sizeof(expected), "--> %p : %p : Barrel",
                  static_cast<const void*>(&PhysicsSceneRig::Box(*barrel)), static_cast<const void*>(barrel));
    const std::string trace = ScopedTempFolder::ReadFile(temp.Path() + "/trace.txt");
    EXPECT_NE(trace.find(expected), std::string::npos) << trace;
    // The crates added in the quieter modes must not turn up once the verbose mode is on, which is
    // why the traced box has a name of its own.
    EXPECT_EQ(trace.find("Crate"), std::string::npos) << trace;
}

TEST(PhysicsTools, SimulatedCirclesAskTheInstalledDrawerForTheirOutline)
{
    PhysicsSceneRig rig;
    struct Drawn
    {
        glm::vec3 centre;
        float radius;
        glm::vec4 colour;
    };
    std::vector<Drawn> drawn;
    rig.AddCircle("Ball", {100.0f, 300.0f}, 12.0f, kPhysNonRotating);
    rig.AddCircle("Post", {-400.0f, 0.0f}, 30.0f, kPhysStatic);
    rig.Join();
    rig.Step();  // without a drawer nothing is asked for, and nothing fails
    rig.World().SetDebugCircleDrawer([&drawn](const glm::vec3& centre, float radius, const glm::vec4& colour)
                                     { drawn.push_back({centre, radius, colour}); });
    // Read before the step because the ball is falling: the outline is asked for where the step
    // finds the circle, not where it leaves it.
    const glm::vec3 at = PhysicsSceneRig::Transform(*rig.Objects()[0]).GetTranslation();
    rig.Step();
    ASSERT_EQ(drawn.size(), 1u) << "only the simulated circle, once per step";
    EXPECT_EQ(drawn[0].centre, glm::vec3(at.x, at.y, 1.0f));
    EXPECT_EQ(drawn[0].radius, 12.0f);
    EXPECT_EQ(drawn[0].colour, glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
    // Passing nullptr removes the drawer, so the next step leaves the count at 1.
    rig.World().SetDebugCircleDrawer(nullptr);
    rig.Step();
    EXPECT_EQ(drawn.size(), 1u);
}

TEST(PhysicsTools, TheImpulseHelpersChangeVelocitiesAsStated)
{
    RigidBody body;
    body.SetInverseMass(0.5f);
    body.SetInverseInertia(0.25f);
    body.SetVelocityXY(1.0f, 2.0f);
    // The linear part is the impulse times the inverse mass: (1, 2) + 0.5 * (4, -2) = (3, 1).
    body.ApplyImpulse({4.0f, -2.0f}, {3.0f, 1.0f});
    EXPECT_EQ(body.GetVelocity(), glm::vec2(3.0f, 1.0f));
    // r.x * P.y - r.y * P.x = 3 * -2 - 1 * 4 = -10, times 0.25.
    EXPECT_FLOAT_EQ(body.GetAngularVelocity(), -2.5f);

    // The change is added as it is, without the inverse mass: (3, 1) + (-3, 0.5) = (0, 1.5).
    body.AddVelocity({-3.0f, 0.5f});
    EXPECT_EQ(body.GetVelocity(), glm::vec2(0.0f, 1.5f));

    // Force and torque are only stored until a step uses them, so clearing them here discards them
    // before they can affect the velocity.
    body.AddForce({10.0f, 20.0f});
    body.SetTorque(7.0f);
    body.ClearAccumulators();
    EXPECT_EQ(body.GetForce(), glm::vec3(0.0f));
    EXPECT_EQ(body.GetTorque(), 0.0f);
    EXPECT_EQ(body.GetVelocity(), glm::vec2(0.0f, 1.5f)) << "the velocity stays";

    RigidBody immovable;
    immovable.SetInfiniteMass();
    immovable.ApplyImpulse({100.0f, 100.0f}, {5.0f, 5.0f});
    EXPECT_EQ(immovable.GetVelocity(), glm::vec2(0.0f));
    EXPECT_EQ(immovable.GetAngularVelocity(), 0.0f);
}

TEST(PhysicsTools, ARayBetweenTwoPointsCastsAlongTheirDifference)
{
    PhysicsSceneRig rig;
    PhysicsSceneRig::BoxSpec near;
    near.name = "Near";
    near.position = {200.0f, 0.0f};
    GameObject* nearBox = rig.AddBox(near);
    PhysicsSceneRig::BoxSpec far = near;
    far.name = "Far";
    far.position = {400.0f, 0.0f};
    GameObject* farBox = rig.AddBox(far);
    // This box lies on the ray's line but on the far side of its origin, around x = -300. The
    // single step drops it by less than one unit, so it still spans y = 0 and only the ray's
    // direction can exclude it.
    GameObject* behind = rig.AddBox(Crate({-300.0f, 0.0f}));
    // AddBox leaves a collider waiting; Join brings it into the world, so it has to come before
    // the rays are cast.
    rig.Join();
    rig.Step();

    const Ray ray(glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(500.0f, 0.0f, 1.0f), 0, false);
    EXPECT_FLOAT_EQ(ray.GetLength(), 500.0f);
    EXPECT_EQ(ray.GetDirection(), glm::vec3(1.0f, 0.0f, 0.0f));
    ASSERT_EQ(ray.GetHitObjects().size(), 2u);
    EXPECT_EQ(ray.GetHitObject(0), nearBox);
    EXPECT_EQ(ray.GetHitObject(1), farBox);
    // An index past the last hit gives null.
    EXPECT_EQ(ray.GetHitObject(2), nullptr);
    const std::vector<glm::vec3>* points = ray.GetPointsOf(nearBox);
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->size(), 2u);
    // The points are where the ray enters and leaves the box, in that order: 200 - 32 = 168 and
    // 200 + 32 = 232.
    EXPECT_NEAR((*points)[0].x, 168.0f, 1e-3f);
    EXPECT_NEAR((*points)[1].x, 232.0f, 1e-3f);
    // An object the ray missed has no point list, so callers must check for null before using the
    // result.
    EXPECT_EQ(ray.GetPointsOf(behind), nullptr);

    // Coming from x = 500, the ray meets the right face of Far at 432 before that of Near at 232,
    // so the nearest hit depends on the start point and not on the order in which the boxes were
    // added.
    const Ray backwards(glm::vec3(500.0f, 0.0f, 1.0f), glm::vec3(0.0f, 0.0f, 1.0f), 0, true);
    EXPECT_EQ(backwards.GetDirection(), glm::vec3(-1.0f, 0.0f, 0.0f));
    ASSERT_EQ(backwards.GetHitObjects().size(), 1u);
    EXPECT_EQ(backwards.GetHitObject(0), farBox) << "first-only keeps the nearest";

    // Far covers x from 368 to 432 and y from -32 to 32, so the point (410, 5) lies inside it. A
    // ray of zero length still reports that box.
    const Ray still(glm::vec3(410.0f, 5.0f, 1.0f), glm::vec3(410.0f, 5.0f, 1.0f), 0, false);
    EXPECT_EQ(still.GetLength(), 0.0f);
    ASSERT_EQ(still.GetHitObjects().size(), 1u) << "two equal points ask which collider holds the point";
    EXPECT_EQ(still.GetHitObject(0), farBox);
}
}  // namespace
