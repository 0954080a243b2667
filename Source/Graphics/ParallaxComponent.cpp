/*
 * Builds a backdrop of picture tiles inside one game object and slides them against the camera.
 * Initialize checks the layer count, then either puts existing tiles back at the owner's position
 * or removes them and builds new ones. Update turns the camera's travel since the last recorded
 * position into a step per layer and lets Leapfrog place the tile the camera is not on. Both work
 * on m_layers, raw pointers to transforms held by the owner, so RemoveTiles empties the list once
 * the components are gone.
 */
#include "Graphics/ParallaxComponent.h"

#include <algorithm>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/SpriteComponent.h"

GenerateClassData(ParallaxComponent)

namespace
{
// Share of the camera's motion, reversed, that each layer moves by (layer 1 first): the nearer
// the layer, the faster it slides past.
constexpr float kHorizontalFactors[ParallaxComponent::kMaxLayers] = {0.006f, 0.056f, 0.106f, 0.156f,
                                                                      0.206f, 0.256f, 0.306f};
// Every entry is two and a half times the horizontal one of its layer, for instance 0.14 against
// 0.056 in layer 2.
constexpr float kVerticalFactors[ParallaxComponent::kMaxLayers] = {0.015f, 0.14f, 0.265f, 0.39f,
                                                                    0.515f, 0.64f, 0.765f};
// The background sits under everything; the unused foreground pair over the scenery.
constexpr int kBackgroundRenderLayer = 0;
// One above the highest scrolling layer, since layer numbers serve as render layers; raising
// kMaxLayers means raising this too.
constexpr int kForegroundRenderLayer = 8;
// The editor offers this many layers; more than the tables hold is refused at Initialize and
// brought down to the tables' seven by ApplyEditorChanges.
constexpr int kEditorMaxLayers = 10;
// The owner's scale after an edit.
constexpr float kEditorOwnerScale = 10.0f;
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const char* const kSecondSuffix = "_2";
const char* const kForegroundNames[2] = {"layer_f.0", "layer_f.1"};

// Falls back to the world origin when the engine, the state manager, the camera object or its
// camera component is missing.
glm::vec2 CameraPosition()
{
    Engine* engine = GetEngine();
    GameStateManager* states = engine != nullptr ? engine->GetGameStateManager() : nullptr;
    GameObject* camera = states != nullptr ? states->GetCamera() : nullptr;
    if (camera == nullptr || !camera->HasComponent<CameraComponent>("Default"))
        return {0.0f, 0.0f};
    return camera->GetComponent<CameraComponent>("Default")->GetPosition();
}

template <class T>
void RemoveIfPresent(GameObject& owner, const std::string& name)
{
    if (owner.HasComponent<T>(name))
        owner.RemoveComponent<T>(name);
}
}  // namespace

ParallaxComponent::BadLayerCount::BadLayerCount(unsigned count)
    : Tracer::Exception("The parallax layer count " + std::to_string(count) + " is above the " +
                        std::to_string(kMaxLayers) + " layers the motion tables hold")
{
}

ParallaxComponent::ParallaxComponent() : UpdateComponent(TypeInfo()) {}

ParallaxComponent::ParallaxComponent(unsigned layerCount, bool hasForeground)
    : UpdateComponent(TypeInfo()), m_layerCount(layerCount), m_hasForeground(hasForeground)
{
    CheckLayerCount(layerCount);
}

// The tile pointers, the remembered camera and the base scale are left at their defaults: they
// belong to the other component's owner, and a copy that took the pointers over would move that
// owner's tiles.
ParallaxComponent::ParallaxComponent(const ParallaxComponent& other)
    : UpdateComponent(other),
      m_layerCount(other.m_layerCount),
      m_hasForeground(other.m_hasForeground),
      m_secondScenery(other.m_secondScenery)
{
}

BaseComponent* ParallaxComponent::Clone() const
{
    return new ParallaxComponent(*this);
}

bool ParallaxComponent::HasSameRestoredState(const BaseComponent& recorded) const
{
    const auto& other = static_cast<const ParallaxComponent&>(recorded);
    return m_layerCount == other.m_layerCount && m_hasForeground == other.m_hasForeground &&
           m_secondScenery == other.m_secondScenery;
}

// The source must be a ParallaxComponent and not null; the cast tests neither. Tiles already built
// stay as they are until the next Initialize finds that they no longer match.
BaseComponent* ParallaxComponent::CopyStateFrom(const BaseComponent* other)
{
    const auto* source = static_cast<const ParallaxComponent*>(other);
    m_layerCount = source->m_layerCount;
    m_hasForeground = source->m_hasForeground;
    m_secondScenery = source->m_secondScenery;
    return this;
}

