#include "GameStates/GameInputRoutes.h"

#include "Audio/SoundEvent.h"
#include "Engine/Engine.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/States/GameState.h"
#include "GameStates/TimeEditorState.h"
#include "Gameplay/Player/PlayerController.h"
#include "GameStates/Menus/OptionsGameState.h"
#include "GameStates/Overlays/GameOverGameState.h"
#include "GameStates/Overlays/VictoryGameState.h"
#include "Gameplay/Debug/DebugKeys.h"
#include "Gameplay/TimeControl/FrameDeque.h"

namespace
{
// The time-stop overlay when it is the overlay now.
TimeEditorState* CurrentTimeStop()
{
    GameStateManager* states = GetEngine()->GetGameStateManager();
    return states != nullptr ? dynamic_cast<TimeEditorState*>(states->GetOverlayState()) : nullptr;
}

PlayerController* CurrentPlayerController()
{
    GameObject* player = FindObject("Player");
    return player != nullptr && player->HasComponent<PlayerController>() ? player->GetComponent<PlayerController>()
                                                                         : nullptr;
}
}  // namespace

// The options screen in its pause-overlay role. A death waiting for its time stop comes first:
// its overlay opens instead, so that this request can never overwrite the death's own and lose it.
void GameInputRoutes::OpenPauseOverlay()
{
    PlayerController* player = CurrentPlayerController();
    if (player != nullptr && player->TakePendingDeath())
    {
        StartDeathTimeStop();
        return;
    }
    SetOverlayState(new OptionsGameState(false));
}

// Time stops over a level that records its history, with no overlay up or on its way: anything
// else would freeze the skeletons with no overlay to let them run again.
bool GameInputRoutes::CanStopTime()
{
    GameStateManager* states = GetEngine()->GetGameStateManager();
    if (states == nullptr || states->IsPaused() || states->HasPendingChange())
        return false;
    const GameState* level = states->GetGameState();
    return level != nullptr && level->GetKind() == kStateLevel && level->GetRecordInterval() > 0.0f;
}

// A death waiting for its time stop takes this one over: the after-death overlay opens, and the
// death's own delayed request finds it done (two requests would leave one overlay lost).
void GameInputRoutes::OpenTimeStopOverlay()
{
    PlayerController* player = CurrentPlayerController();
    if (player != nullptr && player->TakePendingDeath())
    {
        StartDeathTimeStop();
        return;
    }
    if (GameStateManager* states = GetEngine()->GetGameStateManager())
        states->SetOverlayState(new TimeEditorState(false));
}

bool GameInputRoutes::CanEndTimeStop()
{
    const TimeEditorState* timeStop = CurrentTimeStop();
    return timeStop == nullptr || timeStop->CanEndTimeStop();
}

// The rewound span becomes a ghost, the restored moment the present.
void GameInputRoutes::ResumeTimeStop()
{
    if (TimeEditorState* timeStop = CurrentTimeStop())
        timeStop->GetCursor().Resume();
    if (GameStateManager* states = GetEngine()->GetGameStateManager())
        states->Unpause();
}

void GameInputRoutes::CancelTimeStop() { GetEngine()->GetFrameDeque().SetCancelling(true); }

void GameInputRoutes::StepTimeStopBack()
{
    if (TimeEditorState* timeStop = CurrentTimeStop())
        timeStop->StepBackOnce();
}

void GameInputRoutes::StepTimeStopForward()
{
    if (TimeEditorState* timeStop = CurrentTimeStop())
        timeStop->StepForwardOnce();
}

// The overlays of a finished level answer Escape themselves (back to the main menu, or on to the
// credits): removing them would resume the level that has just been won or lost.
void GameInputRoutes::LeaveOverlay()
{
    GameStateManager* const states = GetEngine()->GetGameStateManager();
    if (states == nullptr)
        return;
    GameState* const overlay = states->GetOverlayState();
    if (dynamic_cast<VictoryGameState*>(overlay) != nullptr || dynamic_cast<GameOverGameState*>(overlay) != nullptr)
        return;
    states->Unpause();
}

void GameInputRoutes::PlaySound(const std::string& event)
{
    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, event));
}

void GameInputRoutes::StopSound(const std::string& event)
{
    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Stop, event));
}

// The developer keys (Gameplay/Debug/DebugKeys.h).
bool GameInputRoutes::IsDebugMode() { return ::IsDebugMode(); }
void GameInputRoutes::CheckDebugKeys() { ::CheckDebugKeys(); }
void GameInputRoutes::CheckMenuDebugKeys() { ::CheckMenuDebugKeys(); }
void GameInputRoutes::HandleDebugModeInput() { ::HandleDebugModeInput(); }
