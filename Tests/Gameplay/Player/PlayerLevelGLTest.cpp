// The player and the time control end to end: the real window, the real input path from a fake
// device, the real physics, skeletons and post effects, checked on the frames drawn and on the
// sounds requested. Each test writes its pictures into the run folder for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Audio/SoundManager.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/TimeEditorState.h"
#include "Gameplay/Player/AbilityDash.h"
#include "Gameplay/Player/AbilityPound.h"
#include "Gameplay/Player/PlayerController.h"
#include "Gameplay/Player/PlayerTestLevel.h"
#include "Gameplay/TimeControl/GhostInput.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Physics/BoxCollider.h"
#include "Platform/KeyCodes.h"
#include "Scenes/GlDriverPin.h"

using PlayerTest::Level;
using PlayerTest::Picture;

namespace
{
// The player's body colour on its skeleton page, and the test level's platform colour.
constexpr int kBodyR = 0x3a, kBodyG = 0x4f, kBodyB = 0xb0;
constexpr int kPlatformR = 153, kPlatformG = 64, kPlatformB = 217;
constexpr int kTolerance = 40;

PlayerTest::ColourArea Body(const Picture& p) { return PlayerTest::FindColour(p, kBodyR, kBodyG, kBodyB, kTolerance); }

struct Rect
{
    int left, bottom, right, top;
};

// The share of the rectangle's pixels that differ clearly between two pictures.
float DifferentShare(const Picture& a, const Picture& b, const Rect& r)
{
    int count = 0;
    int total = 0;
    for (int y = std::max(r.bottom, 0); y < std::min(r.top, a.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, a.width); ++x)
        {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            ++total;
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30)
                ++count;
        }
    return total > 0 ? static_cast<float>(count) / static_cast<float>(total) : 0.0f;
}

// The window rectangle of an object's box.
Rect BoxOnWindow(const Level& level, const GameObject& object)
{
    const AABB& box = object.GetComponent<BoxCollider>()->GetAABB();
    const glm::vec2 low = level.ToWindow(glm::vec2(box.GetMin()));
    const glm::vec2 high = level.ToWindow(glm::vec2(box.GetMax()));
    return {static_cast<int>(low.x), static_cast<int>(low.y), static_cast<int>(high.x), static_cast<int>(high.y)};
}

// The lowest row above `floorTop` (window rows) in columns left..right that holds a drawn pixel:
// one clearly off the same row's pixel in column `clearColumn`, which shows only what lies behind
// (the background and the floor's blended edge); -1 when there is none.
int LowestDrawnRow(const Picture& p, int left, int right, int floorTop, int clearColumn)
{
    for (int y = std::max(floorTop + 1, 0); y < p.height; ++y)
    {
        const std::uint8_t* behind = p.At(clearColumn, y);
        for (int x = std::max(left, 0); x < std::min(right, p.width); ++x)
        {
            const std::uint8_t* c = p.At(x, y);
            if (std::abs(c[0] - behind[0]) + std::abs(c[1] - behind[1]) + std::abs(c[2] - behind[2]) > 60)
                return y;
        }
    }
    return -1;
}

Rect Shifted(Rect r, int dy) { return {r.left, r.bottom + dy, r.right, r.top + dy}; }
}  // namespace

TEST(PlayerLevelWindow, RunsJumpsOntoThePlatformDashesAndPoundsWithItsAnimationsAndSounds)
{
    Level level(true);
    PinGlDriverLibraries();
    level.SettleOnFloor(PlayerTest::kPlatformLeft - 380.0f);
    level.TakeSounds();

    // Run.
    level.Hold(Key::D);
    level.Frames(8);
    EXPECT_EQ(level.Animation().GetAnimationName(), "run");
    const Picture running = level.FrameAndRead();
    running.Save("player_run.png");
    EXPECT_GT(Body(running).count, 300);
    level.Release(Key::D);
    level.FramesUntil([&] { return (level.Controller().GetStateWord() & MOVING) == 0; }, 300);

    // Jump onto the platform.
    level.SettleOnFloor(PlayerTest::kPlatformLeft - 80.0f);
    level.Tap({Key::Space});
    level.Frame();
    EXPECT_EQ(level.Animation().GetAnimationName(), "idle to jump");
    ASSERT_TRUE(level.FramesUntil([&] { return level.Collider().GetAABB().GetMin().y > PlayerTest::kPlatformTop + 20.0f; }, 60));
    level.Hold(Key::D);
    level.Frames(2);
    level.Release(Key::D);
    ASSERT_TRUE(level.FramesUntil([&] { return (level.Controller().GetStateWord() & LANDING) != 0; }, 240));
    level.Frames(5);
    const Picture onPlatform = level.FrameAndRead();
    onPlatform.Save("player_platform.png");
    const auto body = Body(onPlatform);
    const auto platform = PlayerTest::FindColour(onPlatform, kPlatformR, kPlatformG, kPlatformB, kTolerance);
    ASSERT_GT(body.count, 300);
    ASSERT_GT(platform.count, 1000);
    // On screen the body stands above the platform, within its width.
    EXPECT_GE(body.minY, platform.maxY - 12);
    EXPECT_GT(body.CentreX(), platform.minX);
    EXPECT_LT(body.CentreX(), platform.maxX);
    // The feet rest on the platform: the skeleton's lowest drawn pixel is within a few pixels of its top.
    const int feet = LowestDrawnRow(onPlatform, body.minX - 20, body.maxX + 20, platform.maxY, platform.maxX - 4);
    ASSERT_GE(feet, 0);
    EXPECT_LE(feet - platform.maxY, 6) << "feet at row " << feet << ", platform top at row " << platform.maxY;

    // Dash off the platform to the right.
    const float before = level.PlayerTransform().GetTranslation().x;
    level.Tap({Key::E});
    level.Frames(2);
    EXPECT_EQ(level.Animation().GetAnimationName(), "dash");
    level.Frames(32);
    EXPECT_GT(level.PlayerTransform().GetTranslation().x, before + 600.0f);
    const Picture dashed = level.FrameAndRead();
    dashed.Save("player_dash.png");
    EXPECT_GT(Body(dashed).count, 300);

    // Jump and pound onto the floor.
    level.FramesUntil([&] { return level.Collider().IsGrounded(); }, 120);
    level.Frames(10);
    level.Tap({Key::Space});
    level.Frames(14);
    level.Tap({Key::S});
    level.Frame();
    EXPECT_EQ(level.Animation().GetAnimationName(), "ground pound");
    ASSERT_TRUE(level.FramesUntil([&] { return level.Pound().GetState() == AbilityBase::kCoolingDown; }, 120));
    EXPECT_NEAR(level.Collider().GetAABB().GetMin().y, PlayerTest::kFloorTop, 8.0f);

    const std::vector<std::string> sounds = level.TakeSounds();
    for (const char* expected : {"SFX/Player/sfx_player_jump", "SFX/Player/sfx_player_land", "SFX/Player/sfx_player_dash",
                                 "SFX/Player/sfx_ability_groundpound"})
    {
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), expected), sounds.end()) << expected;
        // The sound manager (on its silent output here) made an instance of the event.
        EXPECT_NE(SoundManager::FindInstance(expected), nullptr) << expected;
    }
}

