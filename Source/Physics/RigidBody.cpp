#include "Physics/RigidBody.h"

#include <atomic>
#include <limits>
#include <string>

#include "Engine/Data/DataNode.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Physics/LeafConversion.h"
#include "Physics/PhysicsWorld.h"

namespace
{
std::atomic<std::uint64_t> g_kindChanges{0};

// Positions advance by this share of the velocity each step: the game's movement was tuned with
// it, so it is part of the feel, not a correction.
constexpr float kPositionFactor = 0.7f;
const char* const kPhysTypeKey = "PhysType";
}  // namespace

RigidBody::RigidBody() : BaseComponent(TypeInfo()) {}

RigidBody::RigidBody(const RigidBody& other)
    : BaseComponent(other),
      m_usesGravity(other.m_usesGravity),
      m_mass(other.m_mass),
      m_torque(other.m_torque),
      m_inertia(other.m_inertia),
      m_inverseInertia(other.m_inverseInertia),
      m_inverseMass(other.m_inverseMass),
      m_physType(other.m_physType),
      m_transformation(other.m_transformation)
{
}

RigidBody::~RigidBody()
{
    LeaveWorld();
}

BaseComponent* RigidBody::Clone() const
{
    return new RigidBody(*this);
}

void RigidBody::Initialize()
{
    GameObject* const owner = GetOwner();
    if (owner == nullptr)
        throw Tracer::InvalidOperation("a rigid body was initialised without an owner object");
    Engine* const engine = GetEngine();
    if (engine == nullptr)
        throw Tracer::InvalidOperation("the rigid body of '" + owner->GetName() +
                                       "' was initialised without an engine");

    if (m_world == nullptr)
    {
        m_world = &engine->GetPhysicsWorld();
        m_sequence = m_world->NextBodySequence();
    }
    if (m_physType != kPhysStatic)
        m_world->AnnounceBody(this);
    m_transformation =
        owner->HasComponent<TransformComponent>() ? owner->GetComponent<TransformComponent>() : nullptr;
    if (m_collider == nullptr)
        SetInfiniteMass();
}

void RigidBody::Shutdown()
{
    LeaveWorld();
}

void RigidBody::LeaveWorld()
{
    if (m_world == nullptr)
        return;
    PhysicsWorld* const world = m_world;
    m_world = nullptr;
    world->RemoveBody(this);
}

void RigidBody::Save(DataNode& node) const
{
    BaseComponent::Save(node);
    node.AddLeaf(DataNode(kPhysTypeKey, std::to_string(m_physType)));
}

void RigidBody::Load(const DataNode& node)
{
    const std::string* text = nullptr;
    if (node.IsLeaf())
        text = &node.GetValue();
    else if (!node.GetLeaves().empty())
        text = &node.GetLeaves().back().GetValue();
    if (text == nullptr)
        return;
    SetPhysType(ConvertLeaf(kPhysTypeKey, *text, [](const std::string& t) { return std::stoi(t); }));
}

void RigidBody::IntegrateVelocity(float dt, const glm::vec3& gravity)
{
    if (m_inverseMass != 0.0f)
    {
        const float gravityScale = m_usesGravity ? 1.0f : 0.0f;
        m_velocity += (m_force * m_inverseMass + gravity * gravityScale) * dt;
        m_angularVelocity += m_inverseInertia * m_torque * dt;
    }
    m_force = glm::vec3(0.0f);
    m_torque = 0.0f;
}

void RigidBody::IntegratePosition(float dt)
{
    if (m_transformation == nullptr)
        return;
    const glm::vec3& translation = m_transformation->GetTranslation();
    m_transformation->SetTranslation(translation.x + m_velocity.x * kPositionFactor * dt,
                                     translation.y + m_velocity.y * kPositionFactor * dt);
    m_transformation->SetRotation(m_transformation->GetRotation() + m_angularVelocity);
}

void RigidBody::SetVelocity(const glm::vec2& velocity)
{
    m_velocity.x = velocity.x;
    m_velocity.y = velocity.y;
}

void RigidBody::SetVelocityXY(float x, float y)
{
    m_velocity.x = x;
    m_velocity.y = y;
}

void RigidBody::AddForce(const glm::vec2& force)
{
    m_force.x += force.x;
    m_force.y += force.y;
}

void RigidBody::ClearAccumulators()
{
    m_force = glm::vec3(0.0f);
    m_torque = 0.0f;
}

void RigidBody::ApplyImpulse(const glm::vec2& impulse, const glm::vec2& offset)
{
    m_velocity.x += m_inverseMass * impulse.x;
    m_velocity.y += m_inverseMass * impulse.y;
    m_angularVelocity += m_inverseInertia * (offset.x * impulse.y - offset.y * impulse.x);
}

void RigidBody::AddVelocity(const glm::vec2& velocity)
{
    m_velocity.x += velocity.x;
    m_velocity.y += velocity.y;
}

void RigidBody::SetPhysType(int physType)
{
    if (physType != m_physType)
        g_kindChanges.fetch_add(1, std::memory_order_relaxed);
    m_physType = physType;
}

std::uint64_t RigidBody::GetKindChangeCount()
{
    return g_kindChanges.load(std::memory_order_relaxed);
}

void RigidBody::SetInfiniteMass()
{
    m_mass = std::numeric_limits<float>::max();
    m_inertia = std::numeric_limits<float>::max();
    m_inverseMass = 0.0f;
    m_inverseInertia = 0.0f;
}

// The class's prototype, which CreateComponent clones.
GenerateClassData(RigidBody)
