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
    : BaseComponent(type), m_record(&m_ownRecord)
{
    m_ownRecord.collider = this;
    m_ownRecord.shapeKind = shapeKind;
    m_ownRecord.group = group;
    m_ownRecord.mask = mask;
}

Collider::Collider(const Collider& other)
    : BaseComponent(other), m_record(&m_ownRecord)
{
    // Read only: the original may be in use on another thread, so its pending list stays as it is.
    if (other.m_worldVerticesPending)
        m_worldVertices.assign(other.m_record->geometry.vertices, other.m_record->geometry.vertices + BoxGeometry::kCorners);
    else
        m_worldVertices = other.m_worldVertices;
    const ColliderRecord& from = *other.m_record;
    m_ownRecord.collider = this;
    m_ownRecord.shapeKind = from.shapeKind;
    m_ownRecord.group = from.group;
    m_ownRecord.mask = from.mask;
    m_ownRecord.offset = from.offset;
}

void Collider::WritePendingVertices() const
{
    m_worldVertices.assign(m_record->geometry.vertices, m_record->geometry.vertices + BoxGeometry::kCorners);
    m_worldVerticesPending = false;
}

void Collider::RefitBoxToVertices()
{
    // A pending list would hold the record's corners: the box is fitted from those, as the
    // written list would fit it (RefitFromVertices does nothing without a linked list).
    if (m_worldVerticesPending && m_box.GetVertices() != nullptr)
        m_box.RefitFromPoints(m_record->geometry.vertices, BoxGeometry::kCorners);
    else
        m_box.RefitFromVertices();
}

void Collider::SetOwner(GameObject* owner)
{
    BaseComponent::SetOwner(owner);
    m_record->owner = owner;
}

bool Collider::HasOwnerShutDown(const ColliderRecord& record)
{
    return record.owner != nullptr && record.owner->GetLifeState() == kLifeShutDown;
}

void Collider::MoveRecordTo(ColliderRecord* record)
{
    if (record == m_record)
        return;
    *record = *m_record;
    record->collider = this;
    // The record left behind is no collider's any more: whoever kept its address finds out.
    m_record->collider = nullptr;
    m_record = record;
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

    m_record->transform =
        owner->HasComponent<TransformComponent>() ? owner->GetComponent<TransformComponent>() : nullptr;
    if (owner->HasComponent<RigidBody>())
    {
        m_record->body = owner->GetComponent<RigidBody>();
        m_record->body->SetCollider(this);
    }
    else
    {
        // A static body of its own. It counts as initialised before it is filed, so that the
        // object's own initialisation pass does not run it a second time.
        auto* body = new RigidBody();
        body->SetCollider(this);
        body->SetLifeState(kLifeInitialized);
        owner->AddComponent(body);
        m_record->body = body;
        body->Initialize();
    }

    TraceJoining(*engine, *owner);
    m_record->world = &engine->GetPhysicsWorld();
    m_record->world->AnnounceCollider(this);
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
    m_record->transform = nullptr;
}

void Collider::LeaveWorld()
{
    if (m_record->world == nullptr)
        return;
    PhysicsWorld* const world = m_record->world;
    m_record->world = nullptr;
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
    m_record->hasCallbacks = true;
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
    m_record->hasCallbacks = !m_callbacks.empty();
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
        m_record->hasCallbacks = !m_callbacks.empty();
    }
    return answer;
}

std::size_t Collider::GetCallbackCount() const
{
    return static_cast<std::size_t>(std::count_if(m_callbacks.begin(), m_callbacks.end(),
                                                  [](const CallbackEntry& entry)
                                                  { return entry.component != nullptr; }));
}

void Collider::AddCornerBits(ColliderRecord& record, const Collider* source, std::uint32_t bits)
{
    if (bits == 0)
        return;
    record.cornerBits |= bits;
    if (record.sourceCount < ColliderRecord::kInlineSources)
    {
        record.sources[record.sourceCount] = source;
        record.sourceBits[record.sourceCount] = bits;
    }
    else
        record.collider->m_moreCornerSources.push_back({source, bits});
    ++record.sourceCount;
    if (record.world != nullptr && !record.cornerBitsNoted)
        record.world->NoteCornerBits(record);
}

void Collider::DropCornerBitsFrom(const Collider* source)
{
    // The sources that stay close up in their order: those in the record first, then the rest.
    ColliderRecord& record = *m_record;
    std::vector<CornerSource> kept;
    const std::size_t inRecord = std::min<std::size_t>(record.sourceCount, ColliderRecord::kInlineSources);
    for (std::size_t i = 0; i < inRecord; ++i)
    {
        if (record.sources[i] != source)
            kept.push_back({record.sources[i], record.sourceBits[i]});
    }
    for (const CornerSource& entry : m_moreCornerSources)
    {
        if (entry.source != source)
            kept.push_back(entry);
    }
    record.cornerBits = 0;
    record.sourceCount = 0;
    m_moreCornerSources.clear();
    for (const CornerSource& entry : kept)
    {
        record.cornerBits |= entry.bits;
        if (record.sourceCount < ColliderRecord::kInlineSources)
        {
            record.sources[record.sourceCount] = entry.source;
            record.sourceBits[record.sourceCount] = entry.bits;
        }
        else
            m_moreCornerSources.push_back(entry);
        ++record.sourceCount;
    }
}

void Collider::NoteBoundsFrom(const glm::vec3& oldMin, const glm::vec3& oldMax) const
{
    const ColliderRecord& record = *m_record;
    if (record.world == nullptr || m_box.GetListSlot() == AABB::kNotListed)
        return;
    if (record.body != nullptr && record.body->GetPhysType() != kPhysStatic)
        return;
    if (oldMin.x != m_box.GetMin().x || oldMin.y != m_box.GetMin().y || oldMax.x != m_box.GetMax().x ||
        oldMax.y != m_box.GetMax().y)
        record.world->GetBroadPhase().NoteStaticBoundsChanged();
}

void Collider::UpdateRotation()
{
    const float angle = OwnerTransformation().GetRotation();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m_record->rotation = glm::vec4(c, s, -s, c);
}

Transformation& Collider::OwnerTransformation() const
{
    if (m_record->transform != nullptr)
        return *m_record->transform;
    GameObject* const owner = GetOwner();
    if (owner == nullptr)
        throw Tracer::InvalidOperation("a collider without an owner object has no transform");
    return *owner->GetComponent<TransformComponent>();
}

RigidBody* Collider::FindBody() const
{
    if (m_record->body != nullptr)
        return m_record->body;
    GameObject* const owner = GetOwner();
    if (owner != nullptr && owner->HasComponent<RigidBody>())
        return owner->GetComponent<RigidBody>();
    return nullptr;
}