TEST(PlayerLevelWindow, StopRewindResumeLeavesAGhostThatReplaysHoldsStillAndDisappears)
{
    Level level(true);
    PinGlDriverLibraries();
    level.SettleOnFloor(-600.0f);
    level.Hold(Key::D);
    level.Frames(40);
    level.Release(Key::D);
    level.Frames(5);
    const Picture normal = level.FrameAndRead();
    normal.Save("timestop_before.png");
    level.TakeSounds();

    // Stop time: the world loses colour (the world layer is greyed by a fifth and darkened toward
    // the edges by the vignette; the tape's noise stays inside its rolling band).
    level.Tap({Key::LeftShift});
    level.Frame();
    auto* timeStop = dynamic_cast<TimeEditorState*>(level.GetEngine().GetGameStateManager()->GetOverlayState());
    ASSERT_NE(timeStop, nullptr);
    const Picture stopped = level.FrameAndRead();
    stopped.Save("timestop_stopped.png");
    EXPECT_LT(PlayerTest::MeanSaturation(stopped), 0.7f * PlayerTest::MeanSaturation(normal));
    EXPECT_EQ(level.CountSounds("SFX/Player/sfx_rewind_trigger"), 1);

    // Rewind well into the run.
    const float present = level.PlayerTransform().GetTranslation().x;
    level.Hold(Key::A);
    level.Frames(40);
    level.Release(Key::A);
    const float past = level.PlayerTransform().GetTranslation().x;
    EXPECT_LT(past, present - 200.0f);

    // Resume: the ghost replays the rewound run from where the player now stands.
    level.Tap({Key::LeftShift});
    EXPECT_EQ(level.CountSounds("SFX/Player/sfx_unwind"), 1);
    GameObject* ghost = level.Find("Ghost");
    ASSERT_NE(ghost, nullptr);
    GhostInput& input = *ghost->GetComponent<GhostInput>();
    const Picture replaying = level.FrameAndRead();
    replaying.Save("timestop_ghost_replay.png");
    EXPECT_GT(PlayerTest::MeanSaturation(replaying), 0.7f * PlayerTest::MeanSaturation(normal));
    std::vector<float> ghostX;
    level.FramesUntil([&] {
        ghostX.push_back(ghost->GetComponent<TransformComponent>()->GetTranslation().x);
        return input.GetReplayIndex() < 0;
    }, 120);
    ASSERT_GT(ghostX.size(), 20u);
    EXPECT_NEAR(ghostX[1], past, 40.0f);
    EXPECT_NEAR(ghostX.back(), present, 40.0f);
    EXPECT_TRUE(std::is_sorted(ghostX.begin(), ghostX.end()));

    // Holding still, the ghost shows where the run ended; 299 steps later (here: skipped to the
    // last few) it is gone, and only its place on screen changes.
    level.Frames(3);
    const Picture holding = level.FrameAndRead();
    holding.Save("timestop_ghost_holding.png");
    const Rect ghostRect = BoxOnWindow(level, *ghost);
    input.SetReplayIndex(-GhostInput::kHoldSteps + 3);
    ASSERT_TRUE(level.FramesUntil([&] { return ghost->IsDestroyed(); }, 20));
    level.Frames(2);
    const Picture gone = level.FrameAndRead();
    gone.Save("timestop_ghost_gone.png");
    EXPECT_GT(DifferentShare(holding, gone, ghostRect), 0.15f);
    EXPECT_LT(DifferentShare(holding, gone, Shifted(ghostRect, ghostRect.top - ghostRect.bottom + 40)), 0.05f);
    EXPECT_EQ(level.CountSounds("SFX/Player/sfx_ghost_death"), 1);
    for (const char* played : {"SFX/Player/sfx_rewind_trigger", "SFX/Player/sfx_unwind", "SFX/Player/sfx_ghost_spawn",
                               "SFX/Player/sfx_ghost_death"})
        EXPECT_NE(SoundManager::FindInstance(played), nullptr) << played;
}
