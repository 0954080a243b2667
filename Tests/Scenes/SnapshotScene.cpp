#include "SnapshotScene.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Objects/BaseComponent.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/SpriteComponent.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"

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
    // Restores nothing: one clone serves every frame.
    bool HasSameRestoredState(const BaseComponent&) const override { return true; }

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
    glm::vec3 m_geometry[9] = {};  // corner and face data the collider caches for the narrow phase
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
    bool HasSameRestoredState(const BaseComponent& recorded) const override { return SameState(*this, recorded); }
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
    void* m_world = nullptr;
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
    bool HasSameRestoredState(const BaseComponent& recorded) const override { return SameState(*this, recorded); }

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

// A game class serves in the scene once the frame history can compare it (a fresh component
// compares equal to itself); until it can, the stand-in takes its place, so that the figures show
// sharing.
template <class Component>
bool Comparable()
{
    const Component probe;
    return probe.HasSameRestoredState(probe);
}

std::string Describe(const char* role, bool game, const char* gameName, std::size_t gameSize, const char* standInName,
                     std::size_t standInSize)
{
    const std::string gameText = std::string(gameName) + " (" + std::to_string(gameSize) + " bytes)";
    if (game)
        return std::string(role) + ": the game's " + gameText;
    return std::string(role) + ": " + standInName + " (" + std::to_string(standInSize) + " bytes, standing in for " +
           gameText + ", which has no same-state test yet)";
}
}  // namespace

namespace Scenes
{
SnapshotScene::SnapshotScene()
    : m_gameSprites(Comparable<SpriteComponent>()),
      m_gameColliders(Comparable<BoxCollider>()),
      m_gameBodies(Comparable<RigidBody>())
{
    for (int i = 0; i < kTileCount; ++i)
    {
        const glm::vec2 place((i % kTilesPerRow) * kTileSize, (i / kTilesPerRow) * kTileSize);
        auto tile = std::make_unique<GameObject>("Tile", 3, Transformation(place, 0.0f, glm::vec2(kTileSize)));
        AddSprite(*tile, "Tile.png");
        AddCollider(*tile);
        m_order.push_back(tile.get());
        m_objects.push_back(std::move(tile));
    }
    for (int m = 0; m < kMoverCount; ++m)
    {
        auto mover = std::make_unique<GameObject>("Mover", 4, Transformation(MoverPosition(m, 0), 0.0f, glm::vec2(48.0f)));
        AddSprite(*mover, "Mover.png");
        AddCollider(*mover);
        if (m_gameBodies)
            mover->AddComponent(new RigidBody());
        else
            mover->AddComponent(new SceneRigidBody());
        m_order.push_back(mover.get());
        m_movers.push_back(mover.get());
        m_objects.push_back(std::move(mover));
    }
}

void SnapshotScene::AddSprite(GameObject& object, const std::string& texture) const
{
    if (m_gameSprites)
        object.AddComponent(new SpriteComponent(texture, 5, glm::vec4(1.0f), "Default"));
    else
        object.AddComponent(new SceneSprite(texture));
}

void SnapshotScene::AddCollider(GameObject& object) const
{
    if (m_gameColliders)
        object.AddComponent(new BoxCollider());
    else
        object.AddComponent(new SceneBoxCollider());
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

glm::vec2 SnapshotScene::BodyVelocity(const GameObject& mover) const
{
    if (m_gameBodies)
        return mover.GetComponent<RigidBody>()->GetVelocity();
    return glm::vec2(mover.GetComponent<SceneRigidBody>()->GetVelocity());
}

void SnapshotScene::Step(int frame)
{
    for (int m = 0; m < kMoverCount; ++m)
    {
        m_movers[m]->GetComponent<TransformComponent>()->SetTranslation(MoverPosition(m, frame));
        if (m_gameBodies)
            m_movers[m]->GetComponent<RigidBody>()->SetVelocity(MoverVelocity(m, frame));
        else
            m_movers[m]->GetComponent<SceneRigidBody>()->SetVelocity(MoverVelocity(m, frame));
    }
}

std::string SnapshotScene::DescribeComponents() const
{
    return "TransformComponent (" + std::to_string(sizeof(TransformComponent)) + " bytes); " +
           Describe("sprite", m_gameSprites, "SpriteComponent", sizeof(SpriteComponent), "SceneSprite", sizeof(SceneSprite)) +
           "; " +
           Describe("collider", m_gameColliders, "BoxCollider", sizeof(BoxCollider), "SceneBoxCollider",
                    sizeof(SceneBoxCollider)) +
           "; " + Describe("body", m_gameBodies, "RigidBody", sizeof(RigidBody), "SceneRigidBody", sizeof(SceneRigidBody));
}
}  // namespace Scenes
