/*
 * Keeps a body's velocity, accumulated force and mass, and moves its owner's transform during the
 * physics step. Initialize ties the body to the engine's world and gives it a sequence number;
 * Shutdown and the destructor both leave through LeaveWorld. Forces gather until IntegrateVelocity
 * uses and clears them, impulses change the velocity at once, and IntegratePosition then carries
 * the velocity into the transform. Separately, velocity, spin and the gravity flag can be copied,
 * compared and packed into bytes as restorable state.
 */
#include "Physics/RigidBody.h"

#include <atomic>
#include <cstring>
#include <cmath>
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
// Shared by all bodies: a changed count tells a reader that some body's kind changed, not which
// one. Relaxed access is enough for a bare count that orders no other memory.
std::atomic<std::uint64_t> g_kindChanges{0};

// Positions advance by this share of the velocity each step: the game's movement was tuned with
// it, so it is part of the feel, not a correction.
constexpr float kPositionFactor = 0.7f;
const char* const kPhysTypeKey = "PhysType";
}  // namespace

RigidBody::RigidBody() : BaseComponent(TypeInfo()) {}

// Velocities, force, collider, world and sequence number are not taken from the source. The
// transform pointer is, so the copy refers to the source's transform until Initialize looks up its
// own.
RigidBody::RigidBody(const RigidBody& other)
    : BaseComponent(other),
      m_usesGravity(other.m_usesGravity),
      m_physType(other.m_physType),
      m_mass(other.m_mass),
      m_inertia(other.m_inertia),
      m_inverseMass(other.m_inverseMass),
      m_inverseInertia(other.m_inverseInertia),
      m_transformation(other.m_transformation),
      m_torque(other.m_torque)
{
}

void RigidBody::SetOwner(GameObject* owner)
{
    BaseComponent::SetOwner(owner);
    m_ownerObject = owner;
}

bool RigidBody::HasOwnerShutDown() const
{
    return m_ownerObject != nullptr && m_ownerObject->GetLifeState() == kLifeShutDown;
}

RigidBody::~RigidBody()
{
    LeaveWorld();
}

BaseComponent* RigidBody::Clone() const
{
    return new RigidBody(*this);
}

BaseComponent* RigidBody::CopyStateFrom(const BaseComponent* other)
{
    const auto* recorded = static_cast<const RigidBody*>(other);
    // These three fields are the same ones PackRestoredState writes; a field added to one must be
    // added to the other and to UnpackRestoredState.
    m_velocity = recorded->m_velocity;
    m_angularVelocity = recorded->m_angularVelocity;
    m_usesGravity = recorded->m_usesGravity;
    return this;
}

bool RigidBody::HasSameRestoredState(const BaseComponent& recorded) const
{
    unsigned char mine[kPackedStateBytes];
    unsigned char theirs[kPackedStateBytes];
    const std::size_t size = PackRestoredState(mine);
    // Sizes are compared first, so memcmp reads only bytes that both packs have written.
    return static_cast<const RigidBody&>(recorded).PackRestoredState(theirs) == size &&
           std::memcmp(mine, theirs, size) == 0;
}

namespace
{
// Velocity and gravity flag (13 bytes) for a body that does not spin (angular velocity +0);
// velocity, angular velocity and gravity flag (17 bytes) otherwise, so that equal bytes always
// mean an equal state.
constexpr std::size_t kShortPackBytes = sizeof(glm::vec3) + 1;
constexpr std::size_t kFullPackBytes = sizeof(glm::vec3) + sizeof(float) + 1;
static_assert(kFullPackBytes <= BaseComponent::kPackedStateBytes, "a body's packed state must fit");

bool Spins(float angularVelocity)
{
    // Compares bits, not values: -0 counts as spinning and takes the full form, since the short
    // form can only restore +0.
    const float zero = 0.0f;
    return std::memcmp(&angularVelocity, &zero, sizeof(float)) != 0;
}
}  // namespace

