// A level's scrolling backdrop. Initialising turns the owner into a stack of large textured
// tiles: a background that stays fixed on screen (render layer 0) and up to seven layers of two
// side-by-side tiles (render layers 1 to 7, far to near). Every update moves each layer against
// the camera's motion by its own factor, and moves the layer's second tile next to the tile
// under the camera, on the side the camera is nearer to, so the layer never runs out.
//
// The tiles are the owner's own components, named "layer_<i>.0" and "layer_<i>.1" (transforms
// and sprites alike). The second scenery (larger tiles and the "_2" pictures) is chosen by the
// level that shows it.
#pragma once

#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Core/Tracer.h"
#include "Engine/Objects/UpdateComponent.h"

class TransformComponent;

class ParallaxComponent : public UpdateComponent
{
    COMPONENT_TYPE(ParallaxComponent)
public:
    // A layer count beyond the motion tables.
    class BadLayerCount : public Tracer::Exception
    {
    public:
        explicit BadLayerCount(unsigned count);
    };

    // Scrolling layers the motion tables have rows for.
    static constexpr unsigned kMaxLayers = 7;
    // One tile, in world units, of the first scenery; the second scenery's are kSecondSceneryScale
    // times larger.
    static constexpr float kTileWidth = 5100.0f;
    static constexpr float kTileHeight = 2700.0f;
    static constexpr float kSecondSceneryScale = 1.5f;

    // The registry prototype: seven layers, no foreground.
    ParallaxComponent();
    // BadLayerCount above kMaxLayers.
    ParallaxComponent(unsigned layerCount, bool hasForeground);
    // Layer count, foreground and scenery; no tiles.
    ParallaxComponent(const ParallaxComponent& other);

    BaseComponent* Clone() const override;
    // Layer count, foreground and scenery.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    // The fields CopyStateFrom restores are equal.
    bool HasSameRestoredState(const BaseComponent& recorded) const override;
    PropertyGroup BuildPropertyGroup() override;
    // Builds the background and the tiles; a reactivated backdrop whose layout did not change
    // keeps its tiles and places them anew. A layer count above kMaxLayers raises BadLayerCount.
    void Initialize() override;
    void Update(float* dt) override;
    // After an edit: a layer count beyond the motion tables is brought down to kMaxLayers (and
    // up to 1); when the count or the foreground changed, the tiles are built anew; then the
    // owner's transform is scaled to (10, 10).
    void ApplyEditorChanges() override;

    unsigned GetLayerCount() const { return m_layerCount; }
    bool HasForeground() const { return m_hasForeground; }
    // The second scenery: tiles kSecondSceneryScale times larger and the "_2" pictures; takes
    // effect at the next Initialize.
    void SetSecondScenery(bool second) { m_secondScenery = second; }
    bool IsSecondScenery() const { return m_secondScenery; }
    // The tile transforms (first, second) of layers 1 .. layer count.
    const std::vector<std::pair<TransformComponent*, TransformComponent*>>& GetLayers() const { return m_layers; }
    glm::vec2 GetTileSize() const;

    // Horizontal and vertical motion factor of layer i (1 .. kMaxLayers).
    static float HorizontalFactor(unsigned layer);
    static float VerticalFactor(unsigned layer);
    // "layer_<i>", with "_2" in the second scenery.
    static std::string LayerBaseName(unsigned layer, bool secondScenery);

private:
    static void CheckLayerCount(unsigned count);
    // Whether the tiles of the current layout are still the owner's.
    bool IsBuiltAsSet() const;
    // The tiles back at the owner's position, the second one to the right.
    void PlaceTiles();
    void RemoveTiles();
    TransformComponent* AddTile(const std::string& name, const glm::vec2& position, const std::string& texture,
                                int renderLayer);
    static void Leapfrog(TransformComponent& first, TransformComponent& second, float cameraX);

    TransformComponent* m_ownerTransform = nullptr;
    std::vector<std::pair<TransformComponent*, TransformComponent*>> m_layers;
    std::pair<TransformComponent*, TransformComponent*> m_foreground{nullptr, nullptr};
    unsigned m_layerCount = kMaxLayers;
    bool m_hasForeground = false;
    bool m_secondScenery = false;
    bool m_builtSecondScenery = false;
    glm::vec2 m_lastCamera{0.0f, 0.0f};
    // The owner's scale before the first build, which every build multiplies by the tile size.
    glm::vec2 m_ownerBaseScale{0.0f, 0.0f};
    bool m_hasBaseScale = false;
};
