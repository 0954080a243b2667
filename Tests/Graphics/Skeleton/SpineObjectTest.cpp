// A loaded skeleton as the game uses it: which animation it starts with, how its track time is
// kept, the vertices it hands to colliders and to the renderer, and the errors for bad assets.
// The fixture skeletons live in Tests/Graphics/Skeleton/Fixtures/Data/Spine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Graphics/Skeleton/Runtime/ClipPlayer.h"
#include "Graphics/Skeleton/Runtime/SkeletonPose.h"
#include "Graphics/Skeleton/SpineObject.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/Skeleton/SkeletonDraw.h"
#include "SkeletonFixtureFolder.h"

namespace
{
// Wide enough for the rounding of sines and matrix products, and far below the differences the
// tests look for.
constexpr float kTolerance = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Gives the bone's own rotation in degrees, relative to its parent, as the last applied pose left
// it. The skeleton must have a bone "arm": the result of FindBone is used as an index unchecked,
// and it is -1 for an unknown name.
float ArmRotation(SpineObject& spine)
{
    rig::SkeletonPose& pose = spine.GetSkeleton();
    return pose.GetBones()[pose.GetModel().FindBone("arm")].rotation;
}

// GoogleTest builds a new fixture object for each test, so the working folder is switched before
// the body runs and restored after the body's own objects are gone. The skeletons are found by
// relative path and need this.
class SpineObjectTest : public ::testing::Test
{
protected:
    SkeletonFixtureFolder m_folder;
};

TEST_F(SpineObjectTest, StartsWithTheFirstAnimationLoopingAtTheGivenTime)
{
    SpineObject spine("arm", 4, nullptr, 0.5f);
    // The names come in file order; sorted, "reach" would be first. The order matters because the
    // first one is what starts playing.
    EXPECT_EQ(spine.GetAnimationNames(), (std::vector<std::string>{"wave", "reach"}));
    const rig::PlayEntry* entry = spine.GetAnimationState().GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->clip->GetName(), "wave");
    EXPECT_TRUE(entry->loop);
    EXPECT_FLOAT_EQ(entry->trackTime, 0.5f);
    // The arm goes from 0 to 90 degrees during the 1 s of "wave", so 0.5 s gives 45.
    EXPECT_NEAR(ArmRotation(spine), 45.0f, 1e-3f) << "posed at its start time before any update";
    EXPECT_EQ(spine.GetLayer(), 4);
    EXPECT_FALSE(spine.IsActive());
    EXPECT_FLOAT_EQ(spine.GetTimeScale(), 1.0f);
}

TEST_F(SpineObjectTest, TrackTimeIsTheOneFromBeforeTheLatestUpdate)
{
    SpineObject spine("arm", 9, nullptr, 0.0f);
    // An update first stores the current track time and then advances it: 0 is stored here while
    // the pose is already at 0.5 s.
    spine.Update(0.5f);
    EXPECT_FLOAT_EQ(spine.GetTrackTime(), 0.0f);
    EXPECT_NEAR(ArmRotation(spine), 45.0f, 1e-3f);
    // Stores 0.5 and moves the live time to -0.25, which wraps to 0.75 s in the loop: 0.75 * 90 =
    // 67.5 degrees.
    spine.Update(-0.75f);
    EXPECT_FLOAT_EQ(spine.GetTrackTime(), 0.5f);
    EXPECT_NEAR(ArmRotation(spine), 67.5f, 1e-3f) << "-0.25 s of a 1 s loop is 0.75 s";

    spine.SetTrackTime(0.1f);
    EXPECT_FLOAT_EQ(spine.GetTrackTime(), 0.5f) << "setting the live time leaves the stored one";
    // A step of zero still copies the live time into the stored one.
    spine.Update(0.0f);
    EXPECT_FLOAT_EQ(spine.GetTrackTime(), 0.1f);

    // With the track emptied the stored time stays where it was.
    spine.GetAnimationState().ClearTrack(0);
    // No entry is left to read a time from, so neither these updates nor the SetTrackTime between
    // them may change the stored 0.1.
    spine.Update(0.3f);
    spine.SetTrackTime(0.9f);
    spine.Update(0.3f);
    EXPECT_FLOAT_EQ(spine.GetTrackTime(), 0.1f);
}

TEST_F(SpineObjectTest, UnknownAnimationNamesLeaveTheTrackPlaying)
{
    SpineObject spine("arm", 9, nullptr, 0.0f);
    EXPECT_EQ(spine.SetAnimation("no such animation", false, 0), nullptr);
    EXPECT_EQ(spine.GetAnimationState().GetCurrent(0)->clip->GetName(), "wave");
    const rig::PlayEntry* reach = spine.SetAnimation("reach", false, 0);
    ASSERT_TRUE(reach);
    EXPECT_FALSE(reach->loop);
    // SetAnimation alone does not move the bones; the new clip shows in the pose after an update.
    spine.Update(0.1f);
    EXPECT_NEAR(ArmRotation(spine), 180.0f, 1e-3f);
}

