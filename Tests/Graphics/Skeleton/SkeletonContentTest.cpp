// The game's own skeletons, as the build lays them out in the run folder: each loads, carries the
// animations the game plays on it, has mesh points for colliders to fit to, and has its page
// image in the art folder that levels load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Graphics/Skeleton/Runtime/ModelReader.h"
#include "Graphics/Skeleton/SpineObject.h"

namespace
{
// The shared art folder levels load before they create their objects.
const char* const kArtFolder = "Assets/Art/LevelOne-3/";

struct Expected
{
    const char* skeleton;
    std::vector<std::string> leadingAnimations;  // the first animations, in this order
};

const std::vector<std::string> kPlayerAnimations = {"idle", "run", "run to jump", "idle to jump", "jump",
                                                    "land", "dash", "ground pound", "platform boost"};

TEST(SkeletonContent, EverySkeletonLoadsWithItsAnimationsMeshesAndPage)
{
    const Expected expected[] = {
        {"player", kPlayerAnimations}, {"ghost", kPlayerAnimations}, {"swarmer", {"fly", "attack"}},
        {"jumper", {}},                {"crawler", {}},              {"turret", {}},
        {"triangle", {}},              {"moros", {}},                {"flypather", {}},
        {"crawlker", {}},
    };
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.skeleton);
        SpineObject spine(e.skeleton, 9, nullptr, 0.0f);
        const std::vector<std::string>& names = spine.GetAnimationNames();
        ASSERT_GE(names.size(), std::max<std::size_t>(e.leadingAnimations.size(), 1));
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + e.leadingAnimations.size()),
                  e.leadingAnimations);

        // Every animation plays and keeps mesh points to fit a collider to.
        for (const std::string& name : names)
        {
            ASSERT_TRUE(spine.SetAnimation(name, true, 0)) << name;
            spine.Update(0.13f);
            std::vector<glm::vec3> local, world;
            spine.GetWorldVertices(local, &world);
            EXPECT_GE(world.size(), 4u) << name;
        }

        std::string error;
        const auto atlas = rig::TextureAtlas::Load(std::string("Data/Spine/") + e.skeleton + ".atlas", nullptr, error);
        ASSERT_TRUE(atlas) << error;
        for (const auto& page : atlas->GetPages())
            EXPECT_TRUE(std::filesystem::exists(kArtFolder + page->path)) << page->path;
    }
}

// The ghost replays the player's recorded animations, so it needs every one of them.
TEST(SkeletonContent, TheGhostHasEveryAnimationOfThePlayer)
{
    SpineObject player("player", 9, nullptr, 0.0f);
    SpineObject ghost("ghost", 10, nullptr, 0.0f);
    EXPECT_EQ(ghost.GetAnimationNames(), player.GetAnimationNames());
}
}  // namespace
