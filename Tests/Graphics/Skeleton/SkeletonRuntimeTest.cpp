// Posing and playing skeletons with the runtime: world transforms, keys, loops, fades and the
// world vertices of attachments. Models are read from small texts so that each case shows its
// whole skeleton.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/Skeleton/Runtime/ClipPlayer.h"
#include "Graphics/Skeleton/Runtime/MeshAttachment.h"
#include "Graphics/Skeleton/Runtime/ModelReader.h"
#include "Graphics/Skeleton/Runtime/QuadAttachment.h"
#include "Graphics/Skeleton/Runtime/SkeletonPose.h"

namespace
{
constexpr float kTolerance = 1e-4f;

const char* const kAtlas =
    "page test.png 100 50\n"
    "region box 10 20 40 20\n"
    "region skin 0 0 100 50\n";

// An atlas, a model read against it, a pose and a player, as a game object would hold them.
struct Rig
{
    explicit Rig(const std::string& skeleton)
    {
        std::string error;
        atlas = rig::TextureAtlas::Parse(kAtlas, "test.atlas", nullptr, error);
        EXPECT_TRUE(atlas) << error;
        model = rig::ModelReader::Parse(skeleton, "test.skel", *atlas, error);
        EXPECT_TRUE(model) << error;
        if (!model)
            return;
        pose = std::make_unique<rig::SkeletonPose>(*model);
        mixes = std::make_unique<rig::MixTable>(*model);
        player = std::make_unique<rig::ClipPlayer>(*mixes);
    }

    // One step of the game's update order: advance, apply, make world transforms.
    void Step(float dt)
    {
        player->Update(dt);
        player->Apply(*pose);
        pose->UpdateWorldTransform();
    }

    const rig::PoseBone& Bone(const std::string& name) const { return pose->GetBones()[model->FindBone(name)]; }
    const rig::PoseSlot& Slot(const std::string& name) const { return pose->GetSlots()[model->FindSlot(name)]; }

