#include "GameStates/Levels/LevelGameState.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Audio/EventableSounds.h"
#include "Audio/SoundEvent.h"
#include "Audio/StaticSoundComponent.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Overlays/GameOverGameState.h"
#include "GameStates/Overlays/VictoryGameState.h"
#include "Gameplay/Debug/DebugKeys.h"
#include "Gameplay/Debug/EditorWindow.h"
#include "Gameplay/Input/InputSystem.h"
#include "Gameplay/Level/LevelDataComponent.h"
#include "Gameplay/Level/ScoreInfoBlock.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/EffectHelpers.h"
#include "Graphics/Hud/GuiFrame.h"
#include "Graphics/ParallaxComponent.h"
#include "Graphics/SpriteComponent.h"
#include "Graphics/WinVortexController.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"

namespace
{
const char* const kVictoryBox = "VictoryBox";
const char* const kDeathBox = "DeathBox";
const char* const kBillboard = "Billboard";
const char* const kParallax = "Parallax";
const char* const kPlayerName = "Player";
const char* const kGhostName = "Ghost";
const char* const kScoreWindow = "Score: ";

// The vortex of the victory: 3 s, its radius opening to 1500 units and its swirl to 5.
constexpr float kVortexSeconds = 3.0f;
constexpr float kVortexRadius = 1500.0f;
constexpr float kVortexSwirl = 5.0f;

// The score box: 70 pixels left of the window's middle, 40 down, 180 by 40, see-through.
constexpr float kScoreLeft = 70.0f;
constexpr float kScoreTop = 40.0f;
constexpr float kScoreWidth = 180.0f;
constexpr float kScoreHeight = 40.0f;
constexpr float kScoreIndent = 17.0f;

bool IsDeadBox(GameObject* box)
{
    return box != nullptr && box->HasComponent<LevelDataComponent>("Default") &&
           box->GetComponent<LevelDataComponent>("Default")->IsDead();
}

void StopMusic()
{
    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Stop, LevelGameState::kMusic, false));
}
}  // namespace

void AddLevelMusic(GameObject& object)
{
    const char* name = object.HasComponent<StaticSoundComponent>("Default") ? "LevelMusic" : "Default";
    object.AddComponent(new StaticSoundComponent(LevelGameState::kMusic, true, EventableSounds::Credits), name);
}

LevelGameState::LevelGameState(LevelBaseData* data, const LevelRules& rules)
    : GameState(kStateLevel, data, kRecordInterval), m_levelData(data), m_rules(rules)
{
}

GameObject& LevelGameState::RequireObject(const char* name)
{
    GameObject* object = GetData()->GetObjectManager().FindObjectOrNull(name);
    if (object == nullptr)
        throw MissingLevelObject(LevelBaseData::kLevelFolder + m_levelData->GetLevelName() + ".level", name);
    return *object;
}

void LevelGameState::OnLoad()
{
    Engine& engine = *GetEngine();
    // The level waits for the player's first input, which lifts the freeze.
    if (!engine.IsTimeFrozen())
        engine.ToggleTimeFreeze();
    m_levelData->LoadLevel(GetStateTypeName(), LevelBaseData::kLevelFolder);
    GameObject& billboard = RequireObject(kBillboard);
    GameObject& parallax = RequireObject(kParallax);
    if (m_rules.secondScenery)
    {
        // Placing the level's objects has initialised them already: the backdrop is built again
        // with the second scenery before the level's objects start.
        parallax.GetComponent<ParallaxComponent>("Default")->SetSecondScenery(true);
        parallax.Shutdown();
        parallax.Initialize();
    }

    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, kMusic));
    if (m_rules.playerMusic)
    {
        if (GameObject* player = m_levelData->GetPlayer())
            AddLevelMusic(*player);
    }
    m_statistics.Start();

    // A level shows twice the window in world units.
    GetData()->FitCameraToWindow(2.0f);
    m_deathBoxes = FindObjects(kDeathBox);
    m_hasFallLine = false;
    for (GameObject* box : m_deathBoxes)
    {
        if (box == nullptr || !box->HasComponent<TransformComponent>())
            continue;
        const Transformation& place = *box->GetComponent<TransformComponent>();
        const float bottom = place.GetTranslation().y - 0.5f * std::abs(place.GetScale().y);
        m_fallLine = m_hasFallLine ? std::min(m_fallLine, bottom) : bottom;
        m_hasFallLine = true;
    }
    const bool pad = engine.GetInputSystem().IsGamepadConnected();
    billboard.GetComponent<SpriteComponent>("Default")->SetTexture(pad ? m_rules.billboardController
                                                                       : m_rules.billboardKeyboard);
}

