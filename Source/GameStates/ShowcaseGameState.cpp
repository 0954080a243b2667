#include "GameStates/ShowcaseGameState.h"

#include <imgui.h>

#include <cfloat>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/States/GameStateBaseData.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Graphics/Skeleton/Runtime/MixTable.h"
#include "Graphics/Skeleton/SpineObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/Hud/FontTable.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Particles/ParticleComponent.h"
#include "Graphics/Particles/ParticleEffect.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/Gpu/TextureLoader.h"

namespace
{
const char* const kLevelFile = "Data/Game/Levels/Showcase.level";
// The first level's scenery, every skeleton page, and the floor blocks.
const char* const kTextureFolders[] = {"LevelOne-4", "LevelOne-3", "Showcase"};

const char* const kPlayerName = "Player";
const char* const kSparkName = "PlayerSpark";
const char* const kFloorNames[] = {"FloorTop", "FloorFill"};
const char* const kEnemyNames[] = {"Jumper", "Turret"};

// Slow enough to read the layers' depths, fast enough to see every one of them move.
constexpr float kDriftSpeed = 150.0f;  // world units per second
// The level lays each floor row out as this many 64-unit tiles: a window's width and a tile more.
constexpr float kFloorSpan = 24.0f * 64.0f;  // world units
// Enemies come round again this far apart, so one is usually on screen.
constexpr float kEnemySpan = 2400.0f;  // world units
// Half the widest enemy skeleton, so it has left the screen before it jumps ahead.
constexpr float kEnemyHalfWidth = 200.0f;  // world units
// The player stands this far left of the screen centre, its sparks at its heels.
constexpr float kPlayerOffset = -260.0f;  // world units
constexpr float kSparkOffsetX = -40.0f;   // world units
// A burst of sparks about every other stride of the run.
constexpr float kSparkInterval = 1.2f;  // seconds
// Fade between two of the player's moves.
constexpr float kCrossFade = 0.2f;  // seconds

// The GUI typeface's sizes in the engine's font table: the base size and the title size.
constexpr float kSmallFontSize = 26.0f;  // pixels
constexpr float kTitleFontSize = 52.0f;  // pixels
// Where the title's and the hint's tops sit, as shares of the window height.
constexpr float kTitleTop = 0.08f;
constexpr float kHintTop = 0.08f + 0.10f;
// The title's glow is its text drawn again around it, offset by this much.
constexpr float kGlowOffset = 2.0f;  // pixels
const char* const kTitle = "ORBRISK";
const char* const kHint = "Close the window to quit";

struct Move
{
    const char* animation;
    bool loop;
    float seconds;
};

// The player's cycle: mostly running, broken by its abilities. One-shot moves last their clip.
const Move kPlayerMoves[] = {
    {"run", true, 3.0f},  {"dash", false, 0.4f}, {"run", true, 2.4f},
    {"jump", false, 0.8f}, {"land", false, 0.3f}, {"run", true, 2.4f},
    {"ground pound", false, 0.5f},
};
constexpr std::size_t kMoveCount = sizeof(kPlayerMoves) / sizeof(kPlayerMoves[0]);

TransformComponent* DefaultTransform(GameObject& object)
{
    return object.GetComponent<TransformComponent>("Default");
}

C_SpineAnimation* PlayerAnimation(GameObjectManager& objects)
{
    GameObject* player = objects.FindObjectOrNull(kPlayerName);
    if (player == nullptr || !player->HasComponent<C_SpineAnimation>("Default"))
        return nullptr;
    return player->GetComponent<C_SpineAnimation>("Default");
}

// Text centred across the window with its top at top, moved by shift.
void DrawCentred(ImDrawList& list, ImFont* font, float size, float top, const char* text, ImU32 colour,
                 ImVec2 shift = ImVec2(0.0f, 0.0f))
{
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
    const float left = (ImGui::GetIO().DisplaySize.x - extent.x) * 0.5f;
    list.AddText(font, size, ImVec2(left + shift.x, top + shift.y), colour, text);
}

// An engine started without a first state of its own (Engine::Init()) opens the showcase screen.
[[maybe_unused]] const bool g_defaultFirstState = [] {
    Engine::SetDefaultFirstState([]() -> GameState* { return new ShowcaseGameState(); });
    return true;
}();
}  // namespace

ShowcaseGameState::ShowcaseGameState() : GameState(kStateMenu, new GameStateBaseData(false), 0.0f) {}

