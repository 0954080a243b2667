/*
 * Drives the player's dash, pound and vortex through a test level and checks their phases,
 * movement, shards, HUD icons and hold on the input. A typical test settles the player, sends an
 * ActionSignal and steps whole frames; the signal is delivered late in its frame, so the
 * controller acts on it one frame later. Fixed waits are therefore an ability's duration in frames
 * plus a few for the start. Where the moment depends on the physics, FramesUntil waits for a state
 * with an upper limit instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/EventSystem.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Gameplay/Input/ActionSignal.h"
#include "Gameplay/Player/AbilityDash.h"
#include "Gameplay/Player/AbilityPound.h"
#include "Gameplay/Player/AbilityVortex.h"
#include "Gameplay/Player/PlayerController.h"
#include "Gameplay/Player/PlayerHud.h"
#include "Gameplay/Player/PlayerTestLevel.h"
#include "Graphics/SpriteComponent.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"
#include "Platform/KeyCodes.h"

using PlayerTest::Level;

namespace
{
// Frames of 17 ms.
constexpr float kFrameSeconds = 0.017f;
// Rounds up so that the wait covers the whole duration: 0.3 s is 17.6 frames and gives 18, 1.4 s
// is 82.4 frames and gives 83.
int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / kFrameSeconds)); }

void Signal(Level& level, ActionSignal signal)
{
    EventSystem<ActionSignal>::Send(signal);
    level.Frame();
}

// The level's HUD icons, as the levels create them.
void AddIcons(Level& level)
{
    GameObjectManager& objects = level.GetLevelState()->GetData()->GetObjectManager();
    for (const char* name : {PlayerHud::kDashIcon, PlayerHud::kSlamIcon})
    {
        GameObject* icon = objects.CreateObject(name, 2, Transformation());
        // Compared as std::string so that the text counts and not the pointers.
        icon->AddComponent(new SpriteComponent(std::string(name) == PlayerHud::kDashIcon ? "UI_Dash.png" : "UI_Slam.png",
                                               14, glm::vec4(1.0f), "Default"));
        icon->Initialize();
    }
}

// Needs AddIcons to have run in this level first, because the icon and its sprite are used without
// a null check.
std::string IconTexture(Level& level, const char* icon)
{
    return level.Find(icon)->GetComponent<SpriteComponent>()->GetTexture();
}
}  // namespace

TEST(AbilityDash, PhasesRunTriggerMoveCooldownReady)
{
    Level level;
    level.SettleOnFloor(-1000.0f);
    AbilityDash& dash = level.Dash();
    // Empties the sound record, so that the exact comparison below sees the dash's sound alone.
    level.TakeSounds();
    Signal(level, ActionSignal::Dash);  // delivered at this frame's dispatch
    level.Frame();                      // the controller triggers, the ability is still in phase 1
    EXPECT_EQ(dash.GetState(), 1);
    EXPECT_TRUE(level.GetEngine().IsInputSuspended());
    level.Frame();
    EXPECT_EQ(dash.GetState(), 2);
    EXPECT_TRUE(dash.IsActive());
    EXPECT_FALSE(level.Body().UsesGravity());
    EXPECT_EQ(level.TakeSounds(), std::vector<std::string>{"SFX/Player/sfx_player_dash"});

    // One frame past the rounded-up move time, so that the change to the cooldown has happened
    // when it is checked.
    level.Frames(FramesFor(AbilityDash::kMoveSeconds) + 1);
    EXPECT_EQ(dash.GetState(), AbilityBase::kCoolingDown);
    EXPECT_FALSE(dash.IsActive());
    EXPECT_TRUE(level.Body().UsesGravity());
    EXPECT_FALSE(level.GetEngine().IsInputSuspended());
    // Nothing within reach: the dash carried the player its whole length.
    EXPECT_NEAR(level.PlayerTransform().GetTranslation().x, -1000.0f + AbilityDash::kReach, 2.0f);

    // A second dash during the cooldown does nothing.
    Signal(level, ActionSignal::Dash);
    level.Frame();
    EXPECT_EQ(dash.GetState(), AbilityBase::kCoolingDown);
    level.Frames(FramesFor(AbilityDash::kCooldownSeconds) + 1);
    EXPECT_EQ(dash.GetState(), AbilityBase::kReady);
    // The ability's phase and the controller's word are separate states, so the end of the dash
    // has to show in both.
    EXPECT_EQ(level.Controller().GetStateWord() & DASHING, 0u);
}

TEST(AbilityDash, LeavesAShardTrailAndStopsBesideAWall)
{
    Level level;
    level.SettleOnFloor(PlayerTest::kWallFace - 400.0f);
    Signal(level, ActionSignal::Dash);
    // The three extra frames are the two from the signal to phase 2, stepped singly in the test
    // above, and one to spare.
    level.Frames(FramesFor(AbilityDash::kMoveSeconds) + 3);
    const auto& box = level.Collider().GetAABB();
    // The box may press up to 5 units into the wall but has to end within 60 units of it. The
    // first limit fails a dash that goes through, the second one that stops too early.
    EXPECT_LE(box.GetMax().x, PlayerTest::kWallFace + 5.0f);
    EXPECT_GT(box.GetMax().x, PlayerTest::kWallFace - 60.0f);
    EXPECT_EQ(level.Dash().GetState(), AbilityBase::kCoolingDown);
    EXPECT_GE(level.GetLevelState()->GetData()->GetObjectManager().GetObjectsNamed("PoundObject").size(), 5u);
}

TEST(AbilityDash, FacingLeftDashesLeft)
{
    Level level;
    level.SettleOnFloor(0.0f);
    // The sign of the x scale is the facing: negating its absolute value turns the player left and
    // keeps the size.
    level.PlayerTransform().SetScaleOnX(-std::abs(level.PlayerTransform().GetScale().x));
    Signal(level, ActionSignal::Dash);
    level.Frames(FramesFor(AbilityDash::kMoveSeconds) + 3);
    EXPECT_NEAR(level.PlayerTransform().GetTranslation().x, -AbilityDash::kReach, 2.0f);
}

TEST(AbilityPound, PhasesHoverFallImpactCooldownReady)
{
    Level level;
    level.SettleOnFloor(-1000.0f);
    level.TakeSounds();
    level.Tap({Key::Space});
    level.Frames(12);
    // On the ground a pound signal makes the player crouch, so the jump must be under way before
    // the signal is sent.
    ASSERT_NE(level.Controller().GetStateWord() & JUMPING, 0u);
    AbilityPound& pound = level.Pound();
    Signal(level, ActionSignal::Pound);
    level.Frame();
    EXPECT_NE(level.Controller().GetStateWord() & POUNDING, 0u);
    EXPECT_EQ(pound.GetState(), 1);
    // Hovering, the body stands still in the air: only the step's gravity moves it.
    level.Frame();
    EXPECT_TRUE(pound.IsActive());
    EXPECT_LT(std::abs(level.Body().GetVelocity().y), 25.0f);
    ASSERT_TRUE(level.FramesUntil([&] { return pound.GetState() == 2; }, FramesFor(0.3f)));
    level.Frame();
    EXPECT_LT(level.Body().GetVelocity().y, -1000.0f);
    ASSERT_TRUE(level.FramesUntil([&] { return pound.HasSpawnedShards(); }, 60));
    // The shards made during the object pass are filed at the next one.
    level.Frame();
    EXPECT_FALSE(pound.IsActive());
    // The count can be exact because no dash ran in this level; a dash's trail is filed under the
    // same name.
    EXPECT_EQ(level.GetLevelState()->GetData()->GetObjectManager().GetObjectsNamed("PoundObject").size(),
              static_cast<std::size_t>(AbilityPound::kShardCount));
    EXPECT_EQ(level.CountSounds("SFX/Player/sfx_ability_groundpound"), 1);
    // The pound stops being active at the impact but enters its cooldown later, so this is a wait
    // of its own, at most 18 frames.
    ASSERT_TRUE(level.FramesUntil([&] { return pound.GetState() == AbilityBase::kCoolingDown; }, FramesFor(0.3f)));
    // The cooldown ran from the trigger: 1.4 s after it the pound is ready again.
    ASSERT_TRUE(level.FramesUntil([&] { return pound.GetState() == AbilityBase::kReady; }, FramesFor(1.4f)));
    EXPECT_EQ(level.Controller().GetStateWord() & POUNDING, 0u);
    // Counted again after the cooldown to show that the sound was not repeated.
    EXPECT_EQ(level.CountSounds("SFX/Player/sfx_ability_groundpound"), 1);
}

// A pound falls at more than 1000 units a second, which is over 17 units in one 17 ms frame, so a
// thin tile is where it would slip through first.
TEST(AbilityPound, PoundsOntoTheThinnestTileWithoutFallingThrough)
{
    Level level;
    // Over the 64-unit platform, well above it.
    level.PlayerTransform().SetTranslation(640.0f, 600.0f);
    level.Body().SetVelocityXY(0.0f, 0.0f);
    level.Frames(3);
    // The state word decides what a pound signal does. With FALLING set it counts as made in the
    // air, while an idle player would crouch.
    level.Controller().SetStateWord(FALLING);
    Signal(level, ActionSignal::Pound);
    ASSERT_TRUE(level.FramesUntil([&] { return level.Pound().GetState() == AbilityBase::kCoolingDown; }, 120));
    // Ten more frames let the contact settle before the lower edge is measured.
    level.Frames(10);
    EXPECT_NEAR(level.Collider().GetAABB().GetMin().y, PlayerTest::kPlatformTop, 8.0f);
    EXPECT_TRUE(level.Collider().IsGrounded());
}

TEST(AbilityShards, DestroyEnemiesNearbyAndIgnoreOtherGroups)
{
    Level level;
    level.SettleOnFloor(-1000.0f);
    // Both boxes are 64 wide and only 20 apart, so they overlap and the shard meets them in nearly
    // the same place. Their groups, 4 and 1, make the difference under test.
    GameObject* enemy = level.SpawnBox("Enemy", -800.0f, 300.0f, 64.0f, 64.0f, 4, true);
    GameObject* crate = level.SpawnBox("Crate", -820.0f, 300.0f, 64.0f, 64.0f, 1, true);
    // Without gravity both boxes stay at the shard's height during the three frames.
    enemy->GetComponent<RigidBody>()->SetUsesGravity(false);
    crate->GetComponent<RigidBody>()->SetUsesGravity(false);
    // A shard made from the archetype: group 0x10, ignores the player and group 8.
    ArchetypeObjectRequest request{"PoundObject", "PoundObject", glm::vec2(-800.0f, 300.0f), true};
    GameObject* real = level.GetLevelState()->GetData()->GetObjectManager().CreateArchetypeObject(request);
    EXPECT_EQ(real->GetComponent<BoxCollider>()->GetCollisionGroup(), 0x10u);
    // 0xA is 0x2 | 0x8. Masking first demands these two bits and leaves the others free.
    EXPECT_EQ(real->GetComponent<BoxCollider>()->GetIgnoreMask() & 0xAu, 0xAu);
    level.Frames(3);
    EXPECT_TRUE(enemy->IsDestroyed());
    EXPECT_FALSE(crate->IsDestroyed());
}

TEST(AbilityHud, IconsShowUsedCooldownAndReady)
{
    struct IconCase
    {
        bool secondSet;
        const char* suffix;
    };
    for (const IconCase& c : {IconCase{false, ""}, IconCase{true, "_2"}})
    {
        SCOPED_TRACE(c.suffix);
        // A new level for each case starts with both abilities ready, so no cooldown carries over.
        Level level;
        // The hook is set on the class, not on the level, and refers to c, so the end of the loop
        // body clears it before the next case.
        PlayerHud::SetSecondSetTest([&c] { return c.secondSet; });
        AddIcons(level);
        level.SettleOnFloor(-1000.0f);
        // The suffix goes in front of the extension: with "_2" the used dash icon is
        // UI_Dash_Used_2.png.
        const std::string s = c.suffix;
        Signal(level, ActionSignal::Dash);
        level.Frame();
        EXPECT_EQ(IconTexture(level, PlayerHud::kDashIcon), "UI_Dash_Used" + s + ".png");
        level.Frames(FramesFor(AbilityDash::kMoveSeconds) + 1);
        EXPECT_EQ(IconTexture(level, PlayerHud::kDashIcon), "UI_Dash_Cooldown" + s + ".png");
        level.Frames(FramesFor(AbilityDash::kCooldownSeconds) + 1);
        EXPECT_EQ(IconTexture(level, PlayerHud::kDashIcon), "UI_Dash" + s + ".png");

        level.Tap({Key::Space});
        level.Frames(12);
        Signal(level, ActionSignal::Pound);
        level.Frame();
        EXPECT_EQ(IconTexture(level, PlayerHud::kSlamIcon), "UI_Slam_Used" + s + ".png");
        ASSERT_TRUE(level.FramesUntil([&] { return level.Pound().GetState() == AbilityBase::kCoolingDown; }, 120));
        EXPECT_EQ(IconTexture(level, PlayerHud::kSlamIcon), "UI_Slam_Cooldown" + s + ".png");
        ASSERT_TRUE(level.FramesUntil([&] { return level.Pound().GetState() == AbilityBase::kReady; }, 120));
        EXPECT_EQ(IconTexture(level, PlayerHud::kSlamIcon), "UI_Slam" + s + ".png");
        PlayerHud::SetSecondSetTest(nullptr);
    }
}

TEST(AbilityInput, TheVictorysSuspensionSurvivesADashAndAPound)
{
    Level level;
    level.SettleOnFloor(-1000.0f);
    // The victory sequence stops the input reading; the player's last signals still arrive.
    level.GetEngine().SetInputSuspended(true);
    Signal(level, ActionSignal::Dash);
    level.Frames(FramesFor(AbilityDash::kMoveSeconds) + 3);
    ASSERT_EQ(level.Dash().GetState(), AbilityBase::kCoolingDown);
    // The dash has let go of its own hold, so the suspension still seen on the next line is the
    // one set at the start.
    EXPECT_FALSE(level.Dash().HoldsInputSuspension());
    EXPECT_TRUE(level.GetEngine().IsInputSuspended());

    // While the input reading is stopped a key tap would not start a jump, so the player is put in
    // the air by hand with a jump's upward speed of 800 and the JUMPING bit.
    level.Body().SetVelocityXY(0.0f, 800.0f);
    level.Controller().SetStateWord(JUMPING);
    level.Frames(5);
    Signal(level, ActionSignal::Pound);
    ASSERT_TRUE(level.FramesUntil([&] { return level.Pound().GetState() == AbilityBase::kCoolingDown; }, 120));
    EXPECT_TRUE(level.GetEngine().IsInputSuspended());
}

TEST(AbilityInput, AVictoryDuringADashKeepsTheInputSuspendedAfterTheDash)
{
    Level level;
    level.SettleOnFloor(-1000.0f);
    Signal(level, ActionSignal::Dash);
    level.Frames(3);
    ASSERT_TRUE(level.Dash().HoldsInputSuspension());
    // Suspensions are kept per holder: the ability's hold is separate from the one
    // SetInputSuspended makes, and input returns only when neither is left.
    ASSERT_TRUE(level.GetEngine().IsInputSuspendedBy(kInputHolderAbility));
    // The victory sequence starts while the dash is still moving.
    level.GetEngine().SetInputSuspended(true);
    level.Frames(FramesFor(AbilityDash::kMoveSeconds) + 3);
    ASSERT_EQ(level.Dash().GetState(), AbilityBase::kCoolingDown);
    EXPECT_FALSE(level.Dash().HoldsInputSuspension());
    EXPECT_FALSE(level.GetEngine().IsInputSuspendedBy(kInputHolderAbility));
    EXPECT_TRUE(level.GetEngine().IsInputSuspended()) << "the dash's end lifted the victory's suspension";
    // And the victory's end leaves nothing held.
    level.GetEngine().SetInputSuspended(false);
    EXPECT_FALSE(level.GetEngine().IsInputSuspended());
}

TEST(AbilityInput, ALevelReplacedMidDashLeavesNoSuspensionBehind)
{
    Level level;
    level.SettleOnFloor(-1000.0f);
    Signal(level, ActionSignal::Dash);
    level.Frames(3);
    // Shows that the dash still holds the input at the moment the level is replaced; otherwise the
    // last check would prove nothing.
    ASSERT_TRUE(level.Dash().HoldsInputSuspension());
    GameStateManager& states = *level.GetEngine().GetGameStateManager();
    // The dash does not get to its own end here, so its hold has to be released as the level goes.
    // The three frames after the request give the change time to take place.
    states.SetGameState(states.GetGameState()->NewInstance());
    level.Frames(3);
    EXPECT_FALSE(level.GetEngine().IsInputSuspended()) << "the next level would get no input";
}

TEST(AbilityVortex, NothingStartsItAndTriggeringCastsOneVortex)
{
    Level level;
    level.SettleOnFloor(-1000.0f);
    Signal(level, ActionSignal::Vortex);
    level.Frames(3);
    AbilityVortex& vortex = *level.Player().GetComponent<AbilityVortex>();
    EXPECT_EQ(vortex.GetState(), AbilityBase::kReady);

    // Called directly, because the signal above has just been shown to start nothing.
    vortex.Trigger();
    EXPECT_TRUE(level.GetEngine().IsInputSuspended());
    // 0.1 s is 5.9 frames, so this waits 6 + 2 = 8 frames.
    level.Frames(FramesFor(0.1f) + 2);
    ASSERT_NE(vortex.GetVortexObject(), nullptr);
    // The vortex is filed under the name "Default", and a count of one shows that a single trigger
    // cast it once.
    EXPECT_EQ(level.GetLevelState()->GetData()->GetObjectManager().GetObjectsNamed("Default").size(), 1u);
    level.Frames(FramesFor(0.5f) + 1);
    EXPECT_EQ(vortex.GetState(), AbilityBase::kCoolingDown);
    EXPECT_FALSE(level.GetEngine().IsInputSuspended());
    // Kept before the long wait, so that the last check is on this very vortex whatever the
    // component points to by then.
    GameObject* made = vortex.GetVortexObject();
    level.Frames(FramesFor(5.0f));
    EXPECT_EQ(vortex.GetState(), AbilityBase::kReady);
    EXPECT_TRUE(made->IsDestroyed());
}
