/*
 * Drives a whole level through simulated keys and pad input and checks the time stop: recording,
 * rewinding, cancelling, resuming and the ghost that a resume leaves behind. The usual path is
 * RecordRun, which fills the history to an exact length, then StopTime to bring up the overlay,
 * then Rewind or direct cursor steps, and at the end a second tap of left shift to resume or E to
 * cancel. The history counts back from the newest frame, so a resume at index n drops the n newest
 * frames and hands them to a ghost. Every test builds its own Level, so no history carries over
 * between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Overlays/GameOverGameState.h"
#include "GameStates/TimeEditorState.h"
#include "Gameplay/Input/InputSystem.h"
#include "Gameplay/Player/PlayerController.h"
#include "Gameplay/Player/PlayerTestLevel.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Gameplay/TimeControl/GhostInput.h"
#include "Gameplay/TimeControl/SpawnGhost.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/ParallaxComponent.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Graphics/Skeleton/SpineObject.h"
#include "Physics/RigidBody.h"
#include "Platform/KeyCodes.h"

using PlayerTest::Level;

namespace
{
GameStateManager& States(Level& level) { return *level.GetEngine().GetGameStateManager(); }

// Null while no overlay is up or when the overlay is of another type, so tests also use it to ask
// whether time is stopped.
TimeEditorState* TimeStop(Level& level) { return dynamic_cast<TimeEditorState*>(States(level).GetOverlayState()); }

// Empties the history and records exactly count frames with the player running right.
void RecordRun(Level& level, std::size_t count)
{
    level.SettleOnFloor(-1500.0f);
    level.Hold(Key::D);
    level.Frames(4);
    // The four frames before this get the player moving. Clearing only now keeps the settling and
    // the start of the run out of the history, so that the counted frames show a player under way.
    level.GetEngine().GetFrameDeque().Clear();
    // The limit of count + 10 frames ends the wait if recording stalls; the assertion below then
    // reports the short history.
    level.FramesUntil([&] { return level.GetEngine().GetFrameDeque().GetSize() >= count; }, static_cast<int>(count) + 10);
    level.Release(Key::D);
    // The length must match exactly, because the death tests depend on which side of 120 frames
    // the history lies.
    ASSERT_EQ(level.GetEngine().GetFrameDeque().GetSize(), count);
}

// Presses the time-stop key and lets the overlay come up.
void StopTime(Level& level)
{
    // A tap runs a frame of its own; the overlay is only expected after one more.
    level.Tap({Key::LeftShift});
    level.Frame();
    ASSERT_NE(TimeStop(level), nullptr);
}

// Holds the rewind key (A) for `frames` frames of the time stop, then lets go.
void Rewind(Level& level, int frames)
{
    level.Hold(Key::A);
    level.Frames(frames);
    level.Release(Key::A);
}

glm::vec2 PlayerAt(Level& level) { return glm::vec2(level.PlayerTransform().GetTranslation()); }

// Destroyed ghosts are listed too, because they stay filed under their name. A test that wants to
// know whether a ghost is gone must ask IsDestroyed, not the size of this list.
std::vector<GameObject*> Ghosts(Level& level)
{
    std::vector<GameObject*> ghosts;
    for (const auto& entry : level.GetLevelState()->GetData()->GetObjectManager().GetObjectsNamed("Ghost"))
        ghosts.push_back(entry.second);
    return ghosts;
}
}  // namespace

// ---- After a death ------------------------------------------------------------------------------

TEST(TimeStopDeath, With119FramesTheGameIsOver)
{
    // 119 is one frame short of the 120 that the automatic rewind after a death goes through, so
    // the game over state must take the place of the overlay.
    Level level;
    RecordRun(level, 119);
    StartDeathTimeStop();
    level.Frame();
    EXPECT_FALSE(States(level).IsPaused());
    auto* gameOver = dynamic_cast<GameOverGameState*>(States(level).GetGameState());
    ASSERT_NE(gameOver, nullptr);
    // Retry has a fresh level to start.
    EXPECT_NE(gameOver->GetLevelToRetry(), nullptr);
}

// Records 130 frames, ten more than the automatic rewind uses, so that there is still history left
// to rewind into by hand afterwards.
TEST(TimeStopDeath, With120FramesTheOverlayRewindsOneFramePerUpdateAndNeverUnwindsCloser)
{
    Level level;
    RecordRun(level, 130);
    StartDeathTimeStop();
    level.Frame();
    TimeEditorState* timeStop = TimeStop(level);
    ASSERT_NE(timeStop, nullptr);
    ASSERT_TRUE(timeStop->IsAfterDeath());
    // No key is held here: the overlay moves the cursor by itself, and checking the index after
    // every frame shows that it neither skips nor pauses on the way to 120.
    for (std::size_t i = 1; i <= 120; ++i)
    {
        level.Frame();
        ASSERT_EQ(timeStop->GetCursor().GetIndex(), i);
    }
    // Until now resume and cancel were refused; from here on the player decides.
    EXPECT_TRUE(timeStop->CanEndTimeStop());
    // D would unwind towards the present, but after a death 120 is the closest the cursor may
    // come, so five frames of it change nothing.
    level.Hold(Key::D);
    level.Frames(5);
    EXPECT_EQ(timeStop->GetCursor().GetIndex(), 120u);
    level.Release(Key::D);
    Rewind(level, 3);
    // With no key held the cursor must stay where the three manual steps left it, at 120 + 3 =
    // 123.
    level.Frame();
    EXPECT_EQ(timeStop->GetCursor().GetIndex(), 123u);
    level.Hold(Key::D);
    // Six frames are twice what is needed: three lead from 123 back to 120, and the other three
    // must be stopped by the limit.
    level.Frames(6);
    level.Release(Key::D);
    EXPECT_EQ(timeStop->GetCursor().GetIndex(), 120u);
}

// Tries both ways out of the overlay, left shift and E, while the automatic rewind is still
// running, and expects the rewind to carry on as if no key had been pressed.
TEST(TimeStopDeath, ResumeAndCancelAreRefusedDuringTheAutomaticRewind)
{
    Level level;
    RecordRun(level, 130);
    StartDeathTimeStop();
    level.Frame();
    TimeEditorState* timeStop = TimeStop(level);
    ASSERT_NE(timeStop, nullptr);
    level.Frames(10);
    // Drops the sounds heard so far, so that the count below covers only the two refused taps.
    level.TakeSounds();
    level.Tap({Key::LeftShift});
    level.Tap({Key::E});
    level.Frame();
    // Comparing the pointer shows that it is still the same overlay, not one that was closed and
    // opened again by the tap.
    EXPECT_EQ(TimeStop(level), timeStop);
    EXPECT_FALSE(level.GetEngine().GetFrameDeque().IsCancelling());
    EXPECT_EQ(level.CountSounds("SFX/Player/sfx_unwind"), 0);
    // Ten frames, one for each of the two taps and one more frame give 13, so the refused keys did
    // not cost the rewind a step.
    EXPECT_EQ(timeStop->GetCursor().GetIndex(), 13u);
}

// Checks StepBackOnce and StepForwardOnce, which report through their return value whether the
// cursor moved, first during the automatic rewind and then at its end.
TEST(TimeStopDeath, SingleStepsKeepTheAfterDeathLimits)
{
    Level level;
    RecordRun(level, 130);
    StartDeathTimeStop();
    level.Frame();
    TimeEditorState* timeStop = TimeStop(level);
    ASSERT_NE(timeStop, nullptr);
    level.Frames(10);
    // During the automatic rewind a single step does nothing either way.
    const std::size_t during = timeStop->GetCursor().GetIndex();
    EXPECT_FALSE(timeStop->StepBackOnce());
    EXPECT_FALSE(timeStop->StepForwardOnce());
    EXPECT_EQ(timeStop->GetCursor().GetIndex(), during);
    level.FramesUntil([&] { return timeStop->GetCursor().GetIndex() >= 120u; }, 200);
    // The wait above would also end on a larger index; this makes sure that the rewind stopped at
    // exactly 120.
    ASSERT_EQ(timeStop->GetCursor().GetIndex(), 120u);
    // Then: never closer than 120 frames to the present, but back and forth beyond it.
    EXPECT_FALSE(timeStop->StepForwardOnce());
    // Goes 120, 121, 120 and is then refused, so the limit holds again after the cursor has been
    // beyond it.
    EXPECT_TRUE(timeStop->StepBackOnce());
    EXPECT_EQ(timeStop->GetCursor().GetIndex(), 121u);
    EXPECT_TRUE(timeStop->StepForwardOnce());
    EXPECT_FALSE(timeStop->StepForwardOnce());
    EXPECT_EQ(timeStop->GetCursor().GetIndex(), 120u);
    // Through the input system's senders and the game's routes, with their sounds.
    level.TakeSounds();
    // The index is read without a frame in between, so the step has to happen while the message is
    // being sent.
    level.GetEngine().GetInputSystem().SendTimeRewind();
    EXPECT_EQ(timeStop->GetCursor().GetIndex(), 121u);
    level.GetEngine().GetInputSystem().SendTimeUnwind();
    EXPECT_EQ(timeStop->GetCursor().GetIndex(), 120u);
    level.Frame();
    // Only the one accepted unwind may be heard; the earlier steps came before the sounds were
    // dropped.
    EXPECT_EQ(level.CountSounds("SFX/Player/sfx_unwind"), 1);
}

// ---- Rewind, unwind, cancel, resume --------------------------------------------------------------

TEST(TimeStopCursor, RewindingTenAndUnwindingTenComesBackToThePresent)
{
    Level level;
    RecordRun(level, 60);
    // Taken before time stops, this is the position that the last unwind step has to bring back.
    const glm::vec2 present = PlayerAt(level);
    StopTime(level);
    RewindCursor& cursor = TimeStop(level)->GetCursor();
    std::vector<glm::vec2> seen;
    level.Hold(Key::A);
    for (int i = 0; i < 10; ++i)
    {
        level.Frame();
        seen.push_back(PlayerAt(level));
    }
    level.Release(Key::A);
    ASSERT_EQ(cursor.GetIndex(), 10u);
    // Makes sure the player really moved during the ten frames. For a standing player the
    // comparisons below would hold whatever the cursor restored.
    EXPECT_LT(seen.back().x, present.x - 50.0f);
    level.Hold(Key::D);
    // A step back restores the frame at the index and then raises it, while a step forward lowers
    // the index first. Ten steps back therefore end at index 10 showing frame 9, and the first
    // unwind step shows frame 9 once more. The last one restores frame 0, the present, which is
    // also what the first rewind step showed.
    for (int i = 0; i < 10; ++i)
    {
        level.Frame();
        // Unwinding restores the frames 9 down to 0: the way back, in reverse.
        EXPECT_EQ(PlayerAt(level), seen[static_cast<std::size_t>(9 - i)]) << "unwind step " << i;
    }
    level.Release(Key::D);
    EXPECT_EQ(cursor.GetIndex(), 0u);
    EXPECT_EQ(PlayerAt(level), present);
}

// A cancel plays the way back one frame per update instead of jumping to the present. From index 8
// the tap's own frame leads to 7 and seven more frames lead to 0.
TEST(TimeStopCursor, CancellingAfterEightStepsTakesEightFramesThenTheOverlayGoes)
{
    Level level;
    RecordRun(level, 60);
    const glm::vec2 present = PlayerAt(level);
    StopTime(level);
    RewindCursor& cursor = TimeStop(level)->GetCursor();
    Rewind(level, 8);
    ASSERT_EQ(cursor.GetIndex(), 8u);
    level.Tap({Key::E});
    EXPECT_TRUE(level.GetEngine().IsInputSuspended());
    // The cancel frame takes the first step.
    EXPECT_EQ(cursor.GetIndex(), 7u);
    level.Frames(7);
    EXPECT_EQ(cursor.GetIndex(), 0u);
    EXPECT_EQ(PlayerAt(level), present);
    // Reaching the present does not close the overlay in the same frame; it gets two more to go
    // away and give the input back.
    level.Frames(2);
    EXPECT_FALSE(States(level).IsPaused());
    EXPECT_FALSE(level.GetEngine().IsInputSuspended());
    EXPECT_FALSE(level.GetEngine().GetFrameDeque().IsCancelling());
    // A cancel drops no frames, so all 60 must still be there. There may be more, because
    // recording can go on once the overlay has gone.
    EXPECT_EQ(level.GetEngine().GetFrameDeque().GetSize() >= 60u, true);
}

TEST(TimeStopCursor, ResumeDropsTheNewerFramesAndTheBodyMovesOnWithItsRecordedVelocity)
{
    Level level;
    RecordRun(level, 60);
    StopTime(level);
    Rewind(level, 20);
    ASSERT_EQ(TimeStop(level)->GetCursor().GetIndex(), 20u);
    const glm::vec2 rewoundTo = PlayerAt(level);
    const float recordedSpeed = level.Body().GetVelocity().x;
    // Shows that rewinding restored the speed of the run to the body as well; a body at rest would
    // fail here.
    EXPECT_GT(recordedSpeed, 100.0f);
    level.Tap({Key::LeftShift});
    EXPECT_FALSE(States(level).IsPaused());
    // Resuming at index 20 removes the 20 newest of the 60 frames. The same 20 become the parts of
    // the ghost, so none is lost or used twice.
    EXPECT_EQ(level.GetEngine().GetFrameDeque().GetSize(), 40u);
    ASSERT_EQ(Ghosts(level).size(), 1u);
    EXPECT_EQ(Ghosts(level).front()->GetComponent<GhostInput>()->GetPartCount(), 20u);
    // No direction key is held any more, so the player can only get further through the velocity
    // restored with the frame.
    level.Frames(2);
    EXPECT_GT(PlayerAt(level).x, rewoundTo.x);
}

// Resumes at index 0, where there is nothing to drop. A ghost is still spawned, but with an empty
// list of parts.
TEST(TimeStopCursor, ResumingAtOnceRemovesNoFrameAndLeavesAStillGhost)
{
    Level level;
    RecordRun(level, 30);
    StopTime(level);
    level.Tap({Key::LeftShift});
    EXPECT_EQ(level.GetEngine().GetFrameDeque().GetSize(), 30u);
    ASSERT_EQ(Ghosts(level).size(), 1u);
    GhostInput& ghost = *Ghosts(level).front()->GetComponent<GhostInput>();
    EXPECT_EQ(ghost.GetPartCount(), 0u);
    level.Frames(3);
    // An index below zero means the replay is over and the ghost holds still. Without parts it has
    // to be there from the start, and it must neither fail nor vanish early.
    EXPECT_LT(ghost.GetReplayIndex(), 0);
    EXPECT_FALSE(Ghosts(level).front()->IsDestroyed());
}

TEST(TimeStopCursor, AFullyPulledPadTriggerRewindsFourFramesPerUpdate)
{
    struct TriggerCase
    {
        std::uint8_t trigger;
        std::size_t steps;
    };
    // Every case gets a fresh level, since the one before has resumed and changed its history.
    for (const TriggerCase& c : {TriggerCase{255, 4}, TriggerCase{31, 1}, TriggerCase{128, 3}})
    {
        SCOPED_TRACE(static_cast<int>(c.trigger));
        Level level;
        RecordRun(level, 60);
        PadState pad;
        pad.leftTrigger = 255;  // stops time once the repeat timer has run out
        level.SetPad(pad);
        // The trigger acts only after its repeat timer has run out, so the number of frames until
        // the overlay appears is not fixed.
        ASSERT_TRUE(level.FramesUntil([&] { return TimeStop(level) != nullptr; }, 30));
        TimeEditorState* timeStop = TimeStop(level);
        pad.leftTrigger = c.trigger;
        level.SetPad(pad);
        // Lets one frame pass with the new trigger value before measuring. How far the full pull
        // has rewound by now is not known, so only the difference from here on is compared.
        level.Frame();
        const std::size_t before = timeStop->GetCursor().GetIndex();
        level.Frames(2);
        // Over two updates the expected differences are 8 for a trigger at 255, 2 at 31 and 6 at
        // 128.
        EXPECT_EQ(timeStop->GetCursor().GetIndex() - before, 2 * c.steps);
        // A held: resume.
        pad.leftTrigger = 0;
        pad.buttons = PadButton::A;
        level.SetPad(pad);
        level.Frame();
        EXPECT_FALSE(States(level).IsPaused());
        level.ReleasePad();
    }
}

// ---- Restoring the world ------------------------------------------------------------------------

TEST(TimeStopRestore, ADestroyedEnemyComesBackWhenRewoundPastItsDeathAndGoesAgainForward)
{
    Level level;
    RecordRun(level, 10);
    // The enemy is alive for the next five recorded frames and destroyed for the five after them.
    // Counted from the present, frames 0 to 4 show it destroyed and frame 5 is the newest that
    // shows it alive.
    GameObject* enemy = level.SpawnBox("Enemy", 3000.0f, 300.0f, 64.0f, 64.0f, 4);
    level.Frames(5);
    enemy->GetManager()->DestroyObject(enemy);
    level.Frames(5);
    StopTime(level);
    // The cursor is stepped directly, so no game frame runs between a step and its check.
    RewindCursor& cursor = TimeStop(level)->GetCursor();
    for (int i = 0; i < 5; ++i)
        cursor.StepBack();
    EXPECT_TRUE(enemy->IsDestroyed());
    // The sixth step restores frame 5, the last one recorded before the destruction. The same
    // object comes back, so the old pointer remains usable.
    cursor.StepBack();
    EXPECT_FALSE(enemy->IsDestroyed());
    // Six steps forward lead back to index 0, and on the way the enemy has to be destroyed a
    // second time.
    for (int i = 0; i < 6; ++i)
        cursor.StepForward();
    EXPECT_TRUE(enemy->IsDestroyed());
}

TEST(TimeStopRestore, ComponentsComeBackIntoTheirOwnNamesAndMissingOnesAreSkipped)
{
    Level level;
    GameObject* marker = level.SpawnBox("Marker", 3000.0f, 300.0f, 64.0f, 64.0f, 8);
    // A second component of the same type on one object: the type alone cannot tell a restored
    // frame which one to write to, only the name can.
    auto* second = marker->AddComponent(new TransformComponent(), "Second");
    // Leaves only the five frames of the loop in the history, so that every index matches a known
    // i.
    level.GetEngine().GetFrameDeque().Clear();
    for (int i = 0; i < 5; ++i)
    {
        marker->GetComponent<TransformComponent>()->SetTranslation(3000.0f + i, 300.0f);
        // The two components get very different positions, so a mix-up of their names would show
        // in the x checked below.
        second->SetTranslation(-100.0f * i, 7.0f);
        level.Frame();
    }
    // The recorded frames still hold this component although the object no longer has it.
    // Restoring must pass over it without throwing and without adding it again.
    marker->RemoveComponent<TransformComponent>("Second");
    StopTime(level);
    RewindCursor& cursor = TimeStop(level)->GetCursor();
    // Four frames back: the frame recorded with i = 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_NO_THROW(cursor.StepBack());
    // The four steps restore the frames with i = 4, 3, 2 and 1, which gives 3000 + 1.
    EXPECT_FLOAT_EQ(marker->GetComponent<TransformComponent>()->GetTranslation().x, 3001.0f);
    EXPECT_FALSE(marker->HasComponent<TransformComponent>("Second"));
}

// ---- The ghost ----------------------------------------------------------------------------------

TEST(TimeStopGhost, ReplaysTheRewoundRunOldestFirstThenHoldsStillThenDiesOnce)
{
    Level level;
    RecordRun(level, 40);
    StopTime(level);
    Rewind(level, 30);
    // The rewound run, oldest first.
    std::vector<glm::vec2> recorded;
    {
        // Has to be read before the resume, because that removes these 30 frames from the history.
        const FrameDeque& history = level.GetEngine().GetFrameDeque();
        // Counts from 29 down to 0, from the oldest rewound frame to the newest. The comparison
        // comes before the decrement, so the unsigned index ends the loop at 0 instead of wrapping
        // round inside it.
        for (std::size_t i = 30; i-- > 0;)
        {
            for (const ComponentSnapshot& part : history.GetFrame(i).GetPlayerComponents())
            {
                // The cast below is unchecked, so the type name has to be compared first.
                if (part.GetTypeName() == TransformComponent::TypeName())
                    recorded.push_back(glm::vec2(static_cast<const TransformComponent&>(part.GetClone()).GetTranslation()));
            }
        }
    }
    ASSERT_EQ(recorded.size(), 30u);
    level.Tap({Key::LeftShift});
    ASSERT_EQ(Ghosts(level).size(), 1u);
    GameObject& ghost = *Ghosts(level).front();
    GhostInput& input = *ghost.GetComponent<GhostInput>();
    EXPECT_EQ(ghost.GetComponent<C_SpineAnimation>()->GetLayer(), 10);
    level.TakeSounds();

    std::vector<glm::vec2> shown;
    int lastIndex = input.GetReplayIndex();
    // The ghost steps by accumulated time, not once per frame, so a position is noted only when
    // the index has changed. Thirty parts start at index 29, and the step to -1 still shows a
    // part; it is noted before the loop ends.
    for (int frame = 0; frame < 60 && input.GetReplayIndex() >= 0; ++frame)
    {
        level.Frame();
        if (input.GetReplayIndex() != lastIndex)
        {
            shown.push_back(glm::vec2(ghost.GetComponent<TransformComponent>()->GetTranslation()));
            lastIndex = input.GetReplayIndex();
        }
    }
    ASSERT_EQ(shown.size(), 30u);
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        // The ghost's box rests on the floor like the player's did; the solver may lift it a hair.
        EXPECT_FLOAT_EQ(shown[i].x, recorded[i].x) << "step " << i;
        EXPECT_NEAR(shown[i].y, recorded[i].y, 0.5f) << "step " << i;
    }

    // Then it holds still for 299 steps (0.02 s each) and disappears with one sound.
    ASSERT_TRUE(level.FramesUntil([&] { return ghost.IsDestroyed(); }, 400));
    // The index goes on counting down below zero during the hold, and this is the value at which
    // the ghost disappears.
    EXPECT_EQ(input.GetReplayIndex(), -GhostInput::kHoldSteps - 1);
    // Runs on after the ghost has gone, so that a death sound played repeatedly would be counted.
    level.Frames(20);
    EXPECT_EQ(level.CountSounds("SFX/Player/sfx_ghost_death"), 1);
}

// Calls Update directly with chosen times, which makes the moment of each step exact instead of
// depending on the length of a frame.
TEST(TimeStopGhost, StepsOnlyWhenTheAccumulatedTimeReachesItsPeriodAndOneStepPerCall)
{
    Level level;
    std::vector<ObjectSnapshot> parts;
    for (int i = 0; i < 3; ++i)
    {
        auto list = std::make_shared<ObjectSnapshot::ComponentList>();
        // Parts are stored newest first, so x is 300, 200 and 100 for i = 0, 1 and 2, and the
        // replay begins with the last entry.
        list->emplace_back(new TransformComponent(glm::vec2(100.0f * (3 - i), 50.0f), 0.0f, glm::vec2(64.0f)));
        parts.emplace_back(nullptr, kLifeInitialized, std::move(list));
    }
    GameObject* ghost = SpawnGhost(*level.GetLevelState(), std::move(parts),
                                   level.PlayerTransform());
    GhostInput& input = *ghost->GetComponent<GhostInput>();
    ASSERT_EQ(input.GetReplayIndex(), 2);
    float small = 0.015f;
    input.Update(&small);
    EXPECT_EQ(input.GetReplayIndex(), 2);
    // 0.015 s alone is below the period of 0.02 s; the second call brings the total to 0.03 s and
    // causes one step.
    input.Update(&small);
    EXPECT_EQ(input.GetReplayIndex(), 1);  // the oldest part (x 100) is shown
    EXPECT_FLOAT_EQ(ghost->GetComponent<TransformComponent>()->GetTranslation().x, 100.0f);
    float longFrame = 1.0f;
    // A whole second holds fifty periods, yet the ghost may advance by only one part per call, so
    // a long frame does not skip parts of the replay.
    input.Update(&longFrame);
    EXPECT_EQ(input.GetReplayIndex(), 0);
    EXPECT_FLOAT_EQ(ghost->GetComponent<TransformComponent>()->GetTranslation().x, 200.0f);
}

// A gone ghost stays filed in its level (destroyed objects only shut down), so it must not keep
// the rewound span it replayed: a long visit with many resumes would hold every span ever rewound.
TEST(TimeStopGhost, AGhostThatHasGoneLetsGoOfItsParts)
{
    Level level;
    RecordRun(level, 60);
    StopTime(level);
    Rewind(level, 40);
    level.Tap({Key::LeftShift});
    ASSERT_EQ(Ghosts(level).size(), 1u);
    GameObject& ghost = *Ghosts(level).front();
    GhostInput& input = *ghost.GetComponent<GhostInput>();
    ASSERT_GE(input.GetPartCount(), 30u);

    // Hand-made parts on a second ghost show the lists themselves are freed, not only counted.
    std::vector<std::weak_ptr<const ObjectSnapshot::ComponentList>> lists;
    std::vector<ObjectSnapshot> parts;
    for (int i = 0; i < 3; ++i)
    {
        auto list = std::make_shared<ObjectSnapshot::ComponentList>();
        list->emplace_back(new TransformComponent(glm::vec2(10.0f * i, 50.0f), 0.0f, glm::vec2(64.0f)));
        // The weak pointer has to be taken before the list is moved away two lines on. It does not
        // keep the list alive, so it can show later whether the ghost released it.
        lists.push_back(list);
        parts.emplace_back(nullptr, kLifeInitialized, std::move(list));
    }
    GameObject* second = SpawnGhost(*level.GetLevelState(), std::move(parts), level.PlayerTransform());
    GhostInput& secondInput = *second->GetComponent<GhostInput>();

    // While it replays and holds still, a ghost keeps its parts (a rewind may step it back).
    level.Frames(20);
    EXPECT_FALSE(ghost.IsDestroyed());
    EXPECT_GE(input.GetPartCount(), 30u);
    EXPECT_EQ(secondInput.GetPartCount(), 3u);

    // The two ghosts have different numbers of parts and so end at different times; the wait has
    // to cover both.
    ASSERT_TRUE(level.FramesUntil([&] { return ghost.IsDestroyed() && second->IsDestroyed(); }, 600));
    EXPECT_EQ(input.GetPartCount(), 0u);
    EXPECT_EQ(secondInput.GetPartCount(), 0u);
    // An expired pointer proves that no owner of the list is left, neither in the ghost nor in a
    // copy elsewhere.
    for (const auto& list : lists)
        EXPECT_TRUE(list.expired());
    // Still filed: only its parts went.
    EXPECT_EQ(Ghosts(level).size(), 2u);
}

TEST(TimeStopGhost, ABroughtBackGhostKeepsItsLayer)
{
    Level level;
    RecordRun(level, 10);
    StopTime(level);
    level.Tap({Key::LeftShift});
    GameObject& ghost = *Ghosts(level).front();
    GhostInput& input = *ghost.GetComponent<GhostInput>();
    // Jumps to the end of the hold, so that three frames are enough for the ghost to disappear.
    input.SetReplayIndex(-GhostInput::kHoldSteps);
    level.Frames(3);
    ASSERT_TRUE(ghost.IsDestroyed());
    // Puts the index back into the holding range, as a rewind past the ghost's end would. The next
    // Update has to bring the object back to life.
    input.SetReplayIndex(-5);
    float full = 1.0f;
    input.Update(&full);
    level.Frame();
    ASSERT_FALSE(ghost.IsDestroyed());
    ASSERT_NE(ghost.GetComponent<C_SpineAnimation>()->GetSpineObject(), nullptr);
    // Asks the Spine object itself, not just the component, because the layer must also have
    // reached the object after the return.
    EXPECT_EQ(ghost.GetComponent<C_SpineAnimation>()->GetSpineObject()->GetLayer(), 10);
}

// ---- Nothing stays frozen -----------------------------------------------------------------------

TEST(TimeStopFreeze, ATimeStopInAStateThatRecordsNothingOpensNothingAndFreezesNothing)
{
    Level level(false, PlayerTest::FixturePath("PlayerTest.level"), 0.0f);
    level.SettleOnFloor();
    level.TakeSounds();
    level.Tap({Key::LeftShift});
    // One frame more than StopTime needs to bring up the overlay, so a late opening would be
    // noticed too.
    level.Frames(2);
    EXPECT_FALSE(States(level).IsPaused());
    // A time scale of zero would mean that the player's animation had been frozen with no overlay
    // there to release it again.
    EXPECT_GT(level.Animation().GetSpineObject()->GetTimeScale(), 0.0f);
    EXPECT_EQ(level.CountSounds("SFX/Player/sfx_rewind_trigger"), 0);
}

// ---- The look of a stopped world ----------------------------------------------------------------

TEST(TimeStopLook, StoppingGreysTheWorldDeepensTheBackgroundsAndResumingLeavesOnlyTheGhostsLayerMarked)
{
    Level level;
    GameObject* parallax =
        level.GetLevelState()->GetData()->GetObjectManager().CreateObject("Parallax", 2, Transformation());
    parallax->AddComponent(new ParallaxComponent());
    parallax->Initialize();
    const unsigned backgrounds = parallax->GetComponent<ParallaxComponent>()->GetLayerCount();
    // With a single background the loop below could not show that the vignette grows from layer to
    // layer.
    ASSERT_GT(backgrounds, 1u);
    RecordRun(level, 20);
    StopTime(level);
    GraphicsSystem& g = level.GetEngine().GetGraphicsSystem();
    using G = GraphicsSystem;
    // The backgrounds lie on the layers from 0 up and get 1.0, 1.5, 2.0 and so on.
    for (unsigned i = 0; i < backgrounds; ++i)
        EXPECT_FLOAT_EQ(g.GetEffectIntensity(G::kEffectVignette, static_cast<int>(i)), 1.0f + 0.5f * i) << i;
    EXPECT_FLOAT_EQ(g.GetEffectIntensity(G::kEffectVignette, 9), 1.0f);
    EXPECT_FLOAT_EQ(g.GetEffectIntensity(G::kEffectTapeRewind, 9), 0.1f);
    EXPECT_FLOAT_EQ(g.GetEffectIntensity(G::kEffectTapeRewind, 10), 2.0f);
    EXPECT_FALSE(g.IsEffectEnabled(G::kEffectTapeRewind, 11));
    EXPECT_FLOAT_EQ(g.GetEffectIntensity(G::kEffectBlackAndWhite, 9), 0.2f);
    EXPECT_FALSE(g.IsEffectEnabled(G::kEffectBlackAndWhite, 11));
    EXPECT_TRUE(g.IsEffectEnabled(G::kEffectBlackAndWhite, 10));

    level.Tap({Key::LeftShift});
    level.Frame();
    // Samples a background and the layers directly below and above the ghost's layer 10; they must
    // be back to a plain vignette of 0.5.
    for (int layer : {0, 9, 11})
    {
        EXPECT_FALSE(g.IsEffectEnabled(G::kEffectBlackAndWhite, layer)) << layer;
        EXPECT_FALSE(g.IsEffectEnabled(G::kEffectTapeRewind, layer)) << layer;
        EXPECT_FLOAT_EQ(g.GetEffectIntensity(G::kEffectVignette, layer), 0.5f) << layer;
    }
    // Layer 10 keeps both effects after the resume, because the new ghost is drawn there and
    // should still stand out.
    EXPECT_FLOAT_EQ(g.GetEffectIntensity(G::kEffectBlackAndWhite, 10), 1.0f);
    EXPECT_FLOAT_EQ(g.GetEffectIntensity(G::kEffectTapeRewind, 10), 2.0f);
}

TEST(TimeStopCursor, PadRightTriggerUnwindsAndBCancelsTheRest)
{
    Level level;
    RecordRun(level, 40);
    PadState pad;
    pad.leftTrigger = 255;
    level.SetPad(pad);
    ASSERT_TRUE(level.FramesUntil([&] { return TimeStop(level) != nullptr; }, 30));
    const glm::vec2 present = PlayerAt(level);
    level.Frames(3);
    const std::size_t rewound = TimeStop(level)->GetCursor().GetIndex();
    // Three frames at four steps would give 12; the lower bound leaves room for a first frame that
    // does not count in full, and for the four steps taken back below.
    ASSERT_GE(rewound, 8u);
    pad.leftTrigger = 0;
    pad.rightTrigger = 255;
    level.SetPad(pad);
    level.Frame();
    EXPECT_EQ(TimeStop(level)->GetCursor().GetIndex(), rewound - 4);
    // The right trigger is let go together with the press of B, so the rest of the way back comes
    // from the cancel alone.
    pad.rightTrigger = 0;
    pad.buttons = PadButton::B;
    level.SetPad(pad);
    level.TakeSounds();
    RewindCursor& cursor = TimeStop(level)->GetCursor();
    ASSERT_TRUE(level.FramesUntil([&] { return cursor.GetIndex() == 0; }, 60));
    EXPECT_EQ(PlayerAt(level), present);
    ASSERT_TRUE(level.FramesUntil([&] { return !States(level).IsPaused(); }, 3));
    // The cancel takes several steps to reach the present but may be heard only once.
    EXPECT_EQ(level.CountSounds("SFX/Player/sfx_unwind"), 1);
    level.ReleasePad();
}
