/*
 * Runs three levels as game states that share the small helpers at the top. Each constructor hands
 * a fresh data object to GameState and keeps a typed pointer to that same object in m_levelData.
 * Loading freezes time before the level is read. In the first two levels OnUpdate advances a
 * countdown and OnUpdateAlways looks for the win, with flags that let each outcome be raised once.
 * Unloading clears the engine's frame deque and releases bloom.
 */
#include "GameStates/Levels/PrototypeLevels.h"

#include "Audio/EventableSounds.h"
#include "Audio/StaticSoundComponent.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Levels/LevelGameState.h"
#include "GameStates/Levels/TutorialZones.h"
#include "GameStates/Levels/W1_L1GameState.h"
#include "GameStates/Overlays/GameOverGameState.h"
#include "GameStates/Overlays/TutorialGameOverGameState.h"
#include "GameStates/Overlays/VictoryGameState.h"
#include "Gameplay/Input/InputSystem.h"
#include "Gameplay/Level/LevelDataComponent.h"
#include "Gameplay/Level/ScoreInfoBlock.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/ParallaxComponent.h"

namespace
{
// LevelTwo creates its backdrop under this name and the per-frame update finds it by the same
// name, so both must use this constant.
const char* const kOwnBackdrop = "ParallaxComponent";
// Lives as long as the process, not the level: a restarted LevelOne does not show the message
// again until ResetTimeUpShown is called.
bool g_timeUpShown = false;

// The engine offers a toggle here, so the state is tested first; toggling blindly would unfreeze
// time that is already frozen.
void FreezeUntilFirstInput()
{
    Engine& engine = *GetEngine();
    if (!engine.IsTimeFrozen())
        engine.ToggleTimeFreeze();
}

void AddMusic(GameObject* object)
{
    if (object != nullptr)
        AddLevelMusic(*object);
}

// Looks the object up by name on each call, so no pointer is kept that could outlive the object. A
// missing object is skipped.
void UpdateObject(GameState& state, const char* name, float* dt)
{
    if (GameObject* object = state.GetData()->GetObjectManager().FindObjectOrNull(name))
        object->Update(dt);
}

// Without a state manager the game counts as not paused.
bool Paused()
{
    GameStateManager* states = GetEngine()->GetGameStateManager();
    return states != nullptr && states->IsPaused();
}

// Stopping ends the subscription but keeps the counts, so the report still holds the whole play.
void WriteReport(Statistics& statistics)
{
    statistics.Stop();
    GetEngine()->GetTracer().SetModeForLine(1).WriteString(statistics.Report()).EndLine(std::endl);
}

// Without a player this gives the origin, which lies in none of the tutorial zones and outside
// LevelTwo's winning spot.
glm::vec3 PlayerPosition(LevelBaseData& data)
{
    GameObject* player = data.GetPlayer();
    return player != nullptr ? player->GetComponent<TransformComponent>("Default")->GetTranslation() : glm::vec3(0.0f);
}
}  // namespace

// ---- LevelOne ----

LevelOneGameState::LevelOneGameState()
    : GameState(kStateLevel, new LevelOneData(), LevelGameState::kRecordInterval),
      m_levelData(static_cast<LevelOneData*>(GetData()))
{
}

LevelOneGameState::~LevelOneGameState()
{
    TutorialZones::Instance().ForgetTimeStop();
}

bool LevelOneGameState::IsTimeUpShown() { return g_timeUpShown; }
void LevelOneGameState::ResetTimeUpShown() { g_timeUpShown = false; }

void LevelOneGameState::OnLoad()
{
    FreezeUntilFirstInput();
    // The level is loaded before anything below asks for its player, who carries the music.
    m_levelData->LoadLevel(GetStateTypeName(), LevelBaseData::kLevelFolder);
    m_levelData->indicator = std::make_unique<RecordingIndicator>();
    AddMusic(m_levelData->GetPlayer());
    m_statistics.Start();
    // A level shows twice the window in world units.
    GetData()->FitCameraToWindow(2.0f);
}

void LevelOneGameState::OnInitialize()
{
    m_levelData->CreateHUD();
}

void LevelOneGameState::OnUpdate(float* dt)
{
    // A player put down inside the victory box wins as one that walks in (see LevelDataComponent).
    GameObject* box = GetData()->GetObjectManager().FindObjectOrNull("VictoryBox");
    if (box != nullptr && box->HasComponent<LevelDataComponent>("Default"))
        box->GetComponent<LevelDataComponent>("Default")->CheckOverlap(m_levelData->GetPlayer());
    // The timer call stands left of the && so that the countdown is advanced and drawn even after
    // the message was shown; with the operands swapped, short-circuiting would skip it.
    if (m_levelData->GetTimer().UpdateAndDraw(*dt) && !g_timeUpShown)
    {
        // The tutorial lets the player off once: a message, then the level goes on.
        SetOverlayState(new TutorialGameOverGameState());
        g_timeUpShown = true;
    }
    if (m_levelData->indicator)
        m_levelData->indicator->Update(*dt);
}

