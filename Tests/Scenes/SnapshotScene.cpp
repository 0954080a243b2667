#include "SnapshotScene.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/BaseComponent.h"
#include "Engine/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Engine/Transformation.h"
#include "Gameplay/ComponentSnapshot.h"
#include "Graphics/SpriteComponent.h"

namespace
{
constexpr float kTileSize = 64.0f;  // world units; tiles stand in rows of 50
constexpr int kTilesPerRow = 50;
constexpr float kMoverSpeed = 90.0f;  // units per second along x
constexpr float kFrameSeconds = 1.0f / 60.0f;

// The state of the physics engine's box collider: its broad-phase box, groups, callback table,
// placement, links and shape. Its CopyStateFrom restores nothing, like the collider's.
class SceneBoxCollider : public BaseComponent
{
    COMPONENT_TYPE(SceneBoxCollider)
public:
    SceneBoxCollider() : BaseComponent(TypeInfo()), m_worldVertices(4), m_edgeNormals(4) { m_callbacks.reserve(8); }
    SceneBoxCollider(const SceneBoxCollider& other)
        : BaseComponent(other),
          m_group(other.m_group),
          m_mask(other.m_mask),
          m_offset(other.m_offset),
          m_worldVertices(4),
          m_size(other.m_size),
          m_edgeNormals(other.m_edgeNormals)
    {
        m_callbacks.reserve(8);
    }
    BaseComponent* Clone() const override { return new SceneBoxCollider(*this); }
    BaseComponent* CopyStateFrom(const BaseComponent*) override { return nullptr; }

private:
    struct Box
    {
        virtual ~Box() = default;
        const void* vertices = nullptr;
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        const void* collider = nullptr;
        glm::vec2 centre{0.0f};
    };
    Box m_box;
    int m_shape = 2;
    int m_group = 1;
    int m_mask = 0;
    std::unordered_map<const void*, int> m_callbacks;
    glm::vec2 m_offset{0.0f};
    glm::vec3 m_centroid{0.0f};
    float m_rotation[4] = {1.0f, 0.0f, -0.0f, 1.0f};
    GameObject* m_ownerLink = nullptr;
    void* m_body = nullptr;
    std::vector<glm::vec3> m_worldVertices;
    unsigned m_cornerBits = 0;
    glm::vec2 m_size{1.0f, 1.0f};
    std::vector<glm::vec3> m_edgeNormals;
};

// The state of the physics engine's rigid body. The stand-in restores its velocity, which makes
// the figures cover a body that rewinds too (a new clone whenever it moves).
class SceneRigidBody : public BaseComponent
{
    COMPONENT_TYPE(SceneRigidBody)
public:
    SceneRigidBody() : BaseComponent(TypeInfo()) {}
    SceneRigidBody(const SceneRigidBody& other) = default;
    BaseComponent* Clone() const override { return new SceneRigidBody(*this); }
    BaseComponent* CopyStateFrom(const BaseComponent* other) override
    {
        m_velocity = static_cast<const SceneRigidBody*>(other)->m_velocity;
        return this;
    }
    void SetVelocity(const glm::vec2& velocity) { m_velocity = glm::vec3(velocity, 0.0f); }
    const glm::vec3& GetVelocity() const { return m_velocity; }

    static bool SameState(const BaseComponent& live, const BaseComponent& recorded)
    {
        const auto& a = static_cast<const SceneRigidBody&>(live).m_velocity;
        const auto& b = static_cast<const SceneRigidBody&>(recorded).m_velocity;
        return std::memcmp(&a, &b, sizeof(a)) == 0;
    }

private:
    bool m_usesGravity = true;
    float m_mass = 0.0f;
    float m_torque = 0.0f;
    float m_inertia = 0.0f;
    float m_inverseInertia = 0.0f;
    float m_inverseMass = 0.0f;
    glm::vec3 m_force{0.0f};
    glm::vec3 m_velocity{0.0f};
    float m_angularVelocity = 0.0f;
    int m_physType = 0;
    void* m_transformation = nullptr;
    void* m_collider = nullptr;
};

// The state of the game's sprite component, with the state its CopyStateFrom restores.
class SceneSprite : public BaseComponent
{
    COMPONENT_TYPE(SceneSprite)
public:
    SceneSprite() : BaseComponent(TypeInfo()) {}
    explicit SceneSprite(const std::string& texture) : BaseComponent(TypeInfo()), m_textureName(texture), m_textured(true) {}
    SceneSprite(const SceneSprite& other) = default;
    BaseComponent* Clone() const override { return new SceneSprite(*this); }
    BaseComponent* CopyStateFrom(const BaseComponent* other) override
    {
        const auto* source = static_cast<const SceneSprite*>(other);
        m_transformName = source->m_transformName;
        m_textured = source->m_textured;
        m_textureName = source->m_textureName;
        m_textureChanged = source->m_textureChanged;
        m_colorFromData = source->m_colorFromData;
        return this;
    }

