#include "RenderShowcaseScene.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/Hud/FontTable.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Hud/LevelTimer.h"
#include "Graphics/Hud/RecordingIndicator.h"
#include "Graphics/SpriteComponent.h"
#include "Graphics/Gpu/TextureLoader.h"

namespace
{
// The shared folder of the level HUD art.
const char* const kHudFolder = "LevelOne-2";
// A countdown of three minutes, as the first levels have.
constexpr unsigned kLevelSeconds = 180;
// One frame at 60 frames per second.
constexpr float kFrameStep = 1.0f / 60.0f;

struct Shape
{
    int layer;
    glm::vec2 centre;
    glm::vec2 size;
    glm::vec4 colour;
};

void AddShape(GameObjectManager& objects, const std::string& name, const Shape& shape,
              const std::string& texture = std::string())
{
    GameObject* object = objects.CreateObject(name, 2, Transformation(shape.centre, 0.0f, shape.size));
    if (texture.empty())
        object->AddComponent(new SpriteComponent(shape.layer, shape.colour, "Default"));
    else
        object->AddComponent(new SpriteComponent(texture, shape.layer, shape.colour, "Default"));
}
}  // namespace

RenderShowcaseState::RenderShowcaseState() : GameState(kStateLevel, new GameStateBaseData(false)) {}

RenderShowcaseState::~RenderShowcaseState() = default;

void RenderShowcaseState::OnLoad()
{
    TextureLoader& textures = *GetEngine()->GetGraphicsSystem().GetTextureLoader();
    textures.LoadFolder(kHudFolder);
    textures.FinishLoads();
    GetEngine()->GetGraphicsSystem().SetBloomEnabled(true);
}

void RenderShowcaseState::OnInitialize()
{
    GameObjectManager& objects = GetData()->GetObjectManager();
    const auto [width, height] = GetEngine()->GetWindowSize();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);

    // Sky bands from night blue at the top to dusk at the horizon.
    for (int band = 0; band < 8; ++band)
    {
        const float t = static_cast<float>(band) / 7.0f;
        AddShape(objects, "Sky", {0, {0.0f, h * (0.5f - (band + 0.5f) / 8.0f)}, {w, h / 8.0f + 1.0f},
                                  {0.05f + 0.15f * t, 0.07f + 0.12f * t, 0.18f + 0.22f * t, 1.0f}});
    }
    // Distant ridges.
    for (int i = 0; i < 6; ++i)
        AddShape(objects, "Ridge", {1, {-w * 0.5f + i * w / 5.0f, -h * 0.22f}, {w / 4.0f, h * 0.30f + (i % 2) * 60.0f},
                                    {0.13f, 0.16f, 0.33f, 1.0f}});
    // The ground and floating platforms with a lit top edge.
    const Shape platforms[] = {
        {3, {0.0f, -h * 0.45f}, {w, h * 0.14f}, {0.10f, 0.10f, 0.22f, 1.0f}},
        {3, {-w * 0.25f, -h * 0.12f}, {260.0f, 28.0f}, {0.20f, 0.22f, 0.45f, 1.0f}},
        {3, {w * 0.22f, h * 0.02f}, {300.0f, 28.0f}, {0.20f, 0.22f, 0.45f, 1.0f}},
    };
    for (const Shape& p : platforms)
    {
        AddShape(objects, "Platform", p);
        AddShape(objects, "PlatformEdge", {4, {p.centre.x, p.centre.y + p.size.y * 0.5f - 3.0f}, {p.size.x, 6.0f},
                                           {1.0f, 0.70f, 0.25f, 1.0f}});
    }
    // Time orbs: small and bright, so the bloom spreads their glow.
    for (int i = 0; i < 5; ++i)
        AddShape(objects, "Orb", {5, {-w * 0.35f + i * 90.0f, -h * 0.02f + 20.0f * std::sin(i * 1.3f)}, {18.0f, 18.0f},
                                  {0.7f, 0.95f, 1.0f, 1.0f}});
    // Pictures in the world: a time gauge floating over the right platform, and the stand-in
    // for art that is missing.
    AddShape(objects, "TimeShrine", {9, {w * 0.22f, h * 0.17f}, {176.0f, 160.0f}, {1, 1, 1, 1}}, "UI_Time_Gauge.png");
    AddShape(objects, "Crate", {9, {-w * 0.25f, -h * 0.12f + 14.0f + 48.0f}, {96.0f, 96.0f}, {1, 1, 1, 1}}, "Error.jpg");
    // A shadow band on the multiplying top world layer.
    AddShape(objects, "Shade", {13, {0.0f, -h * 0.40f}, {w, h * 0.25f}, {0.6f, 0.6f, 0.8f, 1.0f}});

    // The level HUD in screen space (the window spans -1 to 1).
    const struct
    {
        const char* name;
        const char* texture;
        glm::vec2 at;
        glm::vec2 scale;
    } hud[] = {
        {"OrbriskIcon", "UI_Time_Gauge.png", {0.0f, -0.725f}, {343.75f / w, 312.5f / h}},
        {"OrbriskIcon_Dash", "UI_Dash.png", {0.1f, -0.75f}, {320.8046875f / w, 260.4f / h}},
        {"OrbriskIcon_Slam", "UI_Slam_Cooldown.png", {-0.1f, -0.75f}, {320.8046875f / w, 260.4f / h}},
        {"OrbriskIcon_TimerBar", "TimerTopLayer.png", {0.0f, 1.0f - 80.0f / h}, {2.0f, 150.0f / h}},
        {"OrbriskIcon_TimerBarGlow", "TimerBlueLayer.png", {0.0f, 1.0f - 36.0f / h}, {2.0f, 50.0f / h}},
    };
    for (const auto& icon : hud)
        AddShape(objects, icon.name, {14, icon.at, icon.scale, {1, 1, 1, 1}}, icon.texture);

    m_timer = std::make_unique<LevelTimer>(kLevelSeconds);
    m_recording = std::make_unique<RecordingIndicator>();
}

void RenderShowcaseState::OnUpdate(float* /*dt*/)
{
    // The blink steps by frames, not measured time, so a given frame always shows the same.
    m_recording->Update(kFrameStep);
}

void RenderShowcaseState::DrawUI()
{
    ImGui::PushFont(GetEngine()->GetFontTable().GetFont(26.0f));
    m_timer->UpdateAndDraw(GetEngine()->GetFrameTime());
    ImGui::PopFont();
}

GameState* RenderShowcaseState::NewInstance()
{
    return new RenderShowcaseState();
}