void LevelGameState::OnInitialize()
{
    m_levelData->CreateHUD();
}

bool LevelGameState::CheckFirstDeathBox()
{
    if (!IsDeadBox(GetData()->GetObjectManager().FindObjectOrNull(kDeathBox)) || m_defeatHandled)
        return false;
    OnDefeat();
    return true;
}

void LevelGameState::CheckDeathBoxes()
{
    for (GameObject* box : m_deathBoxes)
        if (IsDeadBox(box) && !m_defeatHandled)
            OnDefeat();
}

void LevelGameState::CheckVictoryBox()
{
    GameObject* box = GetData()->GetObjectManager().FindObjectOrNull(kVictoryBox);
    if (box != nullptr && box->HasComponent<LevelDataComponent>("Default") &&
        box->GetComponent<LevelDataComponent>("Default")->IsVictory() && !m_victoryHandled)
        OnVictory();
}

void LevelGameState::CheckOverlaps()
{
    // A player put down across a box touches it without contact points; see LevelDataComponent.
    GameObject* player = m_levelData->GetPlayer();
    if (player == nullptr)
        return;
    for (GameObject* box : m_deathBoxes)
        if (box != nullptr && box->HasComponent<LevelDataComponent>("Default"))
            box->GetComponent<LevelDataComponent>("Default")->CheckOverlap(player);
    GameObject* box = GetData()->GetObjectManager().FindObjectOrNull(kVictoryBox);
    if (box != nullptr && box->HasComponent<LevelDataComponent>("Default"))
        box->GetComponent<LevelDataComponent>("Default")->CheckOverlap(player);
}

void LevelGameState::RemoveFallenObjects()
{
    if (!m_hasFallLine)
        return;
    std::vector<GameObject*> fallen;
    for (const RigidBody* body : GetEngine()->GetPhysicsWorld().MovingBodies())
    {
        // The body keeps its owner's transform: no lookup by name each frame.
        GameObject* const owner = body->GetOwner();
        const Transformation* const place = body->GetTransformation();
        if (owner == nullptr || place == nullptr || owner->IsDestroyed() || !(place->GetTranslation().y < m_fallLine))
            continue;
        const std::string& name = owner->GetName();
        if (name != kPlayerName && name != kGhostName)
            fallen.push_back(owner);
    }
    // Destroying takes the body out of the world's list: collected first.
    for (GameObject* object : fallen)
        DestroyObject(object);
}

void LevelGameState::OnUpdate(float* dt)
{
    CheckOverlaps();
    RemoveFallenObjects();
    const bool diedFirst = m_rules.deathFirst && CheckFirstDeathBox();
    // In that frame the countdown is neither advanced nor drawn.
    if (!diedFirst && m_levelData->GetTimer().UpdateAndDraw(*dt))
        OnDefeat();
    CheckDeathBoxes();
    if (m_rules.deathFirst)
        CheckVictoryBox();
    ShowScore();
}

