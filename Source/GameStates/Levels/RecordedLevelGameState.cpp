/*
 * Carries the shared course of the recorded levels, while derived classes supply the data, the
 * next level and, if they want it, their own victory step. OnLoad freezes time, loads the level
 * and starts the statistics; OnUpdate runs the second countdown. OnUpdateAlways polls the victory
 * box and ends in Win, directly or through OnVictory. OnUnload writes the statistics to the trace
 * and clears the engine's frame deque.
 */
#include "GameStates/Levels/RecordedLevelGameState.h"

#include "Audio/EventableSounds.h"
#include "Audio/StaticSoundComponent.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Levels/LevelGameState.h"
#include "GameStates/Overlays/VictoryGameState.h"
#include "Gameplay/Level/LevelDataComponent.h"
#include "Gameplay/Level/ScoreInfoBlock.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Graphics/CameraComponent.h"

RecordedLevelGameState::RecordedLevelGameState(RecordedLevelData* data, bool victoryHook)
    : GameState(kStateLevel, data, LevelGameState::kRecordInterval), m_levelData(data), m_victoryHook(victoryHook)
{
}

void RecordedLevelGameState::OnLoad()
{
    Engine& engine = *GetEngine();
    if (!engine.IsTimeFrozen())
        engine.ToggleTimeFreeze();
    m_levelData->LoadLevel(GetStateTypeName(), LevelBaseData::kLevelFolder);
    m_levelData->GetIndicator() = std::make_unique<RecordingIndicator>();
    if (GameObject* player = m_levelData->GetPlayer())
        AddLevelMusic(*player);
    m_statistics.Start();
    // A level shows twice the window in world units.
    GetData()->FitCameraToWindow(2.0f);
}

void RecordedLevelGameState::OnUpdate(float* dt)
{
    // The result is not used: this countdown reaching its end does not end the level here, it only
    // lowers what Win sends as time left.
    m_levelData->GetSecondTimer().UpdateAndDraw(*dt);
    if (m_levelData->GetIndicator())
        m_levelData->GetIndicator()->Update(*dt);
}

void RecordedLevelGameState::OnUpdateAlways(float* dt)
{
    if (GameObject* parallax = GetData()->GetObjectManager().FindObjectOrNull("Parallax"))
        parallax->Update(dt);
    GameStateManager* states = GetEngine()->GetGameStateManager();
    if (states != nullptr && states->IsPaused() && m_levelData->GetIndicator())
        m_levelData->GetIndicator()->SetMode(RecordingIndicator::kHidden);
    GameObject* box = GetData()->GetObjectManager().FindObjectOrNull("VictoryBox");
    // The component is tested for before it is fetched, and the handled flag stops the polling
    // from starting a second victory.
    if (box == nullptr || !box->HasComponent<LevelDataComponent>("Default") ||
        !box->GetComponent<LevelDataComponent>("Default")->IsVictory() || m_victoryHandled)
        return;
    // Only Win sets m_victoryHandled, so an OnVictory that does not call Win is called again on
    // the next frame while the box still reports victory.
    if (m_victoryHook)
        OnVictory();
    else
        Win();
}

// Guards itself as well as being guarded by the caller, since a derived OnVictory may call it
// directly. A box that exists must have its LevelDataComponent; with no box at all the score is 0.
void RecordedLevelGameState::Win()
{
    if (m_victoryHandled)
        return;
    m_victoryHandled = true;
    EventSystem<ScoreInfoBlock>::Send(ScoreInfoBlock(m_levelData->GetSecondTimer().GetTimeLeft()));
    // The event reaches the box only at the next dispatch point: the score read here is the one
    // the box held before.
    int score = 0;
    if (GameObject* box = GetData()->GetObjectManager().FindObjectOrNull("VictoryBox"))
        score = box->GetComponent<LevelDataComponent>("Default")->GetScore();
    SetOverlayState(new VictoryGameState(NewNextLevel(), score, false));
}

void RecordedLevelGameState::OnUnload()
{
    m_statistics.Stop();
    Engine& engine = *GetEngine();
    engine.GetTracer().SetModeForLine(1).WriteString(m_statistics.Report()).EndLine(std::endl);
    engine.GetFrameDeque().Clear();
    m_levelData->ReleaseBloom();
}