PropertyGroup ParallaxComponent::BuildPropertyGroup()
{
    PropertyField count;
    // The field points at the member itself, so an edit reaches m_layerCount without passing
    // CheckLayerCount. That is why Initialize checks again and ApplyEditorChanges clamps.
    count.value = &m_layerCount;
    count.kind = kPropertyUnsigned;
    count.label = "Layer Count";
    count.range.lower = PropertyValue::FromUnsigned(1);
    count.range.upper = PropertyValue::FromUnsigned(kEditorMaxLayers);
    PropertyField foreground;
    foreground.value = &m_hasForeground;
    foreground.kind = kPropertyBool;
    foreground.label = "Has Forground Layer";
    PropertyGroup group("ParallaxComponent Data");
    group.AddField(std::move(count));
    group.AddField(std::move(foreground));
    return group;
}

void ParallaxComponent::CheckLayerCount(unsigned count)
{
    if (count > kMaxLayers)
        throw BadLayerCount(count);
}

// Layers count from 1 and the number is not checked: 0 or a number above kMaxLayers would read
// outside the table.
float ParallaxComponent::HorizontalFactor(unsigned layer)
{
    return kHorizontalFactors[layer - 1];
}

float ParallaxComponent::VerticalFactor(unsigned layer)
{
    return kVerticalFactors[layer - 1];
}

// Layer 3 gives "layer_3", or "layer_3_2" in the second scenery; callers append ".0" or ".1" for a
// tile and ".png" for its picture. Layer 0 names the background picture.
std::string ParallaxComponent::LayerBaseName(unsigned layer, bool secondScenery)
{
    return "layer_" + std::to_string(layer) + (secondScenery ? kSecondSuffix : "");
}

glm::vec2 ParallaxComponent::GetTileSize() const
{
    const float k = m_secondScenery ? kSecondSceneryScale : 1.0f;
    return {kTileWidth * k, kTileHeight * k};
}

void ParallaxComponent::RemoveTiles()
{
    GameObject& owner = *GetOwner();
    // Goes through the names of both sceneries up to kMaxLayers rather than the current settings,
    // because the count or the scenery may have changed since the tiles were built.
    for (unsigned i = 1; i <= kMaxLayers; ++i)
    {
        for (const bool second : {false, true})
        {
            const std::string base = LayerBaseName(i, second);
            for (const char* end : {".0", ".1"})
            {
                RemoveIfPresent<SpriteComponent>(owner, base + end);
                RemoveIfPresent<TransformComponent>(owner, base + end);
            }
        }
    }
    for (const char* name : kForegroundNames)
    {
        RemoveIfPresent<SpriteComponent>(owner, name);
        RemoveIfPresent<TransformComponent>(owner, name);
    }
    m_layers.clear();
    m_foreground = {nullptr, nullptr};
}

TransformComponent* ParallaxComponent::AddTile(const std::string& name, const glm::vec2& position,
                                               const std::string& texture, int renderLayer)
{
    GameObject& owner = *GetOwner();
    auto* tile = owner.AddComponent(new TransformComponent(position, 0.0f, GetTileSize()), name);
    owner.AddComponent(new SpriteComponent(texture, renderLayer, kWhite, name), name);
    return tile;
}

bool ParallaxComponent::IsBuiltAsSet() const
{
    GameObject* owner = GetOwner();
    if (m_layers.size() != m_layerCount || m_builtSecondScenery != m_secondScenery ||
        (m_foreground.first != nullptr) != m_hasForeground)
        return false;
    for (unsigned i = 1; i <= m_layerCount; ++i)
    {
        const std::string base = LayerBaseName(i, m_secondScenery);
        for (const auto& [end, tile] : {std::make_pair(".0", m_layers[i - 1].first),
                                        std::make_pair(".1", m_layers[i - 1].second)})
        {
            // The stored pointer is compared and not followed, so the test also works when the
            // tile has been removed or another transform has taken its name.
            if (!owner->HasComponent<TransformComponent>(base + end) ||
                owner->GetComponent<TransformComponent>(base + end) != tile)
                return false;
        }
    }
    return true;
}

void ParallaxComponent::PlaceTiles()
{
    const glm::vec2 tile = GetTileSize();
    const glm::vec2 origin(m_ownerTransform->GetTranslation().x, m_ownerTransform->GetTranslation().y);
    for (const auto& [first, second] : m_layers)
    {
        first->SetTranslation(origin);
        // Translations are tile centres, so a distance of one full width makes the two tiles touch
        // edge to edge.
        second->SetTranslation(origin + glm::vec2(tile.x, 0.0f));
    }
}