void ShowcaseGameState::OnLoad()
{
    TextureLoader& textures = *GetEngine()->GetGraphicsSystem().GetTextureLoader();
    for (const char* folder : kTextureFolders)
    {
        textures.LoadFolder(folder);
        // One folder decodes at a time; finishing each keeps them all ready before the objects.
        textures.FinishLoads();
    }
    GetData()->GetObjectManager().LoadLevelObjects(kLevelFile);
}

void ShowcaseGameState::OnUpdate(float* dt)
{
    GameObject* camera = GetCamera();
    if (camera == nullptr)
        return;
    TransformComponent* view = DefaultTransform(*camera);
    const float cameraX = view->GetTranslation().x + kDriftSpeed * *dt;
    view->SetTranslationX(cameraX);

    const float halfWidth = static_cast<float>(GetEngine()->GetWindowSize().first) * 0.5f;
    for (const char* name : kFloorNames)
        WrapObjects(name, cameraX, halfWidth, kFloorSpan);
    for (const char* name : kEnemyNames)
        WrapObjects(name, cameraX, halfWidth + kEnemyHalfWidth, kEnemySpan);
    UpdatePlayer(*dt, cameraX);
}

void ShowcaseGameState::UpdatePlayer(float dt, float cameraX)
{
    GameObjectManager& objects = GetData()->GetObjectManager();
    C_SpineAnimation* animation = PlayerAnimation(objects);
    if (animation == nullptr || animation->GetSpineObject() == nullptr)
        return;
    if (!m_mixesSet)
    {
        // Every move fades into every other; the skeleton exists only once its object is up.
        rig::MixTable& mixes = animation->GetSpineObject()->GetAnimationStateData();
        for (const Move& from : kPlayerMoves)
            for (const Move& to : kPlayerMoves)
                if (std::string(from.animation) != to.animation)
                    mixes.SetMix(from.animation, to.animation, kCrossFade);
        m_mixesSet = true;
        StartMove(0);
    }
    m_moveTime += dt;
    if (m_moveTime >= kPlayerMoves[m_move].seconds)
        StartMove((m_move + 1) % kMoveCount);

    DefaultTransform(*animation->GetOwner())->SetTranslationX(cameraX + kPlayerOffset);
    GameObject* spark = objects.FindObjectOrNull(kSparkName);
    if (spark == nullptr)
        return;
    DefaultTransform(*spark)->SetTranslationX(cameraX + kPlayerOffset + kSparkOffsetX);
    m_sparkTime += dt;
    if (m_sparkTime >= kSparkInterval && spark->HasComponent<ParticleComponent>("Default"))
    {
        m_sparkTime = 0.0f;
        for (const auto& emitter : spark->GetComponent<ParticleComponent>("Default")->GetEmitters())
            for (const auto& effect : emitter->GetEffects())
                effect->Restart();
    }
}

void ShowcaseGameState::StartMove(std::size_t index)
{
    m_move = index;
    m_moveTime = 0.0f;
    C_SpineAnimation* animation = PlayerAnimation(GetData()->GetObjectManager());
    if (animation != nullptr)
        animation->SetAnimation(kPlayerMoves[index].animation, kPlayerMoves[index].loop);
}

void ShowcaseGameState::WrapObjects(const std::string& name, float cameraX, float halfWidth, float span)
{
    for (const auto& entry : GetData()->GetObjectManager().GetObjectsNamed(name))
    {
        TransformComponent* transform = DefaultTransform(*entry.second);
        const float right = transform->GetTranslation().x + transform->GetScale().x * 0.5f;
        if (right < cameraX - halfWidth)
            transform->SetTranslationX(transform->GetTranslation().x + span);
    }
}

void ShowcaseGameState::DrawUI()
{
    const FontTable& fonts = GetEngine()->GetFontTable();
    ImFont* title = fonts.GetFont(kTitleFontSize);
    ImFont* small = fonts.GetFont(kSmallFontSize);
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const float height = ImGui::GetIO().DisplaySize.y;

    // A time-blue halo behind the title, then the title itself in the light text colour.
    const ImU32 glow = IM_COL32(56, 214, 255, 150);
    const float top = height * kTitleTop;
    for (const ImVec2 shift : {ImVec2(-kGlowOffset, 0.0f), ImVec2(kGlowOffset, 0.0f), ImVec2(0.0f, -kGlowOffset),
                               ImVec2(0.0f, kGlowOffset)})
        DrawCentred(list, title, kTitleFontSize, top, kTitle, glow, shift);
    DrawCentred(list, title, kTitleFontSize, top, kTitle, IM_COL32(246, 243, 255, 255));
    DrawCentred(list, small, kSmallFontSize, height * kHintTop, kHint, IM_COL32(182, 246, 255, 230));
}

GameState* ShowcaseGameState::NewInstance()
{
    return new ShowcaseGameState();
}