void LevelGameState::ShowScore()
{
    m_shownScore = ScoreFromTimeLeft(m_levelData->GetTimer().GetTimeLeft());
    if (!IsGuiFrameOpen())
        return;
    const float width = static_cast<float>(GetEngine()->GetWindowSize().first);
    char text[32];
    std::snprintf(text, sizeof(text), "Score: %i", m_shownScore);
    // The box is 180 pixels wide unless the text needs more (a full five-digit score does in
    // the game's font), so the last digits are never cut off; it grows to the right.
    const float needed = kScoreIndent + ImGui::CalcTextSize(text).x + 2.0f * ImGui::GetStyle().WindowPadding.x;
    ImGui::SetNextWindowPos(ImVec2(width * 0.5f - kScoreLeft, kScoreTop), ImGuiCond_Once);
    ImGui::SetNextWindowSize(ImVec2(std::max(kScoreWidth, needed), kScoreHeight), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.0f);
    // A bare box, like the timer's: this GUI version draws a window border unless told not to.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin(kScoreWindow, nullptr, kDisplayOnlyWindowFlags);
    ImGui::PopStyleVar();
    ImGui::Indent(kScoreIndent);
    ImGui::TextUnformatted(text);
    ImGui::End();
}

void LevelGameState::OnUpdateAlways(float* dt)
{
    if (GameObject* parallax = GetData()->GetObjectManager().FindObjectOrNull(kParallax))
        parallax->Update(dt);
    if (!m_rules.deathFirst)
        CheckVictoryBox();
    editorwindow::Draw(*this);
}

void LevelGameState::DrawUI() {}

void LevelGameState::OnVictory()
{
    if (m_victoryHandled || m_defeatHandled)
        return;
    StopMusic();
    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, kVictoryStinger));
    m_victoryHandled = true;

    glm::vec3 centre(0.0f, 0.0f, 0.0f);
    if (GameObject* camera = GetData()->GetCamera())
        centre = camera->GetComponent<TransformComponent>("Default")->GetTranslation();
    WinVortexController::Instance().Start(kVortexSeconds, centre.x, centre.y, true, 0.0f, kVortexRadius, 0.0f,
                                          kVortexSwirl);
    // The player cannot be hurt while the victory plays; the god mode the victory turned on ends
    // with the level (a developer's own stays).
    m_godModeByVictory = !IsGodMode();
    EnableGodMode();
    m_levelData->GetTimer().TogglePause();
    GetEngine()->SetInputSuspended(true);
    DelayBySeconds(kVictoryDelay, [this] { ScoreVictory(); });
}

void LevelGameState::ScoreVictory()
{
    const float timeLeft = m_levelData->GetTimer().GetTimeLeft();
    EventSystem<ScoreInfoBlock>::Send(ScoreInfoBlock(timeLeft));
    int score = ScoreFromTimeLeft(timeLeft);
    if (GameObject* box = GetData()->GetObjectManager().FindObjectOrNull(kVictoryBox))
    {
        LevelDataComponent* data = box->GetComponent<LevelDataComponent>("Default");
        data->ComputeScore(timeLeft);
        score = data->GetScore();
    }
    SetOverlayState(new VictoryGameState(NewNextLevel(), score, m_rules.lastLevel));
}

void LevelGameState::OnDefeat()
{
    if (m_defeatHandled || m_victoryHandled)
        return;
    m_defeatHandled = true;
    StopMusic();
    SetOverlayState(new GameOverGameState(NewInstance()));
}

void LevelGameState::OnShutdown()
{
    StopMusic();
}

void LevelGameState::OnUnload()
{
    m_statistics.Stop();
    Engine& engine = *GetEngine();
    engine.GetTracer().SetModeForLine(1).WriteString(m_statistics.Report()).EndLine(std::endl);
    engine.GetFrameDeque().Clear();
    m_levelData->ReleaseBloom();
    // A victory's vortex still closing when the player chose the next screen ends with the level.
    WinVortexController::Instance().Stop();
    if (m_godModeByVictory)
        ForgetGodMode();
    m_godModeByVictory = false;
}
