// The time-stop overlay: over a running level it stops the world (the level's objects are not
// updated and physics gets no time) and moves a rewind cursor through the recorded frames, one or
// more frames per overlay update while the rewind or unwind action is held, giving the level's
// countdown its time back or taking it again. The screen turns black-and-white with a vignette and
// the tape-rewind band, and ghosts stand out on their own layer.
//
// After the player's death the overlay first rewinds by itself, one frame per update, to 120
// frames back; until then resume and cancel are refused, and later the player may not unwind
// closer to the present than that. A death with fewer than 120 recorded frames ends the level in
// the game-over screen instead (StartDeathTimeStop).
#pragma once

#include <cstddef>
#include <functional>

#include "Engine/States/GameState.h"
#include "Gameplay/TimeControl/RewindCursor.h"

class LevelTimer;

class TimeEditorState : public GameState
{
public:
    GAME_STATE_NAME(TimeEditorState)
    static constexpr std::size_t kDeathRewindFrames = 120;
    // Frames per update with a fully pulled pad trigger.
    static constexpr float kMaxTriggerSteps = 4.0f;

    explicit TimeEditorState(bool afterDeath);
    // Gives the screen back its normal look, the ghosts' layer keeping its own.
    ~TimeEditorState() override;

    void OnUpdate(float* dt) override;
    void DrawUI() override {}
    GameState* NewInstance() override;

    RewindCursor& GetCursor() { return m_cursor; }
    bool IsAfterDeath() const { return m_afterDeath; }
    // Whether resume and cancel are allowed now: after a death only once the automatic rewind has
    // reached its 120 frames.
    bool CanEndTimeStop() const;
    // One step into the past or toward the present, under the same limits as the held steps:
    // nothing during a cancel or the after-death rewind, and after a death never closer to the
    // present than 120 frames. True when the cursor moved.
    bool StepBackOnce();
    bool StepForwardOnce();

    // The countdown the overlay gives time back to; installed by the level states, which own it.
    // Without one no countdown is drawn.
    static void SetCountdownFinder(std::function<LevelTimer*()> finder);

private:
    void SetStopEffects();
    void FollowLevelCamera();
    // Steps the cursor once, or with a pad as many times as the trigger is pulled.
    int StepCount(float trigger) const;
    void UpdateCountdown(float dt);

    RewindCursor m_cursor;
    bool m_afterDeath;
    bool m_effectsSet = false;
};

// The player's death: the after-death overlay when at least 120 frames are recorded, else the
// game-over screen (with a fresh copy of the level to retry) in place of the level.
void StartDeathTimeStop();

// Installs the hooks by which the layers below reach the time-stop overlay and the level states:
// the player's death, the HUD's second icon set. The engine calls it once when it is built.
void InstallTimeControlHooks();
