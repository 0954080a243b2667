// The time stop beside the recorder thread: frames are recorded while the player runs, the
// overlay rewinds, resumes into a ghost and is stopped again while the recorder keeps working.
// Run under ThreadSanitizer, this shows that restoring frames, dropping them into a ghost and
// recording new ones never race.
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/TimeEditorState.h"
#include "Gameplay/Player/PlayerTestLevel.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Platform/KeyCodes.h"

TEST(TimeStopRecorder, RewindResumeAndRecordAgainBesideTheRecorder)
{
    PlayerTest::Level level;
    level.SettleOnFloor(-1000.0f);
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        level.Hold(Key::D);
        level.Frames(40);
        level.Release(Key::D);
        const std::size_t recorded = level.GetEngine().GetFrameDeque().GetSize();
        level.Tap({Key::LeftShift});
        level.Frame();
        ASSERT_NE(dynamic_cast<TimeEditorState*>(level.GetEngine().GetGameStateManager()->GetOverlayState()), nullptr);
        level.Hold(Key::A);
        level.Frames(15);
        level.Release(Key::A);
        // Nothing is recorded under the overlay.
        EXPECT_EQ(level.GetEngine().GetFrameDeque().GetSize(), recorded);
        level.Tap({Key::LeftShift});
        EXPECT_EQ(level.GetEngine().GetFrameDeque().GetSize(), recorded - 15);
        level.Frames(10);
        EXPECT_GT(level.GetEngine().GetFrameDeque().GetSize(), recorded - 15);
    }
}
