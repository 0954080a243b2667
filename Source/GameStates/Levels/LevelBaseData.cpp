#include "GameStates/Levels/LevelBaseData.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateManager.h"
#include "Graphics/Curves.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Gpu/TextureLoader.h"
#include "Graphics/SpriteComponent.h"

namespace
{
// The random stream's place at the start of every level.
constexpr uint32_t kLevelRandomStart = 1;

const char* const kPlayerName = "Player";
const char* const kStateSuffix = "GameState";
const char* const kSecondSceneryLevel = "class W1_L3GameState";
// Screen space: coordinates from -1 to 1 across the window.
constexpr int kHudLayer = 14;

struct HudPiece
{
    const char* object;
    const char* texture;
    const char* secondTexture;  // for the level with the second colour scheme
    float x;
    // y = yBase + yPixels / window height; the scale is (width, height) with each either a
    // share of the window (pixels / size) or, when the pixel value is 0, the fixed value.
    float yBase;
    float yPixels;
    float widthPixels;
    float widthFixed;
    float heightPixels;
};

const HudPiece kHudPieces[] = {
    {"OrbriskIcon", "UI_Time_Gauge.png", "UI_Time_Gauge_2.png", 0.0f, -0.725f, 0.0f, 343.75f, 0.0f, 312.5f},
    {"OrbriskIcon_Dash", "UI_Dash.png", "UI_Dash_2.png", 0.1f, -0.75f, 0.0f, 320.8046875f, 0.0f, 260.4f},
    {"OrbriskIcon_Slam", "UI_Slam.png", "UI_Slam_2.png", -0.1f, -0.75f, 0.0f, 320.8046875f, 0.0f, 260.4f},
    {"OrbriskIcon_TimerBar", "TimerTopLayer.png", "TimerTopLayer.png", 0.0f, 1.0f, -80.0f, 0.0f, 2.0f, 150.0f},
    {"OrbriskIcon_TimerBarGlow", "TimerBlueLayer.png", "TimerBlueLayer.png", 0.0f, 1.0f, -36.0f, 0.0f, 2.0f, 50.0f},
};

Transformation HudTransformation(const HudPiece& piece, float w, float h)
{
    const float width = piece.widthPixels != 0.0f ? piece.widthPixels / w : piece.widthFixed;
    return Transformation(glm::vec2(piece.x, piece.yBase + piece.yPixels / h), 0.0f,
                          glm::vec2(width, piece.heightPixels / h));
}
}  // namespace

const char* const LevelBaseData::kSharedTextureFolders[5] = {"LevelOne-2", "W1_L3-2", "LevelOne-3", "LevelOne-4",
                                                             "LevelOne-5"};

LevelBaseData::LevelBaseData(unsigned timeLimitSeconds) : GameStateBaseData(false), m_timer(timeLimitSeconds) {}

LevelBaseData::~LevelBaseData()
{
    if (!m_bloomReleased)
        ReleaseBloom();
}

void LevelBaseData::ReleaseBloom()
{
    m_bloomReleased = true;
    if (Engine* engine = GetEngine())
        engine->GetGraphicsSystem().SetBloomEnabled(false);
}

std::string LevelBaseData::LevelNameFromTypeName(const std::string& typeName)
{
    const std::size_t space = typeName.find(' ');
    std::string name = space == std::string::npos ? typeName : typeName.substr(space + 1);
    const std::size_t suffix = name.find(kStateSuffix);
    if (suffix != std::string::npos)
        name.erase(suffix);
    return name;
}

void LevelBaseData::LoadLevel(const std::string& stateTypeName, const std::string& folder)
{
    Engine& engine = *GetEngine();
    engine.SetInputSuspended(true);
    m_stateTypeName = stateTypeName;
    m_levelName = LevelNameFromTypeName(stateTypeName);
    // Every start of a level draws the same random numbers (enemies' path choices, swarms,
    // particles), whatever the menus drew before: a level plays the same each time it is played
    // the same way, and a recorded run replays as it was recorded.
    SetRandomCounter(kLevelRandomStart);

    TextureLoader& textures = *engine.GetGraphicsSystem().GetTextureLoader();
    textures.LoadFolderByString(m_levelName);
    textures.FinishLoads();
    for (const char* shared : kSharedTextureFolders)
    {
        textures.LoadFolder(shared);
        textures.FinishLoads();
    }

    GetObjectManager().LoadLevelObjects(folder + m_levelName + ".level");
    m_player = GetObjectManager().FindObjectOrNull(kPlayerName);
    if (GameObject* camera = GetCamera())
        camera->GetComponent<CameraComponent>("Default")->SetFollowTarget(m_player);
    engine.GetGraphicsSystem().SetBloomEnabled(true);
    m_bloomReleased = false;
    engine.SetInputSuspended(false);
}

void LevelBaseData::CreateHUD()
{
    const auto [windowWidth, windowHeight] = GetEngine()->GetWindowSize();
    const float w = static_cast<float>(windowWidth);
    const float h = static_cast<float>(windowHeight);
    // The level of the second colour scheme has its own gauge and icons. The data knows its
    // level from the load, whichever state is current while a loading screen runs it.
    const std::string& typeName = m_stateTypeName.empty() ? CurrentLevelStateTypeName() : m_stateTypeName;
    const bool second = typeName == kSecondSceneryLevel;
    GameObjectManager& objects = GetObjectManager();
    for (const HudPiece& piece : kHudPieces)
    {
        const Transformation placed = HudTransformation(piece, w, h);
        if (GameObject* existing = objects.FindObjectOrNull(piece.object))
        {
            // Initialised again: the icons keep their current pictures and only follow the
            // window's new size.
            TransformComponent* transform = existing->GetComponent<TransformComponent>("Default");
            transform->SetTranslation(glm::vec2(placed.GetTranslation()));
            transform->SetScale(glm::vec2(placed.GetScale()));
            continue;
        }
        GameObject* object = objects.CreateObject(piece.object, 2, placed);
        object->AddComponent(new SpriteComponent(second ? piece.secondTexture : piece.texture, kHudLayer,
                                                 glm::vec4(1.0f, 1.0f, 1.0f, 1.0f), "Default"),
                             "Default");
    }
}

std::string CurrentLevelStateTypeName()
{
    Engine* engine = GetEngine();
    GameStateManager* states = engine != nullptr ? engine->GetGameStateManager() : nullptr;
    if (states == nullptr)
        return std::string();
    const auto* named = dynamic_cast<const NamedLevelState*>(states->GetGameState());
    return named != nullptr ? named->GetStateTypeName() : std::string();
}