TEST_F(SpineObjectTest, ASkeletonWithoutAnimationsHoldsItsSetupPose)
{
    SpineObject spine("bare", 9, nullptr, 0.25f);
    EXPECT_TRUE(spine.GetAnimationNames().empty());
    EXPECT_EQ(spine.GetAnimationState().GetCurrent(0), nullptr);
    spine.Update(1.0f);
    // With no entry on the track the stored time stays at the start time given to the constructor.
    EXPECT_FLOAT_EQ(spine.GetTrackTime(), 0.25f);
}

TEST_F(SpineObjectTest, VerticesAreScaledAndOffsetAndMeshPointsReachTheWorldOnce)
{
    Transformation transform({10.0f, 20.0f}, 0.0f, {2.0f, 3.0f});
    SpineObject spine("arm", 9, &transform, 0.0f);
    std::vector<glm::vec3> world;
    std::vector<glm::vec3> local;
    // The returned reference is the caller's own list, not a copy.
    EXPECT_EQ(&spine.GetWorldVertices(local, &world), &local);

    // Six corners of the box's two triangles, then one vertex per triangle index of the mesh;
    // the outline adds nothing. Skeleton units * 0.006, then 1.7 down.
    ASSERT_EQ(local.size(), 12u);
    // The corner lies at (-50, -25) in skeleton units: -50 * 0.006 = -0.3 and -25 * 0.006 - 1.7 =
    // -1.85.
    ExpectNear(local[0], {-0.3f, -1.85f, 1.0f}, "box corner 0");
    ExpectNear(local[2], {0.3f, -1.55f, 1.0f}, "box corner 2");
    ExpectNear(local[5], {-0.3f, -1.85f, 1.0f}, "box corner 0 again");
    // Point 0 is at (100, 0) and point 2 at (110, 10): 110 * 0.006 = 0.66 and 10 * 0.006 - 1.7 =
    // -1.64.
    ExpectNear(local[6], {0.6f, -1.7f, 1.0f}, "mesh point 0");
    ExpectNear(local[8], {0.66f, -1.64f, 1.0f}, "mesh point 2");

    // The four mesh points once each, through the owner's model matrix (scale 2 by 3, then the
    // translation).
    ASSERT_EQ(world.size(), 4u);
    // From the local (0.6, -1.7): 0.6 * 2 + 10 = 11.2 and -1.7 * 3 + 20 = 14.9. The skeleton's
    // scale and offset come before the owner's matrix, so the 1.7 is stretched too.
    ExpectNear(world[0], {11.2f, 14.9f, 1.0f}, "world point 0");
    ExpectNear(world[1], {11.32f, 14.9f, 1.0f}, "world point 1");
    ExpectNear(world[2], {11.32f, 15.08f, 1.0f}, "world point 2");
    ExpectNear(world[3], {11.2f, 15.08f, 1.0f}, "world point 3");

    // Posed: the arm turned a half carries the mesh round its joint to the left of it.
    spine.SetAnimation("reach", false, 0);
    spine.Update(0.1f);
    // Emptied by the test so that index 1 below is the newly posed point, whatever the call does
    // with older content.
    world.clear();
    spine.GetWorldVertices(local, &world);
    ASSERT_EQ(local.size(), 12u) << "the local list starts again on every call";
    // The joint is at x 100, so the half turn takes point 1 from 110 to 90, and its height stays
    // the same.
    ExpectNear(world[1], {2.0f * 90.0f * 0.006f + 10.0f, 3.0f * -1.7f + 20.0f, 1.0f}, "turned point 1");
}