    std::unique_ptr<rig::TextureAtlas> atlas;
    std::unique_ptr<rig::SkeletonModel> model;
    std::unique_ptr<rig::SkeletonPose> pose;
    std::unique_ptr<rig::MixTable> mixes;
    std::unique_ptr<rig::ClipPlayer> player;
};

TEST(SkeletonPose, BoneChainComposesParentTransforms)
{
    Rig rig("skeleton 1\n"
            "bone root x 10 rotation 90\n"
            "bone arm parent root x 5 rotation 90 scale 2 1\n"
            "bone hand parent arm x 3\n");
    rig.pose->x = 1.0f;
    rig.pose->y = -1.0f;
    rig.pose->UpdateWorldTransform();

    // The root sits at its own position plus the skeleton's, turned a quarter.
    const rig::PoseBone& root = rig.Bone("root");
    EXPECT_NEAR(root.worldX, 11.0f, kTolerance);
    EXPECT_NEAR(root.worldY, -1.0f, kTolerance);
    // The arm is 5 units along the root's x axis, which points up; it is turned a half in all
    // and stretched twice along its own x.
    const rig::PoseBone& arm = rig.Bone("arm");
    EXPECT_NEAR(arm.worldX, 11.0f, kTolerance);
    EXPECT_NEAR(arm.worldY, 4.0f, kTolerance);
    EXPECT_NEAR(arm.a, -2.0f, kTolerance);
    EXPECT_NEAR(arm.b, 0.0f, kTolerance);
    EXPECT_NEAR(arm.c, 0.0f, kTolerance);
    EXPECT_NEAR(arm.d, -1.0f, kTolerance);
    // 3 units along the arm's stretched x axis, which points left: 6 units left of the arm.
    const rig::PoseBone& hand = rig.Bone("hand");
    EXPECT_NEAR(hand.worldX, 5.0f, kTolerance);
    EXPECT_NEAR(hand.worldY, 4.0f, kTolerance);
    float x = 0.0f, y = 0.0f;
    hand.LocalToWorld(0.0f, 1.0f, x, y);
    EXPECT_NEAR(x, 5.0f, kTolerance);
    EXPECT_NEAR(y, 3.0f, kTolerance) << "the chain's two half turns point the hand's y axis down";
}

TEST(Clip, BoneValuesMoveLinearlyBetweenKeysAndHoldOutsideThem)
{
    Rig rig("skeleton 1\n"
            "bone root x 1 y 2 rotation 10 scale 2 3\n"
            "clip move duration 4\n"
            "  rotate root 1 0 2 90 3 30\n"
            "  translate root 1 0 0 3 10 -20\n"
            "  scale root 1 1 1 3 2 0.5\n"
            "end\n");
    const rig::Clip* clip = rig.model->FindClip("move");
    ASSERT_TRUE(clip);
    struct Case
    {
        float time;
        float rotation, x, y, scaleX, scaleY;
    };
    // Values are relative to the setup pose: rotation adds to 10, translation to (1, 2), scale
    // multiplies (2, 3).
    const Case cases[] = {
        {0.0f, 10.0f, 1.0f, 2.0f, 2.0f, 3.0f},    // before the first key: the first values
        {1.5f, 55.0f, 3.5f, -3.0f, 2.5f, 2.625f},  // between keys
        {2.0f, 100.0f, 6.0f, -8.0f, 3.0f, 2.25f},  // on a key
        {2.5f, 70.0f, 8.5f, -13.0f, 3.5f, 1.875f},
        {3.5f, 40.0f, 11.0f, -18.0f, 4.0f, 1.5f},  // after the last key: the last values
    };
    for (const Case& c : cases)
    {
        rig.pose->SetToSetupPose();
        clip->Apply(*rig.pose, c.time);
        const rig::PoseBone& root = rig.Bone("root");
        EXPECT_NEAR(root.rotation, c.rotation, kTolerance) << "at " << c.time << " s";
        EXPECT_NEAR(root.x, c.x, kTolerance) << "at " << c.time << " s";
        EXPECT_NEAR(root.y, c.y, kTolerance) << "at " << c.time << " s";
        EXPECT_NEAR(root.scaleX, c.scaleX, kTolerance) << "at " << c.time << " s";
        EXPECT_NEAR(root.scaleY, c.scaleY, kTolerance) << "at " << c.time << " s";
    }
}

TEST(Clip, AttachmentKeysSwitchAtTheirTimeAndDashHides)
{
    Rig rig("skeleton 1\n"
            "bone root\n"
            "slot face bone root attachment open\n"
            "quad open slot face region box width 1 height 1\n"
            "quad shut slot face region box width 1 height 1\n"
            "clip blink duration 1\n"
            "  attachment face 0.5 shut 0.6 - 0.7 open\n"
            "end\n");
    const rig::Clip* clip = rig.model->FindClip("blink");
    const rig::Attachment* open = rig.model->FindAttachment(rig.model->FindSlot("face"), "open");
    const rig::Attachment* shut = rig.model->FindAttachment(rig.model->FindSlot("face"), "shut");
    const std::pair<float, const rig::Attachment*> cases[] = {
        {0.2f, open}, {0.5f, shut}, {0.65f, nullptr}, {0.9f, open}};
    for (const auto& [time, expected] : cases)
    {
        rig.pose->SetToSetupPose();
        clip->Apply(*rig.pose, time);
        EXPECT_EQ(rig.Slot("face").attachment, expected) << "at " << time << " s";
    }
}

const char* const kSwingSkeleton =
    "skeleton 1\n"
    "bone root\n"
    "clip swing duration 1\n"
    "  rotate root 0 0 1 100\n"
    "end\n";

TEST(ClipPlayer, LoopsWrapBothWaysAndSingleClipsClamp)
{
    struct Case
    {
        bool loop;
        float trackTime;
        float rotation;  // 100 degrees per second of clip time
    };
    const Case cases[] = {
        {true, -0.1f, 90.0f},  // a tenth of a second before the start of a 1 s loop is 0.9 s
        {true, 2.25f, 25.0f},
        {true, -1.75f, 25.0f},
        {false, 1.5f, 100.0f},  // played once: holds the last pose
        {false, -0.5f, 0.0f},   // and the first one before its start
    };
    for (const Case& c : cases)
    {
        Rig rig(kSwingSkeleton);
        rig.player->SetClipByName(0, "swing", c.loop);
        rig.Step(c.trackTime);
        EXPECT_NEAR(rig.Bone("root").rotation, c.rotation, 1e-3f)
            << (c.loop ? "loop" : "once") << " at " << c.trackTime << " s";
    }
}

TEST(ClipPlayer, NegativeStepsRunALoopBackwards)
{
    Rig rig(kSwingSkeleton);
    rig::PlayEntry* entry = rig.player->SetClipByName(0, "swing", true);
    ASSERT_TRUE(entry);
    rig.Step(0.3f);
    EXPECT_NEAR(rig.Bone("root").rotation, 30.0f, 1e-3f);
    rig.Step(-0.4f);
    EXPECT_NEAR(entry->trackTime, -0.1f, 1e-5f);
    EXPECT_NEAR(rig.Bone("root").rotation, 90.0f, 1e-3f);
}

const char* const kFadeSkeleton =
    "skeleton 1\n"
    "bone root\n"
    "slot face bone root attachment a\n"
    "quad a slot face region box width 1 height 1\n"
    "quad b slot face region box width 1 height 1\n"
    "clip left duration 1\n"
    "  rotate root 0 170\n"
    "  attachment face 0 a\n"
    "end\n"
    "clip right duration 1\n"
    "  rotate root 0 -170\n"
    "  translate root 0 10 0\n"
    "  attachment face 0 b\n"
    "end\n"
    "clip still duration 1\n"
    "end\n"
    "mix left right 0.2\n";

TEST(ClipPlayer, FadeRampsFromTheOldPoseToTheNewOverTheMixTime)
{
    Rig rig(kFadeSkeleton);
    rig.player->SetClipByName(0, "left", true);
    rig.Step(0.5f);
    rig::PlayEntry* entry = rig.player->SetClipByName(0, "right", true);
    ASSERT_TRUE(entry);
    EXPECT_FLOAT_EQ(entry->mixDuration, 0.2f) << "the stored mix of the file";

    struct Case
    {
        float step;
        float x;         // 0 to 10 over the fade
        float rotation;  // 170 to -170 the short way, through 180
        const char* attachment;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 170.0f, "a"},
        {0.05f, 2.5f, 175.0f, "a"},
        {0.05f, 5.0f, 180.0f, "b"},  // attachments switch when the fade is half done
        {-0.05f, 2.5f, 175.0f, "a"},  // a fade runs backwards with time
        {0.15f, 10.0f, 190.0f, "b"},  // done: the new pose alone (190 is -170 the long way)
    };
    for (const Case& c : cases)
    {
        rig.Step(c.step);
        EXPECT_NEAR(rig.Bone("root").x, c.x, 1e-3f) << "fade at " << entry->mixTime << " s";
        const float rotation = rig.Bone("root").rotation;
        EXPECT_NEAR(std::fmod(rotation + 360.0f, 360.0f), std::fmod(c.rotation + 360.0f, 360.0f), 1e-3f)
            << "fade at " << entry->mixTime << " s";
        EXPECT_EQ(rig.Slot("face").attachment->GetName(), c.attachment) << "fade at " << entry->mixTime << " s";
    }
    EXPECT_FALSE(entry->previous) << "a finished fade lets go of the old clip";
}