    static bool SameState(const BaseComponent& live, const BaseComponent& recorded)
    {
        const auto& a = static_cast<const SceneSprite&>(live);
        const auto& b = static_cast<const SceneSprite&>(recorded);
        return a.m_transformName == b.m_transformName && a.m_textured == b.m_textured &&
               a.m_textureName == b.m_textureName && a.m_textureChanged == b.m_textureChanged &&
               a.m_colorFromData == b.m_colorFromData;
    }

private:
    void* m_sprite = nullptr;
    std::string m_textureName;
    std::string m_transformName = "Default";
    glm::vec4 m_color{1.0f};
    int m_layer = 9;
    bool m_textured = false;
    bool m_textureChanged = false;
    bool m_colorFromData = false;
    bool m_colorEdited = false;
};

[[maybe_unused]] const bool g_registered = ComponentSnapshot::RegisterSameStateTest(
                                               SceneBoxCollider::TypeName(), ComponentSnapshot::RestoresNothing) &&
                                           ComponentSnapshot::RegisterSameStateTest(SceneRigidBody::TypeName(),
                                                                                    SceneRigidBody::SameState) &&
                                           ComponentSnapshot::RegisterSameStateTest(SceneSprite::TypeName(),
                                                                                    SceneSprite::SameState);

bool GameSpritesComparable()
{
    return ComponentSnapshot::FindSameStateTest(SpriteComponent::TypeName()) != nullptr;
}

void AddSprite(GameObject& object, bool gameSprites, const std::string& texture)
{
    if (gameSprites)
        object.AddComponent(new SpriteComponent(texture, 5, glm::vec4(1.0f), "Default"));
    else
        object.AddComponent(new SceneSprite(texture));
}
}  // namespace

namespace Scenes
{
SnapshotScene::SnapshotScene() : m_gameSprites(GameSpritesComparable())
{
    for (int i = 0; i < kTileCount; ++i)
    {
        const glm::vec2 place((i % kTilesPerRow) * kTileSize, (i / kTilesPerRow) * kTileSize);
        auto tile = std::make_unique<GameObject>("Tile", 3, Transformation(place, 0.0f, glm::vec2(kTileSize)));
        AddSprite(*tile, m_gameSprites, "Tile.png");
        tile->AddComponent(new SceneBoxCollider());
        m_order.push_back(tile.get());
        m_objects.push_back(std::move(tile));
    }
    for (int m = 0; m < kMoverCount; ++m)
    {
        auto mover = std::make_unique<GameObject>("Mover", 4, Transformation(MoverPosition(m, 0), 0.0f, glm::vec2(48.0f)));
        AddSprite(*mover, m_gameSprites, "Mover.png");
        mover->AddComponent(new SceneBoxCollider());
        mover->AddComponent(new SceneRigidBody());
        m_order.push_back(mover.get());
        m_movers.push_back(mover.get());
        m_objects.push_back(std::move(mover));
    }
}

SnapshotScene::~SnapshotScene() = default;

glm::vec2 SnapshotScene::MoverPosition(int mover, int frame)
{
    const float t = static_cast<float>(frame) * kFrameSeconds;
    return glm::vec2(100.0f * static_cast<float>(mover) + kMoverSpeed * t,
                     400.0f + 50.0f * std::sin(t + static_cast<float>(mover)));
}

glm::vec2 SnapshotScene::MoverVelocity(int mover, int frame)
{
    const float t = static_cast<float>(frame) * kFrameSeconds;
    return glm::vec2(kMoverSpeed, 50.0f * std::cos(t + static_cast<float>(mover)));
}

glm::vec2 SnapshotScene::BodyVelocity(const GameObject& mover)
{
    return glm::vec2(mover.GetComponent<SceneRigidBody>()->GetVelocity());
}

void SnapshotScene::Step(int frame)
{
    for (int m = 0; m < kMoverCount; ++m)
    {
        m_movers[m]->GetComponent<TransformComponent>()->SetTranslation(MoverPosition(m, frame));
        m_movers[m]->GetComponent<SceneRigidBody>()->SetVelocity(MoverVelocity(m, frame));
    }
}

std::string SnapshotScene::DescribeComponents() const
{
    const std::string sprite = m_gameSprites ? "SpriteComponent (the game's, " + std::to_string(sizeof(SpriteComponent)) + " bytes)"
                                             : "SceneSprite (stand-in of SpriteComponent's " +
                                                   std::to_string(sizeof(SpriteComponent)) + " bytes: " +
                                                   std::to_string(sizeof(SceneSprite)) + " bytes)";
    return "TransformComponent (" + std::to_string(sizeof(TransformComponent)) + " bytes), " + sprite +
           ", SceneBoxCollider (stand-in, " + std::to_string(sizeof(SceneBoxCollider)) +
           " bytes), SceneRigidBody (stand-in, " + std::to_string(sizeof(SceneRigidBody)) + " bytes)";
}
}  // namespace Scenes
