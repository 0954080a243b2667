/*
 * Checks colliders through their public calls, from bare objects up to a full physics scene. The
 * callback, filter, corner-bit, clone and save tests use colliders standing alone, with no owning
 * object or engine. The mass tests add an object, because its transform places the shape, and pass
 * in a body that receives the result. The remaining tests build a PhysicsSceneRig first, since
 * they initialise objects, fit boxes to skeleton vertices or step queued actions. Expected values
 * are worked out by hand, so a change to a formula or a default shows up here as a changed number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/ActionSystem.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Engine/Objects/TransformComponent.h"
#include "Physics/BoxCollider.h"
#include "Physics/CircleCollider.h"
#include "Physics/RigidBody.h"
#include "Scenes/PhysicsSceneRig.h"

namespace
{
// Callbacks are keyed by the registering component; any component serves as a key here.
using Listener = RigidBody;

// An object with a transform and a box that is never initialised: the shape math needs no world.
struct LooseBox
{
    // The one size serves both as the object's scale and as the box's width and height, so a
    // caller describes the box once. The raw box pointer refers to a component handed to the
    // object and is not deleted here.
    explicit LooseBox(const glm::vec2& position, const glm::vec2& size, float rotation = 0.0f)
        : object("Loose", 2, Transformation(position, rotation, size))
    {
        box = object.AddComponent(new BoxCollider());
        box->SetWidth(size.x);
        box->SetHeight(size.y);
    }
    GameObject object;
    BoxCollider* box;
};

TEST(Collider, CallbacksRunInRegistrationOrderAndAllMustAgree)
{
    BoxCollider collider;
    CollisionData data;
    // The result is a logical "and" over the callbacks, so an empty list gives true and a collider
    // without listeners does not veto a collision.
    EXPECT_TRUE(collider.RunCollisionCallbacks(data)) << "no callbacks agree";

    Listener first;
    Listener second;
    Listener third;
    std::vector<std::string> calls;
    collider.AddCollisionCallback(&first,
                                  [&](CollisionData&)
                                  {
                                      calls.push_back("first");
                                      return true;
                                  });
    // This reuses a key that is already registered. The earlier callback stays and this one is
    // dropped: "first again" never shows up in the calls, and the count below is 3 rather than 4.
    collider.AddCollisionCallback(&first,
                                  [&](CollisionData&)
                                  {
                                      calls.push_back("first again");
                                      return false;
                                  });
    collider.AddCollisionCallback(&second,
                                  [&](CollisionData&)
                                  {
                                      calls.push_back("second");
                                      return false;
                                  });
    collider.AddCollisionCallback(&third,
                                  [&](CollisionData&)
                                  {
                                      calls.push_back("third");
                                      return true;
                                  });
    EXPECT_EQ(collider.GetCallbackCount(), 3u);

    // The second callback returns false, yet the third must still run. Stopping at the first
    // refusal would give the same result but would hide the collision from later listeners, which
    // is why the call list is compared too.
    EXPECT_FALSE(collider.RunCollisionCallbacks(data));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));

    collider.RemoveCollisionCallback(&second);
    // Removing a key that is no longer registered must do nothing, so a listener may unregister
    // twice. The other two callbacks keep their order.
    collider.RemoveCollisionCallback(&second);
    calls.clear();
    EXPECT_TRUE(collider.RunCollisionCallbacks(data));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST(Collider, CallbacksMayRemoveCallbacksWhileTheyRun)
{
    BoxCollider collider;
    Listener first;
    Listener second;
    int secondCalls = 0;
    // The running callback removes itself, then reads its captures again to remove the next one.
    // Its callable must therefore outlive its own removal, and the loop in RunCollisionCallbacks
    // must cope with the list changing under it. The removed second callback must not run even in
    // the pass already under way, so its counter stays 0.
    collider.AddCollisionCallback(&first,
                                  [&](CollisionData&)
                                  {
                                      collider.RemoveCollisionCallback(&first);
                                      collider.RemoveCollisionCallback(&second);
                                      return true;
                                  });
    collider.AddCollisionCallback(&second,
                                  [&](CollisionData&)
                                  {
                                      ++secondCalls;
                                      return true;
                                  });
    CollisionData data;
    EXPECT_TRUE(collider.RunCollisionCallbacks(data));
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(collider.GetCallbackCount(), 0u);
}

TEST(Collider, AnEmptyCallbackRaisesBadFunctionCall)
{
    BoxCollider collider;
    Listener listener;
    // An empty callback is accepted at registration; the exception comes only when the callbacks
    // are run.
    collider.AddCollisionCallback(&listener, CollisionCallback());
    CollisionData data;
    EXPECT_THROW(collider.RunCollisionCallbacks(data), std::bad_function_call);
}

TEST(Collider, GroupsAndMasksDecideWhoTouches)
{
    struct Case
    {
        // A pair is ignored as soon as one side's mask covers the whole group of the other, so one
        // mask is enough. With group 3, a mask of 1 gives 3 & 1 = 1, which is not 3, and the pair
        // touches; a mask of 3 gives 3 and the pair is ignored.
        std::uint32_t groupA, maskA, groupB, maskB;
        bool touch;
    };
    const Case cases[] = {
        {1, 0, 1, 0, true},             // defaults
        {4, 4, 4, 4, false},            // enemies ignore each other
        {4, 4, 2, 0, true},             // but not the player
        {2, 0xFFFFFFFFu, 8, 0, false},  // no-clip ignores everything
        {2, 2, 8, 0, true},             // a group in its own mask still meets other groups
        {3, 0, 1, 1, true},             // a mask must hold every bit of the other's group
        {3, 0, 1, 3, false},
    };
    for (const Case& c : cases)
    {
        BoxCollider a;
        BoxCollider b;
        a.SetCollisionGroup(c.groupA);
        a.SetIgnoreMask(c.maskA);
        b.SetCollisionGroup(c.groupB);
        b.SetIgnoreMask(c.maskB);
        EXPECT_EQ(Collider::CanTouch(a, b), c.touch)
            << c.groupA << "/" << c.maskA << " vs " << c.groupB << "/" << c.maskB;
        // The answer may not depend on argument order, though most rows set the two sides
        // differently.
        EXPECT_EQ(Collider::CanTouch(b, a), c.touch);
    }
}

TEST(Collider, DroppingOneSourceKeepsTheBitsOfTheOthers)
{
    BoxCollider player;
    BoxCollider ground;
    BoxCollider ghost;
    player.AddCornerBits(&ground, Collider::kGroundedBits);
    // Bits are kept per source and read as their union. Both sources report the grounded bits, so
    // dropping the ghost may take away only the top left corner; a single shared bit field would
    // lose the ground as well.
    player.AddCornerBits(&ghost, Collider::kGroundedBits | Collider::kCornerTopLeft);
    EXPECT_EQ(player.GetCornerBits(), Collider::kGroundedBits | Collider::kCornerTopLeft);

    player.DropCornerBitsFrom(&ghost);
    EXPECT_TRUE(player.IsGrounded());
    EXPECT_EQ(player.GetCornerBits(), Collider::kGroundedBits);
    player.DropCornerBitsFrom(&ground);
    EXPECT_EQ(player.GetCornerBits(), 0u);

    player.AddCornerBits(&ground, Collider::kTouchingRightBits);
    EXPECT_TRUE(player.IsTouchingRight());
    // Clears the bits without naming their source, unlike the drops above.
    player.ClearCornerBits();
    EXPECT_FALSE(player.IsTouchingRight());
}

TEST(Collider, BoxCloneKeepsItsShapeSettingsButNothingLive)
{
    BoxCollider box;
    box.SetCollisionGroup(8);
    box.SetIgnoreMask(2);
    box.SetOffset({3.0f, -9.0f});
    box.SetWidth(40.0f);
    box.SetHeight(20.0f);
    // Gives the original a corner bit and, below, a callback, so that the zero counts expected of
    // the clone prove these were left behind rather than never set.
    box.AddCornerBits(&box, Collider::kGroundedBits);
    Listener listener;
    box.AddCollisionCallback(&listener, [](CollisionData&) { return false; });

    // Clone hands a new object to the caller, who must delete it; the cast goes back to the
    // concrete type known here.
    std::unique_ptr<BoxCollider> clone(static_cast<BoxCollider*>(box.Clone()));
    EXPECT_EQ(clone->GetCollisionGroup(), 8u);
    EXPECT_EQ(clone->GetIgnoreMask(), 2u);
    EXPECT_EQ(clone->GetOffset(), glm::vec2(3.0f, -9.0f));
    EXPECT_EQ(clone->GetWidth(), 40.0f);
    EXPECT_EQ(clone->GetHeight(), 20.0f);
    // The clone has its four vertices, all zero, because no world shape has been computed for it.
    // It also has no body and no list slot, so it must be initialised like a new collider before
    // it takes part in a scene.
    EXPECT_EQ(clone->GetWorldVertices(), std::vector<glm::vec3>(4, glm::vec3(0.0f)));
    EXPECT_EQ(clone->GetCornerBits(), 0u);
    EXPECT_EQ(clone->GetCallbackCount(), 0u);
    EXPECT_EQ(clone->GetBody(), nullptr);
    EXPECT_EQ(clone->GetAABB().GetListSlot(), AABB::kNotListed);
}

TEST(Collider, CircleCloneStartsWithDefaultGroupUntilLoaded)
{
    CircleCollider circle;
    circle.SetCollisionGroup(4);
    circle.SetIgnoreMask(4);
    circle.SetRadius(12.0f);
    std::unique_ptr<CircleCollider> clone(static_cast<CircleCollider*>(circle.Clone()));
    // Unlike the box, a cloned circle falls back to group 1 and mask 0 and carries over just its
    // radius. Code that clones circles has to set the group again or load it.
    EXPECT_EQ(clone->GetCollisionGroup(), 1u);
    EXPECT_EQ(clone->GetIgnoreMask(), 0u);
    EXPECT_EQ(clone->GetRadius(), 12.0f);
}

TEST(Collider, BoxSavesScaleAndGroupAndLoadsThemBack)
{
    BoxCollider box;
    box.SetWidth(96.0f);
    box.SetHeight(32.0f);
    box.SetCollisionGroup(8);
    DataNode node;
    box.Save(node);
    EXPECT_EQ(node.GetName(), "BoxCollider");
    // The box node has no ComponentName attribute, while the circle test below requires one, so
    // the two saved forms are not interchangeable.
    EXPECT_EQ(node.FindAttribute("ComponentName"), nullptr);

    BoxCollider loaded;
    loaded.Load(node);
    EXPECT_EQ(loaded.GetWidth(), 96.0f);
    EXPECT_EQ(loaded.GetHeight(), 32.0f);
    EXPECT_EQ(loaded.GetCollisionGroup(), 8u);

    BoxCollider withoutScale;
    // A node that holds a group but no scale must still load, leaving a box of 1 by 1.
    DataNode groupOnly("BoxCollider");
    groupOnly.AddUnsigned("CollisionGroup", 2);
    withoutScale.Load(groupOnly);
    EXPECT_EQ(withoutScale.GetWidth(), 1.0f);
    EXPECT_EQ(withoutScale.GetHeight(), 1.0f);
    EXPECT_EQ(withoutScale.GetCollisionGroup(), 2u);
}

TEST(Collider, CircleLoadsRadiusAndGroupByPosition)
{
    CircleCollider circle;
    circle.SetRadius(7.5f);
    circle.SetCollisionGroup(32);
    DataNode node;
    circle.Save(node);
    EXPECT_EQ(node.GetName(), "CircleCollider");
    ASSERT_NE(node.FindAttribute("ComponentName"), nullptr);

    CircleCollider loaded;
    loaded.Load(node);
    EXPECT_EQ(loaded.GetRadius(), 7.5f);
    EXPECT_EQ(loaded.GetCollisionGroup(), 32u);

    DataNode bad("CircleCollider");
    // Text that is no number and a number too large for a float fail differently: "wide" raises
    // invalid_argument, while 1e99 lies beyond the float limit of about 3.4e38 and raises
    // out_of_range.
    bad.AddLeaf(DataNode("Radius", "wide"));
    EXPECT_THROW(loaded.Load(bad), std::invalid_argument);
    DataNode huge("CircleCollider");
    huge.AddLeaf(DataNode("Radius", "1e99"));
    EXPECT_THROW(loaded.Load(huge), std::out_of_range);
}

TEST(Collider, BoxMassIsTheSquaredAreaWhereverTheBoxStands)
{
    LooseBox here({0.0f, 0.0f}, {8.0f, 4.0f});
    LooseBox farAway({12345.0f, -6789.0f}, {8.0f, 4.0f});
    LooseBox turned({12345.0f, -6789.0f}, {8.0f, 4.0f}, 0.7f);
    RigidBody a;
    RigidBody b;
    RigidBody c;
    // The type must be set before ComputeMass, which reads it: static and infinite mass bodies get
    // a fixed result instead of one from the area.
    for (RigidBody* body : {&a, &b, &c}) body->SetPhysType(kPhysRotating);
    here.box->ComputeMass(a);
    farAway.box->ComputeMass(b);
    turned.box->ComputeMass(c);

    // The area is 8 * 4 = 32 and its square 1024, so the inverse is 1/1024. The moment is 4096 *
    // 256 / 24, about 43690.67.
    EXPECT_FLOAT_EQ(a.GetMass(), 8.0f * 8.0f * 4.0f * 4.0f);
    EXPECT_FLOAT_EQ(a.GetInverseMass(), 1.0f / 1024.0f);
    // The moment about the centre, (w^4 h^4) / 24 for an upright box, not about the origin.
    EXPECT_FLOAT_EQ(a.GetInertia(), 4096.0f * 256.0f / 24.0f);
    // Near 12345 neighbouring floats lie about 0.001 apart, so the distant boxes are compared with
    // a tolerance. For the turned box the upright formula is no reference, and its moment need
    // only be positive.
    EXPECT_NEAR(b.GetMass(), a.GetMass(), 1e-2f);
    EXPECT_NEAR(b.GetInertia(), a.GetInertia(), a.GetInertia() * 1e-4f);
    EXPECT_GT(c.GetInertia(), 0.0f);
    EXPECT_NEAR(c.GetMass(), a.GetMass(), a.GetMass() * 1e-3f) << "turning keeps the area";
}

TEST(Collider, StaticAndInfiniteMassBoxesCannotBeMoved)
{
    LooseBox loose({0.0f, 0.0f}, {8.0f, 4.0f});
    for (int kind : {kPhysStatic, kPhysInfiniteMass})
    {
        RigidBody body;
        body.SetPhysType(kind);
        loose.box->ComputeMass(body);
        // The mass is the largest float, but the inverse is exactly 0 and not a tiny quotient, so
        // anything multiplied by it vanishes.
        EXPECT_EQ(body.GetMass(), std::numeric_limits<float>::max());
        EXPECT_EQ(body.GetInverseMass(), 0.0f);
        EXPECT_EQ(body.GetInverseInertia(), 0.0f);
    }
}

TEST(Collider, InitialisingGivesAnObjectWithoutBodyAStaticOne)
{
    PhysicsSceneRig rig;
    // The spec asks for no body, so the one found afterwards was added during initialisation,
    // already linked back to this box.
    GameObject* tile = rig.AddBox({});
    ASSERT_TRUE(tile->HasComponent<RigidBody>());
    RigidBody& body = PhysicsSceneRig::Body(*tile);
    EXPECT_EQ(body.GetPhysType(), kPhysStatic);
    EXPECT_EQ(body.GetCollider(), &PhysicsSceneRig::Box(*tile));
    EXPECT_EQ(body.GetInverseMass(), 0.0f);
    EXPECT_EQ(body.GetLifeState(), kLifeInitialized);
    EXPECT_NE(body.GetSequence(), 0u);
}

// One fit and its outcome. fitted is the expected return value; where it is false, width, height
// and offset repeat the starting values, since a refused fit must change nothing.
struct FitCase
{
    std::string name;
    std::string objectName;
    std::vector<glm::vec2> vertices;  // relative to the object at (100, 200)
    bool fitHeight;
    bool fitted;
    float width, height;
    glm::vec2 offset;
};

TEST(Collider, FitToSkeletonSpansTheSkeletonAndTheObjectsPosition)
{
    const glm::vec2 position(100.0f, 200.0f);
    // In "above", y runs from 20 to 60 and is stretched to the object's own 0, giving height 60
    // and centre 30. "denseHead" runs from -50 to 46: height 96, centre -2. "widthOnly" spans -10
    // to 30, so width 40 and centre 10, and keeps height 50 and y offset 7. The ghost's centre of
    // 0 is lowered by 9. A span of zero in either direction refuses the fit.
    const FitCase cases[] = {
        // A skeleton wholly above its object still reaches down to the object's position.
        {"above", "Thing", {{-10, 20}, {10, 60}}, true, true, 20, 60, {0, 30}},
        // Many vertices near the head do not pull the box up off the feet: it spans the extents.
        {"denseHead", "Thing", {{-10, -50}, {10, 40}, {-5, 42}, {5, 44}, {0, 46}}, true, true, 20, 96, {0, -2}},
        {"widthOnly", "Thing", {{-10, 20}, {30, 60}}, false, true, 40, 50, {10, 7}},
        {"ghostSitsLower", "Ghost", {{-10, -20}, {10, 20}}, true, true, 20, 40, {0, -9}},
        {"empty", "Thing", {}, true, false, 30, 50, {0, 7}},
        {"noWidth", "Thing", {{0, 20}, {0, 60}}, true, false, 30, 50, {0, 7}},
        {"noHeight", "Thing", {{-10, 0}, {10, 0}}, true, false, 30, 50, {0, 7}},
    };
    PhysicsSceneRig rig;
    for (const FitCase& c : cases)
    {
        GameObject object(c.objectName, 2, Transformation(position, 0.0f, glm::vec2(64.0f)));
        auto* box = object.AddComponent(new BoxCollider());
        box->SetWidth(30.0f);
        box->SetHeight(50.0f);
        box->SetOffset({0.0f, 7.0f});
        std::vector<glm::vec2> world;
        // FitToSkeleton takes world positions, while the table is relative to the object.
        for (const glm::vec2& vertex : c.vertices) world.push_back(vertex + position);

        EXPECT_EQ(box->FitToSkeleton(world, c.fitHeight), c.fitted) << c.name;
        EXPECT_FLOAT_EQ(box->GetWidth(), c.width) << c.name;
        EXPECT_FLOAT_EQ(box->GetHeight(), c.height) << c.name;
        EXPECT_FLOAT_EQ(box->GetOffset().x, c.offset.x) << c.name;
        EXPECT_FLOAT_EQ(box->GetOffset().y, c.offset.y) << c.name;
    }
}

TEST(Collider, FitToSkeletonLowersThePlayersBox)
{
    PhysicsSceneRig rig;
    // The archetype has to be in the table before Apply looks it up by name. The object is called
    // "Hero", so the lowering must come from the applied archetype and not from the object's name.
    rig.GetEngine().GetArchetypeTable()["Player"] = ArchetypeEntry();
    GameObject player("Hero", 2, Transformation(glm::vec2(0.0f), 0.0f, glm::vec2(64.0f)));
    player.GetArchetypeBinding().Apply("Player", &player);
    auto* box = player.AddComponent(new BoxCollider());
    ASSERT_TRUE(box->FitToSkeleton({{-10, -20}, {10, 40}}, true));
    // The vertices span -20 to 40, so the centre is 10, and the player's box sits 9 lower at 1.
    EXPECT_FLOAT_EQ(box->GetOffset().y, 10.0f - 9.0f);
}
TEST(Collider, ASkeletonFitWithoutVerticesKeepsTheBox)
{
    PhysicsSceneRig rig;
    PhysicsSceneRig::BoxSpec spec;
    spec.size = {40.0f, 20.0f};
    GameObject* thing = rig.AddBox(spec);
    // The rig's objects have no manager, so the animation stays uninitialised: no skeleton.
    thing->AddComponent(new C_SpineAnimation());
    BoxCollider& box = PhysicsSceneRig::Box(*thing);
    box.RebuildShape();
    ActionSystem& actions = rig.GetEngine().GetActionSystem();
    // Stops the test if nothing was queued, as an unchanged box would then prove nothing about the
    // fit.
    ASSERT_EQ(actions.GetActionCount(), 1u) << "the fit waits for the skeleton";
    // The queued fit must have run and left the queue within this many updates; the size and
    // offset are checked afterwards so that they show its effect.
    for (int frame = 0; frame < BoxCollider::kSkeletonFitDelayFrames; ++frame)
        actions.Update(1.0f / 60.0f);
    EXPECT_EQ(actions.GetActionCount(), 0u);
    EXPECT_EQ(box.GetWidth(), 40.0f);
    EXPECT_EQ(box.GetHeight(), 20.0f);
    EXPECT_EQ(box.GetOffset(), glm::vec2(0.0f));
}
}  // namespace