// Does the work that must not depend on OnUpdate: it redraws the timer, moves the backdrop, shows
// the zone help and then checks for victory. The victory check returns early, so anything meant to
// run each frame belongs above it.
void LevelOneGameState::OnUpdateAlways(float* dt)
{
    // A step of zero draws the timer without taking time from it; the counting is done in
    // OnUpdate.
    m_levelData->GetTimer().UpdateAndDraw(0.0f);
    UpdateObject(*this, "Parallax", dt);
    if (Paused() && m_levelData->indicator)
        m_levelData->indicator->SetMode(RecordingIndicator::kHidden);

    const glm::vec3 at = PlayerPosition(*m_levelData);
    const auto [width, height] = GetEngine()->GetWindowSize();
    TutorialZones& tutorial = TutorialZones::Instance();
    m_activeZone = tutorial.Update(at.x, at.y, GetEngine()->GetInputSystem().IsGamepadConnected(),
                                   static_cast<float>(width), static_cast<float>(height));
    tutorial.Draw(m_activeZone);

    // Sent on each call, before the victory test, so the box is kept supplied with the time left
    // and GetScore below has a value to give.
    EventSystem<ScoreInfoBlock>::Send(ScoreInfoBlock(m_levelData->GetTimer().GetTimeLeft()));
    GameObject* box = GetData()->GetObjectManager().FindObjectOrNull("VictoryBox");
    if (box == nullptr || m_victoryHandled || !box->HasComponent<LevelDataComponent>("Default"))
        return;
    LevelDataComponent* data = box->GetComponent<LevelDataComponent>("Default");
    if (!data->IsVictory())
        return;
    // The box can go on reporting victory in later frames; this flag keeps a second overlay and a
    // second W1_L1 state from being created.
    m_victoryHandled = true;
    SetOverlayState(new VictoryGameState(new W1_L1GameState(), data->GetScore(), false));
}

void LevelOneGameState::OnUnload()
{
    m_levelData->indicator.reset();
    WriteReport(m_statistics);
    // The deque belongs to the engine and outlives this level, so its frames are dropped here
    // rather than left for the next one.
    GetEngine()->GetFrameDeque().Clear();
    m_levelData->ReleaseBloom();
}

// ---- LevelTwo ----

LevelTwoGameState::LevelTwoGameState()
    : GameState(kStateLevel, new LevelTwoData(), LevelGameState::kRecordInterval),
      m_levelData(static_cast<LevelTwoData*>(GetData()))
{
}

void LevelTwoGameState::OnLoad()
{
    FreezeUntilFirstInput();
    m_levelData->LoadLevel(GetStateTypeName(), LevelBaseData::kLevelFolder);
    m_levelData->indicator = std::make_unique<RecordingIndicator>();
    // The backdrop is placed from the player's position, so this must follow LoadLevel. A player
    // at (100, 50) puts it at (100, 950).
    const glm::vec3 at = PlayerPosition(*m_levelData);
    GameObject* backdrop = GetData()->GetObjectManager().CreateObject(
        kOwnBackdrop, 16, Transformation(glm::vec2(at.x, at.y + 900.0f), 0.0f, glm::vec2(0.0f, 0.0f)));
    backdrop->AddComponent(new ParallaxComponent(3, false), "Default");
    // Here the music is attached to the backdrop, not to the player as in the other two levels.
    AddMusic(backdrop);
    GetEngine()->GetGraphicsSystem().SetBloomEnabled(true);
}

void LevelTwoGameState::OnUpdate(float* dt)
{
    // Time running out counts only while the level is undecided: a win already reached cannot turn
    // into a loss, and the game over is pushed once.
    if (m_levelData->secondTimer.UpdateAndDraw(*dt) && !m_lost && !m_won)
    {
        m_lost = true;
        PushGameState(new GameOverGameState(nullptr));
    }
    if (m_levelData->indicator)
        m_levelData->indicator->Update(*dt);
}

void LevelTwoGameState::OnUpdateAlways(float* dt)
{
    UpdateObject(*this, kOwnBackdrop, dt);
    if (Paused() && m_levelData->indicator)
        m_levelData->indicator->SetMode(RecordingIndicator::kHidden);
    const glm::vec3 at = PlayerPosition(*m_levelData);
    // The bounds are inclusive: a player at (2016, 864) wins, one at (2144.5, 900) does not. A
    // loss already recorded blocks the win.
    if (!m_won && !m_lost && m_levelData->GetPlayer() != nullptr && at.x >= 2016.0f && at.x <= 2144.0f &&
        at.y >= 864.0f && at.y <= 928.0f)
    {
        m_won = true;
        SetGameState(new VictoryGameState(nullptr, 0, false));
    }
}

void LevelTwoGameState::OnUnload()
{
    GetEngine()->GetFrameDeque().Clear();
    m_levelData->indicator.reset();
    m_levelData->ReleaseBloom();
}

// ---- LevelThree ----

LevelThreeGameState::LevelThreeGameState()
    : GameState(kStateLevel, new LevelThreeData(), LevelGameState::kRecordInterval),
      m_levelData(static_cast<LevelThreeData*>(GetData()))
{
}

// The plainest of the three loads: it sets up no recording indicator and no statistics, so
// OnUnload has neither to close.
void LevelThreeGameState::OnLoad()
{
    FreezeUntilFirstInput();
    m_levelData->LoadLevel(GetStateTypeName(), LevelBaseData::kLevelFolder);
    AddMusic(m_levelData->GetPlayer());
}

void LevelThreeGameState::OnUpdateAlways(float* dt)
{
    UpdateObject(*this, kOwnBackdrop, dt);
}

void LevelThreeGameState::OnUnload()
{
    GetEngine()->GetFrameDeque().Clear();
    m_levelData->ReleaseBloom();
}
