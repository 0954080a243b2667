#include "GameStates/GameInputRoutes.h"

#include "Audio/SoundEvent.h"
#include "Engine/Engine.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/States/GameStateManager.h"
#include "Gameplay/Debug/DebugKeys.h"
#include "Gameplay/TimeControl/FrameDeque.h"

// The options screen, opened with its pause-overlay flag, becomes the overlay here once it exists.
void GameInputRoutes::OpenPauseOverlay() {}

// The time-stop overlay (TimeEditorState, not after a death) becomes the overlay here once it exists.
void GameInputRoutes::OpenTimeStopOverlay() {}

// The overlay's rewind cursor resumes here (its Resume hands the rewound span to a ghost) once the
// time-stop overlay exists; removing the overlay is already the manager's.
void GameInputRoutes::ResumeTimeStop()
{
    if (GameStateManager* states = GetEngine()->GetGameStateManager())
        states->Unpause();
}

void GameInputRoutes::CancelTimeStop() { GetEngine()->GetFrameDeque().SetCancelling(true); }

void GameInputRoutes::LeaveOverlay()
{
    if (GameStateManager* states = GetEngine()->GetGameStateManager())
        states->Unpause();
}

void GameInputRoutes::PlaySound(const std::string& event)
{
    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, event));
}

// The developer keys (Gameplay/Debug/DebugKeys.h).
bool GameInputRoutes::IsDebugMode() { return ::IsDebugMode(); }
void GameInputRoutes::CheckDebugKeys() { ::CheckDebugKeys(); }
void GameInputRoutes::CheckMenuDebugKeys() { ::CheckMenuDebugKeys(); }
void GameInputRoutes::HandleDebugModeInput() { ::HandleDebugModeInput(); }