std::size_t RigidBody::PackRestoredState(unsigned char* out) const
{
    std::memcpy(out, &m_velocity, sizeof(glm::vec3));
    if (!Spins(m_angularVelocity))
    {
        out[sizeof(glm::vec3)] = m_usesGravity ? 1 : 0;
        return kShortPackBytes;
    }
    std::memcpy(out + sizeof(glm::vec3), &m_angularVelocity, sizeof(float));
    out[sizeof(glm::vec3) + sizeof(float)] = m_usesGravity ? 1 : 0;
    return kFullPackBytes;
}

void RigidBody::UnpackRestoredState(const unsigned char* in, std::size_t size)
{
    // The size alone tells the two layouts apart; any other size leaves the body unchanged.
    if (size != kShortPackBytes && size != kFullPackBytes)
        return;
    std::memcpy(&m_velocity, in, sizeof(glm::vec3));
    if (size == kShortPackBytes)
    {
        m_angularVelocity = 0.0f;
        m_usesGravity = in[sizeof(glm::vec3)] != 0;
        return;
    }
    std::memcpy(&m_angularVelocity, in + sizeof(glm::vec3), sizeof(float));
    m_usesGravity = in[sizeof(glm::vec3) + sizeof(float)] != 0;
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

    // Initialising again while still in a world keeps the sequence number, by which the world
    // orders bodies and keys arbiters. After LeaveWorld a new number is drawn.
    if (m_world == nullptr)
    {
        m_world = &engine->GetPhysicsWorld();
        m_sequence = m_world->NextBodySequence();
    }
    if (m_physType != kPhysStatic)
        m_world->AnnounceBody(this);
    m_transformation =
        owner->HasComponent<TransformComponent>() ? owner->GetComponent<TransformComponent>() : nullptr;
    // Without a collider both inverses become 0, so forces, gravity and impulses no longer change
    // the velocity, though a velocity set directly still moves the body.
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
    // Cleared before the call, so a nested or later LeaveWorld, such as the destructor's after
    // Shutdown, returns at once.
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
    // Takes the node's own value if it is a leaf, otherwise the value of its last leaf, whatever
    // that leaf's key. With neither, the current type stays.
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
        // Gravity is an acceleration, so mass does not scale it: -750 over a step of 0.0266667
        // adds about -20 to the y velocity.
        m_velocity += (m_force * m_inverseMass + gravity * gravityScale) * dt;
        m_angularVelocity += m_inverseInertia * m_torque * dt;
    }
    // Cleared for immovable bodies too, so that forces never pile up over several steps.
    m_force = glm::vec3(0.0f);
    m_torque = 0.0f;
}

void RigidBody::IntegratePosition(float dt)
{
    if (m_transformation == nullptr)
        return;
    const glm::vec3& translation = m_transformation->GetTranslation();
    // A velocity of 300 over a step of 0.0266667 moves the body 300 * 0.7 * 0.0266667 = 5.6 units.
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
    // The 2D cross product of offset and impulse is the turning part: offset (2,0) with impulse
    // (0,3) gives 6, and an impulse along the offset gives none.
    m_angularVelocity += m_inverseInertia * (offset.x * impulse.y - offset.y * impulse.x);
}

void RigidBody::AddVelocity(const glm::vec2& velocity)
{
    // Mass plays no part here, so even a body of infinite mass changes speed.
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
    // Every box test of a static tile comes here: a body that holds these values already is
    // left unwritten, so that its memory stays clean and need not be written back.
    const float infinite = std::numeric_limits<float>::max();
    // Since -0 equals 0, the sign bits are checked too; the write is skipped only when the fields
    // already hold exactly what it would store.
    const bool held = m_mass == infinite && m_inertia == infinite && m_inverseMass == 0.0f &&
                      m_inverseInertia == 0.0f && !std::signbit(m_inverseMass) && !std::signbit(m_inverseInertia);
    if (held)
        return;
    m_mass = infinite;
    m_inertia = infinite;
    m_inverseMass = 0.0f;
    m_inverseInertia = 0.0f;
}

// The class's prototype, which CreateComponent clones.
GenerateClassData(RigidBody)