void ParallaxComponent::Initialize()
{
    // Comes before anything is changed, so a refused count leaves existing tiles as they were.
    CheckLayerCount(m_layerCount);
    GameObject* owner = GetOwner();
    // Without this the first Update would take the distance from an outdated camera position as
    // motion and shift the layers by it.
    m_lastCamera = CameraPosition();
    // On a new component m_ownerTransform then stays null, which is what makes Update leave the
    // layers alone.
    if (owner == nullptr || !owner->HasComponent<TransformComponent>("Default"))
        return;
    m_ownerTransform = owner->GetComponent<TransformComponent>("Default");
    // A reactivated backdrop keeps its tiles and starts them over rather than building them
    // again.
    if (IsBuiltAsSet())
    {
        PlaceTiles();
        return;
    }
    RemoveTiles();

    const glm::vec2 tile = GetTileSize();
    RemoveIfPresent<SpriteComponent>(*owner, "Default");
    owner->AddComponent(new SpriteComponent(LayerBaseName(0, m_secondScenery) + ".png",
                                            kBackgroundRenderLayer, kWhite, "Default"),
                        "Default");
    // A second build must not scale the background again.
    if (!m_hasBaseScale)
    {
        m_ownerBaseScale = {m_ownerTransform->GetScale().x, m_ownerTransform->GetScale().y};
        m_hasBaseScale = true;
    }
    m_ownerTransform->SetScale(m_ownerBaseScale * tile);

    const glm::vec2 origin(m_ownerTransform->GetTranslation().x, m_ownerTransform->GetTranslation().y);
    for (unsigned i = 1; i <= m_layerCount; ++i)
    {
        const std::string base = LayerBaseName(i, m_secondScenery);
        const int renderLayer = static_cast<int>(i);
        TransformComponent* first = AddTile(base + ".0", origin, base + ".png", renderLayer);
        TransformComponent* second = AddTile(base + ".1", origin + glm::vec2(tile.x, 0.0f), base + ".png", renderLayer);
        m_layers.emplace_back(first, second);
    }
    if (m_hasForeground)
    {
        m_foreground.first = AddTile(kForegroundNames[0], {0.0f, origin.y}, kForegroundNames[0], kForegroundRenderLayer);
        m_foreground.second =
            AddTile(kForegroundNames[1], {tile.x, origin.y}, kForegroundNames[1], kForegroundRenderLayer);
    }
    // Recorded for IsBuiltAsSet: SetSecondScenery changes the other flag alone, and the difference
    // between the two brings about the rebuild.
    m_builtSecondScenery = m_secondScenery;
}

// The tile under the camera stays, and the other goes beside its nearer edge. With the first tile
// spanning 0 to 5100 and the camera at 3000, 3000 >= 2100 holds, so the second tile's centre moves
// to 5100 + 2550 = 7650; with the camera at 1000 it would go to -2550. A camera exactly in the
// middle picks the right side. When the camera is outside the first tile, the second counts as
// current without a test of its own edges.
void ParallaxComponent::Leapfrog(TransformComponent& first, TransformComponent& second, float cameraX)
{
    const bool onFirst = cameraX >= first.GetMinCorner().x && cameraX <= first.GetMaxCorner().x;
    TransformComponent& current = onFirst ? first : second;
    TransformComponent& moved = onFirst ? second : first;
    const float min = current.GetMinCorner().x;
    const float max = current.GetMaxCorner().x;
    const float half = moved.GetScale().x / 2.0f;
    moved.SetTranslationX(cameraX - min >= max - cameraX ? max + half : min - half);
}

void ParallaxComponent::Update(float* /*dt*/)
{
    const glm::vec2 camera = CameraPosition();
    // Old minus new position, so the sign is already reversed: a camera moving 100 to the right
    // gives -100, which shifts layer 1 by -0.6 and layer 7 by -30.6. The time step plays no part.
    const glm::vec2 delta = m_lastCamera - camera;
    if (m_ownerTransform != nullptr && (delta.x != 0.0f || delta.y != 0.0f))
    {
        // Keeps the background on the camera. The tiles have transforms of their own and need the
        // steps below; a later Initialize takes its origin from the owner's position.
        m_ownerTransform->SetTranslation(camera);
        for (unsigned i = 1; i <= m_layers.size(); ++i)
        {
            TransformComponent& first = *m_layers[i - 1].first;
            TransformComponent& second = *m_layers[i - 1].second;
            const glm::vec2 step(HorizontalFactor(i) * delta.x, VerticalFactor(i) * delta.y);
            for (TransformComponent* tile : {&first, &second})
                tile->SetTranslation(glm::vec2(tile->GetTranslation().x, tile->GetTranslation().y) + step);
            // Has to follow the step of both tiles, as it compares the camera with their new
            // edges.
            Leapfrog(first, second, camera.x);
        }
    }
    m_lastCamera = camera;
}

void ParallaxComponent::ApplyEditorChanges()
{
    // The editor offers up to ten layers, the motion tables hold seven: a count beyond them is
    // brought down here, or the backdrop's next initialisation would refuse it and stop the level.
    m_layerCount = std::clamp(m_layerCount, 1u, kMaxLayers);
    // A changed layer count or foreground shows at once: the tiles are built anew.
    if (GetOwner() != nullptr && GetLifeState() == kLifeInitialized && m_ownerTransform != nullptr &&
        !IsBuiltAsSet())
        Initialize();
    if (m_ownerTransform != nullptr)
        m_ownerTransform->SetScale(kEditorOwnerScale, kEditorOwnerScale);
}
