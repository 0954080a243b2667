#include "GameStates/GameInputRoutes.h"

#include "Audio/SoundEvent.h"
#include "Engine/Engine.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Menus/OptionsGameState.h"
#include "GameStates/Overlays/GameOverGameState.h"
#include "GameStates/Overlays/VictoryGameState.h"
#include "Gameplay/TimeControl/FrameDeque.h"

// The options screen in its pause-overlay role.
void GameInputRoutes::OpenPauseOverlay() { SetOverlayState(new OptionsGameState(false)); }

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

// The developer keys plug in here once they exist; until then debug mode is never on.
bool GameInputRoutes::IsDebugMode() { return false; }
void GameInputRoutes::CheckDebugKeys() {}
void GameInputRoutes::CheckMenuDebugKeys() {}
void GameInputRoutes::HandleDebugModeInput() {}
