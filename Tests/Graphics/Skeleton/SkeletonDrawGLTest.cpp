// Skeletons drawn by the graphics system: a small skeleton whose page is red above and blue below
// lands upright on its pixels, on its own layer, and moves when the graphics system advances its
// animation; and every skeleton of the game draws. The frame of the last test is kept as
// "SkeletonShowcase.png" in the run folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "Graphics/GraphicsTestSupport.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Graphics/Skeleton/SpineObject.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Gpu/TextureLoader.h"

namespace
{
// The test skeleton's asset, art folder and page are named after the running test, so that tests
// run side by side (ctest -j) never share files.
std::string TestName()
{
    return std::string("GLTest_Skeleton_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}
// The object's scale: 100 world units per object unit, so one skeleton unit is 0.6 pixels.
constexpr float kObjectScale = 100.0f;

// The test skeleton's files in the run folder's "Data/Spine/", removed at the end. Its one quad
// is 200 units square, centred where the skeleton offset puts the object's centre (283.33 units
// up), so it covers 120 by 120 pixels round the object.
class ScopedSkeletonFiles
{
public:
    ScopedSkeletonFiles(const std::string& name, const std::string& page) : m_name(name)
    {
        std::ofstream(Path(".atlas")) << "page " << page << " 4 4\nregion page 0 0 4 4\n";
        std::ofstream(Path(".skel")) << "skeleton 1\n"
                                        "bone root\n"
                                        "slot body bone root attachment page\n"
                                        "quad page slot body width 200 height 200 y 283.333\n"
                                        "clip still\nend\n"
                                        "clip slide duration 1\n  translate root 0 0 0 1 200 0\nend\n";
    }
    ~ScopedSkeletonFiles()
    {
        std::filesystem::remove(Path(".atlas"));
        std::filesystem::remove(Path(".skel"));
    }
    ScopedSkeletonFiles(const ScopedSkeletonFiles&) = delete;
    ScopedSkeletonFiles& operator=(const ScopedSkeletonFiles&) = delete;

private:
    std::string Path(const char* extension) const { return "Data/Spine/" + m_name + extension; }

    std::string m_name;
};

// The scene with the test skeleton's page loaded: 4 x 4 pixels, the top two rows red and the
// bottom two blue.
class SkeletonDraw : public ::testing::Test
{
protected:
    SkeletonDraw() : m_skeleton(TestName()), m_art(m_skeleton), m_files(m_skeleton, m_skeleton + ".png")
    {
        std::vector<uint8_t> pixels;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                pixels.insert(pixels.end(), {uint8_t(row < 2 ? 255 : 0), 0, uint8_t(row < 2 ? 0 : 255), 255});
        WriteImage(m_art.Path(m_skeleton + ".png"), 4, 4, 4, pixels);
        m_scene.Graphics().GetTextureLoader()->LoadFolderByString(m_art.Name());
        m_scene.Graphics().GetTextureLoader()->FinishLoads();
    }

    C_SpineAnimation* AddSkeleton(const std::string& name, glm::vec2 at, float scale, int layer)
    {
        GameObject* object = CreateObject(name, 2, Transformation(at, 0.0f, {scale, scale}));
        auto* animation = new C_SpineAnimation();
        animation->SetSkeletonName(name);
        animation->SetLayer(layer);
        return object->AddComponent(animation);
    }

    std::string m_skeleton;
    GLScene m_scene;
    ScopedArtFolder m_art;
    ScopedSkeletonFiles m_files;
};

// An overlay over the scene, as the pause screen or the time-stop overlay would be.
class OverlayState : public GameState
{
public:
    OverlayState() : GameState(kStateMenu, new GameStateBaseData(false)) {}
    void OnUpdate(float*) override {}
    void DrawUI() override {}
    GameState* NewInstance() override { return new OverlayState(); }
};

bool IsRed(const Rgba& p)
{
    return p.r > 200 && p.g < 60 && p.b < 60;
}

bool IsBlue(const Rgba& p)
{
    return p.b > 200 && p.r < 60 && p.g < 60;
}

TEST_F(SkeletonDraw, ASkeletonLandsUprightOnItsPixels)
{
    AddSkeleton(m_skeleton, {-300, 0}, kObjectScale, 9);
    m_scene.DrawFrame();
    EXPECT_TRUE(IsRed(m_scene.PixelAt({-300, 30}))) << "the top of the page shows on top";
    EXPECT_TRUE(IsBlue(m_scene.PixelAt({-300, -30})));
    EXPECT_TRUE(IsRed(m_scene.PixelAt({-345, 35}))) << "inside the top left corner";
    EXPECT_TRUE(Near(m_scene.PixelAt({-300, 70}), 0, 0, 0)) << "just above";
    EXPECT_TRUE(Near(m_scene.PixelAt({-370, 0}), 0, 0, 0)) << "just left";
}

TEST_F(SkeletonDraw, ASkeletonDrawsOnItsLayer)
{
    // A green rectangle on layer 8 over the skeleton's place: the skeleton shows over it from
    // layer 9 and under it from layer 7.
    m_scene.AddRectangle(8, {200, 0}, {60, 60}, {0, 1, 0, 1});
    C_SpineAnimation* animation = AddSkeleton(m_skeleton, {200, 0}, kObjectScale, 9);
    m_scene.DrawFrame();
    EXPECT_TRUE(IsRed(m_scene.PixelAt({200, 20})));
    animation->SetLayer(7);
    EXPECT_EQ(animation->GetSpineObject()->GetLayer(), 7);
    m_scene.DrawFrame();
    EXPECT_TRUE(Near(m_scene.PixelAt({200, 20}), 0, 255, 0));
    EXPECT_TRUE(IsRed(m_scene.PixelAt({200, 50}))) << "outside the rectangle the skeleton still shows";
}

TEST_F(SkeletonDraw, TheGraphicsSystemAdvancesTheAnimation)
{
    C_SpineAnimation* animation = AddSkeleton(m_skeleton, {0, 200}, kObjectScale, 9);
    animation->SetAnimation("slide", false);
    m_scene.GetEngine().GetFrameTime() = 0.5f;
    m_scene.DrawFrame();
    // Half of the 200-unit slide: 60 pixels to the right.
    EXPECT_TRUE(IsRed(m_scene.PixelAt({60 + 50, 230})));
    EXPECT_TRUE(Near(m_scene.PixelAt({-45, 230}), 0, 0, 0));

    // Frozen by a time stop, it stays where it is.
    animation->SetTimeScale(0.0f);
    m_scene.DrawFrame();
    EXPECT_TRUE(IsRed(m_scene.PixelAt({60 + 50, 230})));
    EXPECT_TRUE(Near(m_scene.PixelAt({60 + 65, 230}), 0, 0, 0));
}

TEST_F(SkeletonDraw, UnderAnOverlayTheAnimationRunsBackwards)
{
    C_SpineAnimation* animation = AddSkeleton(m_skeleton, {0, -200}, kObjectScale, 9);
    animation->SetAnimation("slide", false);
    m_scene.GetEngine().GetFrameTime() = 0.5f;
    m_scene.DrawFrame();
    ASSERT_TRUE(IsRed(m_scene.PixelAt({60 + 50, -170})));

    GameStateManager& states = *m_scene.GetEngine().GetGameStateManager();
    states.PushOverlayState(new OverlayState());
    float dt = 0.0f;
    states.Update(&dt);
    ASSERT_TRUE(states.IsPaused());
    m_scene.GetEngine().GetFrameTime() = 0.25f;
    m_scene.DrawFrame();
    // A quarter of a second back: 30 pixels right of where it started.
    EXPECT_TRUE(IsRed(m_scene.PixelAt({30 + 50, -170})));
    EXPECT_TRUE(Near(m_scene.PixelAt({30 + 65, -170}), 0, 0, 0));
}

TEST_F(SkeletonDraw, EverySkeletonOfTheGameDraws)
{
    // The player in each of its animations across the top, the ghost and the enemies below, their
    // pages loaded from the shared folder that levels load.
    m_scene.Graphics().GetTextureLoader()->LoadFolder("LevelOne-3");
    m_scene.Graphics().GetTextureLoader()->FinishLoads();
    const glm::vec4 backdrop{0.11f, 0.15f, 0.34f, 1.0f};
    m_scene.AddRectangle(0, {0, 0}, {kTestWindowWidth, kTestWindowHeight}, backdrop);
    const std::vector<std::string> animations = {"idle", "run", "run to jump", "idle to jump", "jump",
                                                 "land", "dash", "ground pound", "platform boost"};
    struct Spot
    {
        glm::vec2 at;
        std::string what;
        C_SpineAnimation* skeleton;
    };
    std::vector<Spot> spots;
    for (std::size_t i = 0; i < animations.size(); ++i)
    {
        const glm::vec2 at{-560.0f + 140.0f * i, 200.0f};
        C_SpineAnimation* player = AddSkeleton("player", at, 40.0f, 9);
        player->SetAnimation(animations[i], true);
        player->SetTrackTime(0.12f);
        spots.push_back({at, "player " + animations[i], player});
    }
    const std::vector<std::string> others = {"ghost", "swarmer", "jumper", "crawler", "turret",
                                             "triangle", "moros", "flypather", "crawlker"};
    for (std::size_t i = 0; i < others.size(); ++i)
    {
        const glm::vec2 at{-560.0f + 140.0f * i, -150.0f};
        // The Moros towers over the others; the wall crawler is drawn at a third of their scale.
        const float scale = others[i] == "moros" ? 30.0f : others[i] == "crawlker" ? 120.0f : 40.0f;
        C_SpineAnimation* skeleton = AddSkeleton(others[i], at, scale, others[i] == "ghost" ? 10 : 9);
        spots.push_back({at, others[i], skeleton});
    }
    m_scene.GetEngine().GetFrameTime() = 0.25f;
    m_scene.DrawFrame();

    // Each skeleton is drawn where its meshes are and only there: the picture inside the bounds
    // of its world vertices is mostly its own (not the backdrop), a frame just outside them is
    // backdrop (or a neighbour's). The player is drawn in colour; the ghost, on its layer with the
    // black-and-white and tape-rewind effects, in grey.
    const auto isBackdrop = [&](const Rgba& p) {
        return Near(p, static_cast<int>(backdrop.r * 255), static_cast<int>(backdrop.g * 255),
                    static_cast<int>(backdrop.b * 255), 30);
    };
    for (const Spot& spot : spots)
    {
        SCOPED_TRACE(spot.what);
        const std::vector<glm::vec3> vertices = spot.skeleton->GetWorldVertices();
        ASSERT_FALSE(vertices.empty());
        glm::vec2 low(1e9f), high(-1e9f);
        for (const glm::vec3& v : vertices)
        {
            low = glm::min(low, glm::vec2(v));
            high = glm::max(high, glm::vec2(v));
        }
        EXPECT_LT(glm::distance((low + high) * 0.5f, spot.at), 80.0f) << "the skeleton stands at its object";
        int inside = 0, drawn = 0, grey = 0, coloured = 0;
        for (float y = low.y + 1.0f; y < high.y - 1.0f; y += 2.0f)
        {
            for (float x = low.x + 1.0f; x < high.x - 1.0f; x += 2.0f)
            {
                const Rgba p = m_scene.PixelAt({x, y});
                ++inside;
                if (isBackdrop(p))
                    continue;
                ++drawn;
                const int spread = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
                grey += spread < 24;
                coloured += spread > 60;
            }
        }
        ASSERT_GT(inside, 0);
        EXPECT_GT(drawn * 5, inside) << drawn << " of " << inside << " pixels inside its bounds are drawn";
        if (spot.what == "ghost")
        {
            // Grey, but laid over the blue backdrop and fringed by the tape's colour split.
            EXPECT_LT(coloured * 2, drawn) << "the ghost is mostly grey: " << coloured << " of " << drawn << " coloured";
            EXPECT_GT(grey * 5, drawn) << grey << " of " << drawn << " grey";
        }
        else if (spot.what.rfind("player", 0) == 0)
        {
            EXPECT_GT(coloured * 4, drawn * 3) << "the player is in colour: " << coloured << " of " << drawn;
        }
        // Just outside the bounds, within the object's own column, nothing of it is drawn.
        int ring = 0, ringDrawn = 0;
        for (float x = std::max(low.x - 6.0f, spot.at.x - 68.0f); x <= std::min(high.x + 6.0f, spot.at.x + 68.0f); x += 2.0f)
        {
            for (const float y : {low.y - 6.0f, high.y + 6.0f})
            {
                ++ring;
                ringDrawn += !isBackdrop(m_scene.PixelAt({x, y}));
            }
        }
        EXPECT_LT(ringDrawn * 10, ring) << "drawn outside its meshes: " << ringDrawn << " of " << ring;
    }

    std::vector<uint8_t> pixels = m_scene.ReadWindow();
    std::vector<uint8_t> topFirst(pixels.size());
    const std::size_t row = static_cast<std::size_t>(kTestWindowWidth) * 4;
    for (int y = 0; y < kTestWindowHeight; ++y)
        std::copy_n(&pixels[(kTestWindowHeight - 1 - y) * row], row, &topFirst[y * row]);
    WriteImage("SkeletonShowcase.png", kTestWindowWidth, kTestWindowHeight, 4, topFirst);
}
}  // namespace
