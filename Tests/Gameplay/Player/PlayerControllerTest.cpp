/*
 * Checks the player controller at two depths. The word tests send signals and run single
 * controller updates, so no physics step touches the result and speeds can be compared exactly.
 * The others mostly hold or tap keys and step whole frames on a physics floor, with tolerances and
 * frame limits, since the contact solver has its say there. The death tests count frames from the
 * touch, because the time stop is requested in one frame and shown in a later one.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "Engine/Core/EventSystem.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/TimeEditorState.h"
#include "Gameplay/Input/ActionSignal.h"
#include "Gameplay/Player/AbilityDash.h"
#include "Gameplay/Player/AbilityPound.h"
#include "Gameplay/Player/PlayerController.h"
#include "Gameplay/Player/PlayerTestLevel.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"
#include "Platform/KeyCodes.h"

using PlayerTest::Level;

namespace
{
// The step for direct controller updates only; whole frames take theirs from Level.
constexpr float kDt = 1.0f / 60.0f;

// Delivers the signals and runs one controller update, without the rest of the frame.
void UpdateWith(Level& level, std::vector<ActionSignal> signals)
{
    // All the signals go out before the one dispatch, so the controller reads them as one combined
    // word. An update after each signal would test a sequence instead.
    for (ActionSignal signal : signals)
        EventSystem<ActionSignal>::Send(signal);
    EventSystem<ActionSignal>::Instance().Dispatch();
    float dt = kDt;
    level.Controller().Update(&dt);
}
}  // namespace

TEST(PlayerOnFloor, LandsFromItsStartAndStandsWithoutFalling)
{
    Level level;
    level.SettleOnFloor();
    EXPECT_TRUE(level.Collider().IsGrounded());
    // Resting on the floor, the box sinks a little into it: the probe starts inside the floor.
    EXPECT_LT(level.Collider().GetAABB().GetMin().y, PlayerTest::kFloorTop);
    EXPECT_EQ(level.Controller().GetFallDistance(), 0.0f);
    // Compared as a whole word, so a JUMPING, FALLING or LANDING bit left over from the drop would
    // fail here.
    EXPECT_EQ(level.Controller().GetStateWord(), IDLING);
    EXPECT_EQ(level.Animation().GetAnimationName(), "idle");
}

// ---- The input word against the state word ------------------------------------------------------

struct WordCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits.
    const char* name;
    std::uint32_t stateBefore;
    std::vector<ActionSignal> signals;
    // The whole word, not just the bits that change: a row also fails when an old bit stays
    // behind.
    std::uint32_t stateAfter;
    const char* animation;  // null: unchanged
    float vx;               // velocity after the update
    float vy;
    // The starting velocity comes last and has defaults, so that rows starting at rest can leave
    // it out.
    float vxBefore = 0.0f;
    float vyBefore = 0.0f;
};

// Empty, as it only carries the parameter type. The rows run as Table/PlayerWords and so stay
// apart from the plain PlayerWords tests below.
class PlayerWords : public ::testing::TestWithParam<WordCase>
{
};

TEST_P(PlayerWords, ExactWordsActAsTheTablesSay)
{
    const WordCase& c = GetParam();
    Level level;
    level.SettleOnFloor();
    // Settling comes first because its frames would change the velocity, animation and word; these
    // are then overwritten so that each row starts from exactly its own values.
    level.Body().SetVelocityXY(c.vxBefore, c.vyBefore);
    // A row with a null animation expects this "idle" to be still there after the update.
    level.Animation().SetAnimation("idle", true);
    level.Controller().SetStateWord(c.stateBefore);
    UpdateWith(level, c.signals);
    EXPECT_EQ(level.Controller().GetStateWord(), c.stateAfter);
    EXPECT_EQ(level.Animation().GetAnimationName(), c.animation ? c.animation : "idle");
    EXPECT_FLOAT_EQ(level.Body().GetVelocity().x, c.vx);
    EXPECT_FLOAT_EQ(level.Body().GetVelocity().y, c.vy);
}

using S = ActionSignal;
// A direction alone adds 150 with no slowing. With a jump, or when running without input, the
// speed is multiplied by 0.98: from 300, right and jump give (300 + 150) * 0.98 = 441, and no
// input gives 294. From 15 the result is 14.7, which counts as stopped: MOVING goes, though the
// 14.7 stays in the body. A combination that does nothing still drops the idle bit, so IDLING
// becomes EX_NONE, while MOVING keeps both its bit and its speed.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerWords,
    ::testing::Values(
        WordCase{"NothingFromNothingIdles", EX_NONE, {}, IDLING, "idle", 0.0f, 0.0f},
        WordCase{"RightRuns", IDLING, {S::MoveRight}, MOVING, "run", 150.0f, 0.0f},
        WordCase{"LeftRuns", IDLING, {S::MoveLeft}, MOVING, "run", -150.0f, 0.0f},
        WordCase{"BothDirectionsDoNothing", IDLING, {S::MoveLeft, S::MoveRight}, EX_NONE, nullptr, 0.0f, 0.0f},
        WordCase{"JumpFromStanding", IDLING, {S::Jump}, JUMPING, "idle to jump", 0.0f, 800.0f},
        WordCase{"JumpWhileRunning", MOVING, {S::Jump}, MOVING | JUMPING, "run to jump", 0.0f, 800.0f},
        // Upward speed keeps the standing player from landing in the same update.
        WordCase{"NoJumpWhileJumping", JUMPING, {S::Jump}, JUMPING, nullptr, 0.0f, 100.0f, 0.0f, 100.0f},
        WordCase{"NoJumpWhileFallingAndTheRunStops", FALLING | MOVING, {S::Jump}, FALLING, nullptr, 0.0f, 100.0f,
                 0.0f, 100.0f},
        WordCase{"NoJumpWhileCrouching", CROUCHING, {S::Jump}, CROUCHING, nullptr, 0.0f, 0.0f},
        WordCase{"RightJumpWhileRunning", MOVING, {S::MoveRight, S::Jump}, MOVING | JUMPING, "run to jump",
                 (300.0f + 150.0f) * 0.98f, 800.0f, 300.0f},
        // From a standstill the idle bit joins the word (13, 11, 21), which no row lists: read
        // without it, the pair acts as it does while running.
        WordCase{"RightJumpFromStanding", IDLING, {S::MoveRight, S::Jump}, MOVING | JUMPING, "run to jump", 150.0f * 0.98f,
                 800.0f},
        WordCase{"LeftJumpFromStanding", IDLING, {S::MoveLeft, S::Jump}, MOVING | JUMPING, "run to jump", -150.0f * 0.98f,
                 800.0f},
        WordCase{"RightDashFromStanding", IDLING, {S::MoveRight, S::Dash}, DASHING, "dash", 0.0f, 0.0f},
        WordCase{"DashStarts", IDLING, {S::Dash}, DASHING, "dash", 0.0f, 0.0f},
        WordCase{"PoundOnTheGroundCrouches", IDLING, {S::Pound}, CROUCHING, "platform boost", 0.0f, 0.0f},
        WordCase{"PoundInTheAirPounds", JUMPING, {S::Pound}, JUMPING | POUNDING, "ground pound", 0.0f, 0.0f},
        WordCase{"VortexDoesNothing", IDLING, {S::Vortex}, EX_NONE, nullptr, 0.0f, 0.0f},
        WordCase{"VortexWithADirectionDoesNothing", IDLING, {S::Vortex, S::MoveRight}, EX_NONE, nullptr, 0.0f, 0.0f},
        WordCase{"UnlistedWordDoesNothing", MOVING, {S::Pound, S::MoveRight, S::Jump}, MOVING, nullptr, 300.0f, 0.0f,
                 300.0f},
        WordCase{"RunningWithoutInputSlowsDown", MOVING, {}, MOVING, nullptr, 300.0f * 0.98f, 0.0f, 300.0f},
        WordCase{"SlowRunningWithoutInputStops", MOVING, {}, EX_NONE, nullptr, 15.0f * 0.98f, 0.0f, 15.0f},
        WordCase{"TimeRewindMarksRewinding", IDLING, {S::TimeRewind}, IDLING | REWINDING, nullptr, 0.0f, 0.0f}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return info.param.name; });

TEST(PlayerWords, CrouchHalvesTheBoxAndMovingStandsUpAgain)
{
    Level level;
    level.SettleOnFloor();
    // Read from the collider, so the test holds for any player size and can check that standing up
    // restores exactly this height.
    const float height = level.Collider().GetHeight();
    UpdateWith(level, {S::Pound});
    ASSERT_EQ(level.Controller().GetStateWord(), CROUCHING);
    EXPECT_FLOAT_EQ(level.Collider().GetHeight(), height * 0.5f);
    // A second crouch input while crouching changes nothing.
    UpdateWith(level, {S::Pound});
    // Still half. Halving again on the repeated input would give a quarter, and standing up would
    // then not lead back to the full height.
    EXPECT_FLOAT_EQ(level.Collider().GetHeight(), height * 0.5f);
    UpdateWith(level, {S::MoveRight});
    EXPECT_EQ(level.Controller().GetStateWord(), MOVING);
    EXPECT_FLOAT_EQ(level.Collider().GetHeight(), height);
}

// The number is the word in decimal: MOVING | FALLING is 2 + 16 = 18, and 511 is the sum of the
// nine bits from 1 to 256, so all nine names appear. A zero word still prints the leading part.
TEST(PlayerWords, StateLineNamesEverySetBit)
{
    EXPECT_EQ(FormatPlayerStateLine(0), "Flag: 0 | ");
    EXPECT_EQ(FormatPlayerStateLine(MOVING | FALLING), "Flag: 18 | MOVING | FALLING | ");
    EXPECT_EQ(FormatPlayerStateLine(511), "Flag: 511 | IDLING | MOVING | JUMPING | REWINDING | FALLING | LANDING | "
                                          "DASHING | POUNDING | CROUCHING | ");
}

TEST(PlayerWords, HistoryKeepsTheNewest1800Words)
{
    Level level;
    // Five updates more than the history holds, so the five oldest words must drop out. The last
    // index is 1804, which is even, so the newest word is a move to the right and the one before
    // it a move to the left.
    for (int i = 0; i < 1805; ++i)
        UpdateWith(level, {i % 2 == 0 ? S::MoveRight : S::MoveLeft});
    const InputHistory& history = level.Controller().GetInputHistory();
    ASSERT_EQ(history.GetSize(), 1800u);
    EXPECT_EQ(history.GetWord(0), static_cast<std::uint32_t>(MOVE_RIGHT));  // update 1804
    EXPECT_EQ(history.GetWord(1), static_cast<std::uint32_t>(MOVE_LEFT));
}

// ---- Running, jumping, landing and falling on the real physics floor -----------------------------

TEST(PlayerRun, EachRightUpdateAddsUpTo750)
{
    Level level;
    level.SettleOnFloor(-1000.0f);
    level.Body().SetVelocityXY(0.0f, 0.0f);
    // Five gains of 150 reach 750, and the sixth update must leave it there. The values are exact
    // because no physics step runs in between.
    for (float expected : {150.0f, 300.0f, 450.0f, 600.0f, 750.0f, 750.0f})
    {
        UpdateWith(level, {S::MoveRight});
        EXPECT_FLOAT_EQ(level.Body().GetVelocity().x, expected);
    }
}

TEST(PlayerRun, HoldingRightRunsUpTo750)
{
    Level level;
    level.SettleOnFloor(-1000.0f);
    level.Hold(Key::D);
    // Each update adds 150; the floor's friction takes a little off in each physics step.
    float previous = 0.0f;
    for (int i = 0; i < 12; ++i)
    {
        level.Frame();
        const float speed = level.Body().GetVelocity().x;
        EXPECT_LE(speed, 750.0f) << "frame " << i;
        // The first frame only delivers the key, so the gains fall in frames 1 to 5, the five that
        // 750 / 150 takes. Each has to keep more than 100 of its 150 after friction; later frames
        // are at the limit and gain nothing.
        if (i > 0 && i < 6)
        {
            EXPECT_GT(speed, previous + 100.0f) << "frame " << i;
        }
        previous = speed;
    }
    EXPECT_GT(previous, 700.0f);
    // A positive x scale means that the player faces right.
    EXPECT_GT(level.PlayerTransform().GetScale().x, 0.0f);
    EXPECT_EQ(level.Animation().GetAnimationName(), "run");
}

TEST(PlayerRun, AWallTouchedWithBothRightCornersStopsTheGain)
{
    Level level;
    level.SettleOnFloor(PlayerTest::kWallFace - 200.0f);
    level.Hold(Key::D);
    ASSERT_TRUE(level.FramesUntil([&] { return level.Collider().IsTouchingRight(); }, 120));
    // The key is still held in these three frames, so a controller that ignored the wall would go
    // on adding speed.
    level.Frames(3);
    EXPECT_TRUE(level.Collider().IsTouchingRight());
    EXPECT_LT(level.Body().GetVelocity().x, PlayerController::kRunAcceleration);
    // Blocked: the box overlaps the wall by no more than the contact solver's slop.
    EXPECT_LE(level.Collider().GetAABB().GetMax().x, PlayerTest::kWallFace + 8.0f);
}

TEST(PlayerRun, ReleasingSlowsDownAndStopsIntoIdle)
{
    Level level;
    level.SettleOnFloor(-1000.0f);
    level.Hold(Key::D);
    level.Frames(6);
    level.Release(Key::D);
    // From 750, the factor of 0.98 alone takes 194 updates to get below 15, so 600 frames leave
    // ample room. Only MOVING is checked, since the stop leaves an empty word and IDLING comes
    // with the next update without input.
    ASSERT_TRUE(level.FramesUntil([&] { return (level.Controller().GetStateWord() & MOVING) == 0; }, 600));
    EXPECT_LT(std::abs(level.Body().GetVelocity().x), PlayerController::kStopSpeed);
}

TEST(PlayerJump, JumpsLandsWithItsSoundsAndClearsLandingFiveFramesLater)
{
    Level level;
    level.SettleOnFloor();
    level.TakeSounds();
    level.Tap({Key::Space});
    level.Frame();
    EXPECT_NE(level.Controller().GetStateWord() & JUMPING, 0u);
    EXPECT_GT(level.Body().GetVelocity().y, 0.0f);
    ASSERT_TRUE(level.FramesUntil([&] { return (level.Controller().GetStateWord() & LANDING) != 0; }, 240));
    // Landing swaps the bits in one update: once LANDING is set, neither air bit may be left.
    EXPECT_EQ(level.Controller().GetStateWord() & (JUMPING | FALLING), 0u);
    EXPECT_EQ(level.Animation().GetAnimationName(), "land");
    // The whole list is compared, so each sound has to come once, the jump's before the landing's.
    EXPECT_EQ(level.TakeSounds(), (std::vector<std::string>{"SFX/Player/sfx_player_jump", "SFX/Player/sfx_player_land"}));
    level.Frames(5);
    // Shows that the bit is gone by now, not how long it lasted.
    EXPECT_EQ(level.Controller().GetStateWord() & LANDING, 0u);
}

TEST(PlayerJump, HeldJumpKeyJumpsOnce)
{
    Level level;
    level.SettleOnFloor();
    level.TakeSounds();
    // Unlike a held D, which adds speed update after update, a held jump key must count once, for
    // its press.
    level.Hold(Key::Space);
    level.Frames(120);
    EXPECT_EQ(level.CountSounds("SFX/Player/sfx_player_jump"), 1);
}

TEST(PlayerJump, JumpsOntoThePlatform)
{
    Level level;
    level.SettleOnFloor(PlayerTest::kPlatformLeft - 80.0f);
    level.Tap({Key::Space});
    // Up past the platform's top, then over onto it.
    ASSERT_TRUE(level.FramesUntil([&] { return level.Collider().GetAABB().GetMin().y > PlayerTest::kPlatformTop + 20.0f; }, 60));
    // Pressed only when the box is 20 units clear of the top, so that it does not run into the
    // platform's side. Two frames of push are enough for the drift across.
    level.Hold(Key::D);
    level.Frames(2);
    level.Release(Key::D);
    ASSERT_TRUE(level.FramesUntil([&] { return (level.Controller().GetStateWord() & LANDING) != 0; }, 240));
    // Coming down on the floor would set LANDING as well, so the height is what shows that the
    // platform was reached.
    EXPECT_NEAR(level.Collider().GetAABB().GetMin().y, PlayerTest::kPlatformTop, 5.0f);
}

TEST(PlayerFall, RunningOffThePlatformFallsThenLandsOnTheFloor)
{
    Level level;
    level.PlayerTransform().SetTranslation(PlayerTest::kPlatformRight - 60.0f, PlayerTest::kPlatformTop + 80.0f);
    level.FramesUntil([&] { return level.Collider().IsGrounded(); }, 120);
    level.Frames(10);
    level.Hold(Key::D);
    bool fell = false;
    // The wait needs a memory: FALLING is cleared when LANDING is set, so the two are not seen in
    // the same frame. Once a real fall has been seen, fell stays true, and a LANDING bit from the
    // first drop onto the platform cannot end the wait.
    ASSERT_TRUE(level.FramesUntil(
        [&] {
            // The fall probe looks down from the player's position, so the state can say falling
            // while the box's back still rests on the platform's edge; only a fall below it counts.
            fell = fell || ((level.Controller().GetStateWord() & FALLING) != 0 &&
                            level.Collider().GetAABB().GetMin().y < PlayerTest::kPlatformTop - 20.0f);
            return fell && (level.Controller().GetStateWord() & LANDING) != 0;
        },
        240));
    EXPECT_NEAR(level.Collider().GetAABB().GetMin().y, PlayerTest::kFloorTop, 5.0f);
}

// ---- Touching other objects ---------------------------------------------------------------------

TEST(PlayerTouch, WalksThroughTheGhost)
{
    Level level;
    level.SettleOnFloor(-1000.0f);
    level.SpawnBox("Ghost", -900.0f, 56.0f, 48.0f, 112.0f, 1);
    level.Hold(Key::D);
    // At 750 units a second a 17 ms frame covers 12.75 units, so 30 frames are plenty for the 200
    // units past the ghost, unless it blocks the way.
    level.Frames(30);
    EXPECT_GT(level.PlayerTransform().GetTranslation().x, -800.0f);
}

// The frame in which the player's box first touches the enemy.
int FramesUntilTouch(Level& level)
{
    int frames = 0;
    // A result of 60 means that no touch came in time, which is why callers assert less than 60. A
    // touch seen only in the 60th frame also counts as too late.
    while (!level.Controller().IsDeathPending() && frames < 60)
    {
        level.Frame();
        ++frames;
    }
    return frames;
}

TEST(PlayerDeath, AnEnemyTouchStopsTimeOnceTwoFramesLaterAndNeverAgainAfterResume)
{
    Level level;
    level.SettleOnFloor();
    // Gives the history more than the 120 frames that a death rewinds; with fewer the game would
    // end instead of stopping time.
    level.Frames(130);
    GameStateManager& states = *level.GetEngine().GetGameStateManager();
    GameObject* enemy = level.SpawnBox("Enemy", 40.0f, 56.0f, 64.0f, 64.0f, 4);
    ASSERT_LT(FramesUntilTouch(level), 60);
    // Frame N had the touch; its delayed request runs in N + 1 and the overlay comes up in N + 2.
    EXPECT_FALSE(states.IsPaused());
    level.Frame();
    EXPECT_FALSE(states.IsPaused());
    EXPECT_TRUE(states.HasPendingChange());
    level.Frame();
    ASSERT_TRUE(states.IsPaused());
    // Being paused does not say which overlay is up; the cast shows that it is the time editor and
    // not the pause screen.
    auto* timeStop = dynamic_cast<TimeEditorState*>(states.GetOverlayState());
    ASSERT_NE(timeStop, nullptr);
    EXPECT_TRUE(timeStop->IsAfterDeath());

    // The overlay rewinds 120 frames by itself (the enemy, live in the newest of them, stays);
    // with the enemy gone the player resumes.
    GameState* levelState = states.GetGameState();
    // Five frames more than the rewind needs, so an index of exactly 120 also shows that it
    // stopped by itself.
    level.Frames(125);
    EXPECT_EQ(timeStop->GetCursor().GetIndex(), 120u);
    enemy->GetManager()->DestroyObject(enemy);
    level.Tap({Key::LeftShift});
    EXPECT_FALSE(states.IsPaused());
    // About five seconds of play: a death request left behind would stop time again within it.
    level.Frames(300);
    EXPECT_FALSE(states.IsPaused());
    // The same pointer as before the resume, so play went on in the old level and not in a new
    // one.
    EXPECT_EQ(states.GetGameState(), levelState);
    EXPECT_FALSE(level.Controller().IsDeathPending());
}

TEST(PlayerDeath, ATimeStopTheFrameAfterATouchIsTheDeathsOnlyTimeStop)
{
    Level level;
    level.SettleOnFloor();
    level.Frames(130);
    GameStateManager& states = *level.GetEngine().GetGameStateManager();
    GameObject* enemy = level.SpawnBox("Enemy", 40.0f, 56.0f, 64.0f, 64.0f, 4);
    ASSERT_LT(FramesUntilTouch(level), 60);
    // This asks for a time stop in the very frame in which the death's delayed request runs, so
    // two requests meet.
    level.Tap({Key::LeftShift});
    level.Frame();
    ASSERT_TRUE(states.IsPaused());
    auto* timeStop = dynamic_cast<TimeEditorState*>(states.GetOverlayState());
    ASSERT_NE(timeStop, nullptr);
    EXPECT_TRUE(timeStop->IsAfterDeath());
    // No overlay lies beneath the current one and no change is waiting, so the two requests ended
    // in a single time stop that belongs to the death.
    EXPECT_EQ(states.GetPushedOverlayCount(), 0u);
    EXPECT_FALSE(states.HasPendingChange());
    GameState* levelState = states.GetGameState();
    level.Frames(125);
    enemy->GetManager()->DestroyObject(enemy);
    level.Tap({Key::LeftShift});
    level.Frames(200);
    EXPECT_FALSE(states.IsPaused());
    EXPECT_EQ(states.GetGameState(), levelState);
    EXPECT_FALSE(level.Controller().IsDeathPending());
}

TEST(PlayerDeath, PauseTheFrameAfterATouchGivesWayToTheDeathsTimeStop)
{
    Level level;
    level.SettleOnFloor();
    level.Frames(130);
    GameStateManager& states = *level.GetEngine().GetGameStateManager();
    level.SpawnBox("Enemy", 40.0f, 56.0f, 64.0f, 64.0f, 4);
    ASSERT_LT(FramesUntilTouch(level), 60);
    level.Tap({Key::Escape});
    level.Frame();
    // A pause screen would make this cast null, so the result shows which of the two requests won.
    auto* timeStop = dynamic_cast<TimeEditorState*>(states.GetOverlayState());
    ASSERT_NE(timeStop, nullptr);
    EXPECT_TRUE(timeStop->IsAfterDeath());
    EXPECT_FALSE(states.HasPendingChange());
}

TEST(PlayerDeath, ADeathWithTooShortAHistoryEndsInTheGameOverScreen)
{
    Level level;
    level.SettleOnFloor();
    GameStateManager& states = *level.GetEngine().GetGameStateManager();
    // The test depends on this: there is no run of 130 frames here, so the history is shorter than
    // a death's rewind.
    ASSERT_LT(level.GetEngine().GetFrameDeque().GetSize(), TimeEditorState::kDeathRewindFrames);
    level.SpawnBox("Enemy", 40.0f, 56.0f, 64.0f, 64.0f, 4);
    ASSERT_LT(FramesUntilTouch(level), 60);
    // Two frames bring the death's request to its effect, as in the tests above, and the third is
    // to spare.
    level.Frames(3);
    EXPECT_FALSE(states.IsPaused());
    EXPECT_EQ(states.GetGameState()->GetKind(), kStateMenu);
}

TEST(PlayerDeath, ADashingPlayerDestroysTheEnemyWithAnExplosion)
{
    Level level;
    level.SettleOnFloor(-1000.0f);
    // Above the reach of the dash's shard trail (it kills silently), within the player's own box.
    GameObject* enemy = level.SpawnBox("Enemy", -700.0f, 215.0f, 64.0f, 48.0f, 4);
    level.TakeSounds();
    level.Tap({Key::E});
    level.Frames(40);
    EXPECT_TRUE(enemy->IsDestroyed());
    EXPECT_FALSE(level.Controller().IsDeathPending());
    // Tells the two kinds of kill apart: the shard trail kills without a sound, so one death sound
    // shows that the dashing player's own touch destroyed the enemy.
    EXPECT_EQ(level.CountSounds("SFX/Enemies/sfx_enemy_death"), 1);
    EXPECT_NE(level.Find("ExplosionEffect"), nullptr);
}
