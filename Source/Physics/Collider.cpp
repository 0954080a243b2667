#include "Physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"

Collider::Collider(const ComponentTypeInfo& type, int shapeKind, std::uint32_t group, std::uint32_t mask)
    : BaseComponent(type), m_shapeKind(shapeKind), m_group(group), m_mask(mask)
{
}

Collider::Collider(const Collider& other)
    : BaseComponent(other),
      m_shapeKind(other.m_shapeKind),
      m_group(other.m_group),
      m_mask(other.m_mask),
      m_offset(other.m_offset),
      m_worldVertices(other.m_worldVertices)
{
}

Collider::~Collider()
{
    // A collider deleted while still in a world (its object deleted without a shutdown) must not
    // leave its box behind.
    LeaveWorld();
}

void Collider::Initialize()
{
    m_box.SetCollider(this);
    m_box.SetVertices(&m_worldVertices);
    GameObject* const owner = GetOwner();
    if (owner == nullptr)
        throw Tracer::InvalidOperation("a collider was initialised without an owner object");
    Engine* const engine = GetEngine();
    if (engine == nullptr)
        throw Tracer::InvalidOperation("the collider of '" + owner->GetName() +
                                       "' was initialised without an engine");

    m_transform =
        owner->HasComponent<TransformComponent>() ? owner->GetComponent<TransformComponent>() : nullptr;
    if (owner->HasComponent<RigidBody>())
    {
        m_body = owner->GetComponent<RigidBody>();
        m_body->SetCollider(this);
    }
    else
    {
        // A static body of its own. It counts as initialised before it is filed, so that the
        // object's own initialisation pass does not run it a second time.
        auto* body = new RigidBody();
        body->SetCollider(this);
        body->SetLifeState(kLifeInitialized);
        owner->AddComponent(body);
        m_body = body;
        body->Initialize();
    }

    TraceJoining(*engine, *owner);
    m_world = &engine->GetPhysicsWorld();
    m_world->AnnounceCollider(this);
    RebuildShape();
}

void Collider::TraceJoining(Engine& engine, const GameObject& owner) const
{
    // A debugging aid: which collider joins for which object, one line per collider, so only in
    // the tracer's verbose mode (the default mode writes nothing, the release mode keeps to the
    // lines that matter).
    Tracer& tracer = engine.GetTracer();
    if (tracer.GetMode() != Tracer::kModeVerbose)
        return;
    char addresses[64];
    std::snprintf(addresses, sizeof(addresses), "%p : %p : ", static_cast<const void*>(this),
                  static_cast<const void*>(&owner));
    tracer << "--> " << addresses << owner.GetName() << std::endl;
}

void Collider::Shutdown()
{
    LeaveWorld();
    m_transform = nullptr;
}

void Collider::LeaveWorld()
{
    if (m_world == nullptr)
        return;
    PhysicsWorld* const world = m_world;
    m_world = nullptr;
    world->RemoveCollider(this);
}

void Collider::AddCollisionCallback(const BaseComponent* component, CollisionCallback callback)
{
    const auto held =
        std::find_if(m_callbacks.begin(), m_callbacks.end(),
                     [component](const CallbackEntry& entry) { return entry.component == component; });
    if (held != m_callbacks.end())
        return;
    m_callbacks.push_back({component, std::make_shared<CollisionCallback>(std::move(callback))});
}

void Collider::RemoveCollisionCallback(const BaseComponent* component)
{
    const auto held =
        std::find_if(m_callbacks.begin(), m_callbacks.end(),
                     [component](const CallbackEntry& entry) { return entry.component == component; });
    if (held == m_callbacks.end())
        return;
    // During a run the entry is only marked; the run compacts the list when it ends.
    if (m_runningCallbacks > 0)
        held->component = nullptr;
    else
        m_callbacks.erase(held);
}

bool Collider::RunCollisionCallbacks(CollisionData& data)
{
    bool answer = true;
    ++m_runningCallbacks;
    // Callbacks may add or remove callbacks of this collider: the run covers the entries present
    // when it starts and holds each callable alive while it runs.
    const std::size_t count = m_callbacks.size();
    try
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            if (m_callbacks[i].component == nullptr)
                continue;
            const std::shared_ptr<CollisionCallback> callback = m_callbacks[i].callback;
            answer = (*callback)(data) && answer;
        }
    }
    catch (...)
    {
        --m_runningCallbacks;
        throw;
    }
    if (--m_runningCallbacks == 0)
    {
        m_callbacks.erase(
            std::remove_if(m_callbacks.begin(), m_callbacks.end(),
                           [](const CallbackEntry& entry) { return entry.component == nullptr; }),
            m_callbacks.end());
    }
    return answer;
}

std::size_t Collider::GetCallbackCount() const
{
    return static_cast<std::size_t>(std::count_if(m_callbacks.begin(), m_callbacks.end(),
                                                  [](const CallbackEntry& entry)
                                                  { return entry.component != nullptr; }));
}

void Collider::AddCornerBits(const Collider* source, std::uint32_t bits)
{
    if (bits == 0)
        return;
    m_cornerBits |= bits;
    m_cornerSources.push_back({source, bits});
    if (m_world != nullptr && !m_cornerBitsNoted)
        m_world->NoteCornerBits(this);
}

void Collider::ClearCornerBits()
{
    m_cornerBits = 0;
    m_cornerSources.clear();
}

void Collider::DropCornerBitsFrom(const Collider* source)
{
    m_cornerSources.erase(
        std::remove_if(m_cornerSources.begin(), m_cornerSources.end(),
                       [source](const CornerSource& entry) { return entry.source == source; }),
        m_cornerSources.end());
    m_cornerBits = 0;
    for (const CornerSource& entry : m_cornerSources) m_cornerBits |= entry.bits;
}

void Collider::NoteBoundsFrom(const glm::vec3& oldMin, const glm::vec3& oldMax) const
{
    if (m_world == nullptr || m_box.GetListSlot() == AABB::kNotListed)
        return;
    if (m_body != nullptr && m_body->GetPhysType() != kPhysStatic)
        return;
    if (oldMin.x != m_box.GetMin().x || oldMin.y != m_box.GetMin().y || oldMax.x != m_box.GetMax().x ||
        oldMax.y != m_box.GetMax().y)
        m_world->GetBroadPhase().NoteStaticBoundsChanged();
}

void Collider::UpdateRotation()
{
    const float angle = OwnerTransformation().GetRotation();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m_rotation = glm::vec4(c, s, -s, c);
}

bool Collider::CanTouch(const Collider& a, const Collider& b)
{
    return (a.m_mask & b.m_group) != b.m_group && (b.m_mask & a.m_group) != a.m_group;
}

Transformation& Collider::OwnerTransformation() const
{
    if (m_transform != nullptr)
        return *m_transform;
    GameObject* const owner = GetOwner();
    if (owner == nullptr)
        throw Tracer::InvalidOperation("a collider without an owner object has no transform");
    return *owner->GetComponent<TransformComponent>();
}

RigidBody* Collider::FindBody() const
{
    if (m_body != nullptr)
        return m_body;
    GameObject* const owner = GetOwner();
    if (owner != nullptr && owner->HasComponent<RigidBody>())
        return owner->GetComponent<RigidBody>();
    return nullptr;
}