TEST(ClipPlayer, PairsWithoutAMixSwitchAtOnceAndRunTimeMixesAreUsed)
{
    Rig rig(kFadeSkeleton);
    rig.player->SetClipByName(0, "right", true);
    rig.Step(0.1f);
    rig.player->SetClipByName(0, "left", true);
    rig.Step(0.0f);
    EXPECT_NEAR(rig.Bone("root").rotation, 170.0f, kTolerance) << "no mix from right to left";

    EXPECT_TRUE(rig.mixes->SetMix("left", "still", 1.0f));
    rig::PlayEntry* entry = rig.player->SetClipByName(0, "still", true);
    rig.Step(0.25f);
    EXPECT_FLOAT_EQ(entry->mixDuration, 1.0f);
    EXPECT_NEAR(rig.Bone("root").rotation, 127.5f, 1e-3f) << "a quarter of the way back to the setup pose";
}

TEST(ClipPlayer, SwitchingWithoutTimePassingKeepsTheTrackBounded)
{
    Rig rig(kFadeSkeleton);
    ASSERT_TRUE(rig.mixes->SetMix("right", "left", 0.2f));
    for (int i = 0; i < 1000; ++i)
    {
        rig.player->SetClipByName(0, i % 2 ? "left" : "right", true);
        rig.Step(0.0f);
    }
    int entries = 0;
    for (const rig::PlayEntry* entry = rig.player->GetCurrent(0); entry; entry = entry->previous.get())
        ++entries;
    EXPECT_LE(entries, rig::ClipPlayer::kMaxFadeDepth);
}