TEST_F(SpineObjectTest, TheWallCrawlerIsDrawnAtAThirdOfTheScaleWithoutTheOffset)
{
    struct Case
    {
        const char* name;
        glm::vec2 scale;
        glm::vec2 offset;
        glm::vec3 corner;
    };
    // Both skeletons have their first corner at (-50, -25), so the difference comes from scale and
    // offset alone: -50 * 0.002 = -0.1 and -25 * 0.002 = -0.05.
    const Case cases[] = {
        {"arm", {0.006f, 0.006f}, {0.0f, -1.7f}, {-0.3f, -1.85f, 1.0f}},
        {"crawlker", {0.002f, 0.002f}, {0.0f, 0.0f}, {-0.1f, -0.05f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        SpineObject spine(c.name, 9, nullptr, 0.0f);
        EXPECT_EQ(spine.GetScale(), c.scale) << c.name;
        EXPECT_EQ(spine.GetOffset(), c.offset) << c.name;
        std::vector<glm::vec3> local;
        // The world list is optional; null asks for the local vertices only.
        spine.GetWorldVertices(local, nullptr);
        // Unlike [], at() throws on an empty list, which fails the test instead of reading past
        // the end.
        ExpectNear(local.at(0), c.corner, c.name);
    }
}

TEST_F(SpineObjectTest, OnlyRegionAttachmentsGiveAnEmptyWorldList)
{
    SpineObject spine("boxes", 9, nullptr, 0.0f);
    std::vector<glm::vec3> local;
    std::vector<glm::vec3> world;
    spine.GetWorldVertices(local, &world);
    // One box gives two triangles of three corners. Boxes count only here, because the world list
    // takes mesh points alone.
    EXPECT_EQ(local.size(), 6u);
    EXPECT_TRUE(world.empty());
}

TEST_F(SpineObjectTest, SlotDrawsCarryColourBlendAndTextureCoordinates)
{
    SpineObject spine("arm", 9, nullptr, 0.0f);
    // Halves the alpha of the whole skeleton, to show that it is multiplied with the slot's own.
    spine.GetSkeleton().color[3] = 0.5f;
    std::vector<SkeletonSlotDraw> draws(5);  // stale records are dropped
    spine.CollectSlotDraws(draws);
    ASSERT_EQ(draws.size(), 2u) << "the outline draws nothing";

    const SkeletonSlotDraw& box = draws[0];
    EXPECT_EQ(box.blendMode, kBlendAdditive);
    ASSERT_EQ(box.vertices.size(), 6u);
    const SkeletonVertex& corner = box.vertices[0];
    EXPECT_NEAR(corner.x, -0.3f, kTolerance);
    EXPECT_NEAR(corner.y, -1.85f, kTolerance);
    // Skeleton colour times slot colour (ff000080).
    EXPECT_FLOAT_EQ(corner.r, 1.0f);
    EXPECT_FLOAT_EQ(corner.g, 0.0f);
    // The slot's alpha 80 is 128 / 255, and half of it is about 0.251.
    EXPECT_NEAR(corner.a, 0.5f * 128.0f / 255.0f, 1e-6f);
    // The bottom left corner shows the bottom left of the region (the top left quarter of the page).
    EXPECT_FLOAT_EQ(corner.u, 0.0f);
    EXPECT_FLOAT_EQ(corner.v, 0.5f);
    // Corner 2 is the top right one. The region spans 0 to 0.5 both ways and v grows downwards, so
    // the top has v 0.
    EXPECT_FLOAT_EQ(box.vertices[2].u, 0.5f);
    EXPECT_FLOAT_EQ(box.vertices[2].v, 0.0f);

    const SkeletonSlotDraw& skin = draws[1];
    EXPECT_EQ(skin.blendMode, kBlendNormal);
    ASSERT_EQ(skin.vertices.size(), 6u);
    EXPECT_NEAR(skin.vertices[1].x, 0.66f, kTolerance);
    // Point 1 is the mesh's bottom right, at the bottom right of a region whose v runs from 0.5 to
    // 1.
    EXPECT_FLOAT_EQ(skin.vertices[1].u, 1.0f);
    EXPECT_FLOAT_EQ(skin.vertices[1].v, 1.0f);
    EXPECT_FLOAT_EQ(skin.vertices[2].v, 0.5f) << "the mesh's top maps to the top of its region";
    EXPECT_EQ(skin.texture, nullptr) << "no graphics system: pages have no texture";
}

TEST_F(SpineObjectTest, MissingOrBrokenAssetsRaiseAnErrorNamingTheFile)
{
    // The flag says which of the two exception types is due: the atlas error if true, the skeleton
    // data error if false.
    struct Case
    {
        const char* name;
        bool atlasFails;
        const char* message;
    };
    // The messages are compared whole, so their wording is fixed here, including the prefix that
    // the object puts before the reader's own text. "noskel" gets past its atlas and fails at the
    // skeleton, which shows that the atlas is read first.
    const Case cases[] = {
        {"missing", true, "Failed to load atlas: cannot read 'Data/Spine/missing.atlas'"},
        {"noskel", false, "Failed to skeleton data: cannot read 'Data/Spine/noskel.skel'"},
        {"broken", false, "Failed to skeleton data: 'Data/Spine/broken.skel' line 3: unknown bone 'hips'"},
    };
    for (const Case& c : cases)
    {
        try
        {
            SpineObject spine(c.name, 9, nullptr, 0.0f);
            // Reached only if the constructor does not throw; without it a skeleton that loads by
            // mistake would pass unnoticed.
            ADD_FAILURE() << c.name << " loaded";
        }
        catch (const SpineObject::AtlasNotFound& error)
        {
            EXPECT_TRUE(c.atlasFails) << c.name;
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        catch (const SpineObject::SkeletonDataNotFound& error)
        {
            EXPECT_FALSE(c.atlasFails) << c.name;
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}
}  // namespace