TEST(ClipPlayer, UnknownNamesAndTracksFindNothingAndChangeNothing)
{
    Rig rig(kFadeSkeleton);
    rig::PlayEntry* playing = rig.player->SetClipByName(0, "left", true);
    EXPECT_EQ(rig.player->SetClipByName(0, "no such clip", true), nullptr);
    EXPECT_EQ(rig.player->SetClipByName(1, "right", true), nullptr);
    EXPECT_EQ(rig.player->GetCurrent(0), playing);
    EXPECT_EQ(rig.player->GetCurrent(1), nullptr);
    EXPECT_FALSE(rig.mixes->SetMix("left", "no such clip", 0.1f));
    EXPECT_FALSE(rig.mixes->SetMix("left", "right", -1.0f));
    EXPECT_EQ(rig.model->FindBone("no such bone"), -1);
    EXPECT_FALSE(rig.pose->ShowAttachment(rig.model->FindSlot("face"), "no such attachment"));
    EXPECT_EQ(rig.Slot("face").attachment->GetName(), "a");
}

TEST(QuadAttachment, CornersCarryTheirRegionsTextureCoordinates)
{
    // The region "box" spans u 0.1 to 0.5 and v 0.4 to 0.8 of its 100 by 50 page.
    Rig rig("skeleton 1\n"
            "bone root x 100 rotation 90\n"
            "slot body bone root attachment box\n"
            "quad box slot body width 4 height 2 x 1\n");
    const auto* quad = static_cast<const rig::QuadAttachment*>(rig.Slot("body").attachment);
    ASSERT_EQ(quad->GetKind(), rig::AttachmentKind::Quad);
    float world[8];
    quad->ComputeWorldVertices(rig.Bone("root"), world, 0, 2);
    const float* uvs = quad->GetUVs();

    struct Corner
    {
        float x, y, u, v;
    };
    // Local corners (centre (1, 0), half size 2 by 1) turned a quarter about the bone at (100, 0).
    // The corner on the quad's top (+y) side shows the region's top row (the smaller v).
    const Corner expected[4] = {
        {101.0f, -1.0f, 0.1f, 0.8f},  // bottom left: local (-1, -1)
        {101.0f, 3.0f, 0.5f, 0.8f},   // bottom right: local (3, -1)
        {99.0f, 3.0f, 0.5f, 0.4f},    // top right: local (3, 1)
        {99.0f, -1.0f, 0.1f, 0.4f},   // top left: local (-1, 1)
    };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(world[i * 2], expected[i].x, kTolerance) << "corner " << i;
        EXPECT_NEAR(world[i * 2 + 1], expected[i].y, kTolerance) << "corner " << i;
        EXPECT_NEAR(uvs[i * 2], expected[i].u, kTolerance) << "corner " << i;
        EXPECT_NEAR(uvs[i * 2 + 1], expected[i].v, kTolerance) << "corner " << i;
    }
}

TEST(MeshAttachment, WorldVerticesFollowTheBoneAndUVsMapIntoTheRegion)
{
    Rig rig("skeleton 1\n"
            "bone root y 5 rotation 180\n"
            "slot body bone root attachment blob\n"
            "mesh blob slot body region box\n"
            "  point 0 0 0 0\n"
            "  point 2 0 1 0\n"
            "  point 2 1 1 1\n"
            "  triangle 0 1 2\n"
            "end\n");
    const auto* mesh = static_cast<const rig::MeshAttachment*>(rig.Slot("body").attachment);
    ASSERT_EQ(mesh->GetKind(), rig::AttachmentKind::Mesh);
    ASSERT_EQ(mesh->GetWorldVerticesLength(), 6);
    // A stride of 3 leaves a gap after every pair, as interleaved vertex buffers need.
    std::vector<float> world(9, -7.0f);
    mesh->ComputeWorldVertices(rig.Bone("root"), 0, 6, world.data(), 0, 3);
    const std::vector<float> expected = {0.0f, 5.0f, -7.0f, -2.0f, 5.0f, -7.0f, -2.0f, 4.0f, -7.0f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(world[i], expected[i], kTolerance) << "float " << i;

    const std::vector<float> uvs = {0.1f, 0.4f, 0.5f, 0.4f, 0.5f, 0.8f};
    for (std::size_t i = 0; i < uvs.size(); ++i)
        EXPECT_NEAR(mesh->GetUVs()[i], uvs[i], kTolerance) << "uv " << i;
    EXPECT_EQ(mesh->GetTriangles(), (std::vector<int>{0, 1, 2}));
}
}  // namespace
