// The base of every collision shape: a component that gives its object a shape in the physics
// world, with the collision group and ignore mask that decide which pairs may touch, the
// collision callbacks other components register on it, and the per-step corner bits that the
// box-box test sets and gameplay reads as standing, touching a wall or touching the ceiling.
//
// Joining and leaving the world: Initialize announces the collider, and its box joins the broad
// phase at the next event dispatch; Shutdown (or deletion) takes it out at once, together with
// every arbiter it is part of, so that nothing in the world ever points at a collider that has
// gone, whatever address a later collider reuses.
//
// Corner bits: bit i means corner i of a box touched the other box in a test of this step (see
// BoxGeometry.h for the corner numbers). Each bit set is remembered with the collider whose test
// set it, so that a pair whose callbacks refuse the contact withdraws its own bits and leaves
// those of the other contacts standing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/Objects/BaseComponent.h"
#include "Physics/AABB.h"
#include "Physics/ColliderRecord.h"
#include "Physics/CollisionData.h"

class Engine;
class GameObject;
class PhysicsWorld;
class RigidBody;
class Transformation;

class Collider : public BaseComponent
{
public:
    enum ShapeKind : int
    {
        kShapeBox = 2,
        kShapeCircle = 3,
    };

    static constexpr std::uint32_t kDefaultGroup = 1;
    static constexpr std::uint32_t kDefaultMask = 0;

    // Corner bits and the four corner queries (each true when all its corners are set).
    static constexpr std::uint32_t kCornerBottomLeft = 1;
    static constexpr std::uint32_t kCornerTopLeft = 2;
    static constexpr std::uint32_t kCornerTopRight = 4;
    static constexpr std::uint32_t kCornerBottomRight = 8;
    static constexpr std::uint32_t kTouchingLeftBits = kCornerBottomLeft | kCornerTopLeft;     // 3
    static constexpr std::uint32_t kTouchingTopBits = kCornerTopLeft | kCornerTopRight;        // 6
    static constexpr std::uint32_t kGroundedBits = kCornerBottomLeft | kCornerBottomRight;     // 9
    static constexpr std::uint32_t kTouchingRightBits = kCornerTopRight | kCornerBottomRight;  // 0xC

    Collider(const ComponentTypeInfo& type, int shapeKind, std::uint32_t group = kDefaultGroup,
             std::uint32_t mask = kDefaultMask);
    // Kind, group, mask, offset and world vertices; no owner, body, callbacks or corner bits,
    // centroid zero, identity rotation, not in any world.
    Collider(const Collider& other);

    // Colliders restore nothing (their CopyStateFrom is the base one): the frame history records
    // nothing for them. Their shape follows the transform, which is recorded.
    bool IsRecordedInFrames() const override { return false; }
    Collider& operator=(const Collider&) = delete;
    ~Collider() override;

    // Keeps the owner in the record too, where the world's passes read it.
    void SetOwner(GameObject* owner) override;
    // Whether the owner has shut down, read through the record (what IsOwnerShutDown tells),
    // for the world's passes, which hold records.
    static bool HasOwnerShutDown(const ColliderRecord& record);

    // Links the body (creating a static one when the object has no "Default" body), announces
    // the collider to the world and builds its shape and mass.
    void Initialize() override;
    // Leaves the world at once. Callbacks and the body link stay.
    void Shutdown() override;

    // Fills the body's mass data from the shape.
    virtual void ComputeMass(RigidBody& body) = 0;
    // Recomputes world vertices, centroid, rotation and bounding box from the owner's transform.
    virtual void UpdateWorldShape(bool draw) = 0;
    // Starts the shape afresh, then updates it and the body's mass.
    virtual void RebuildShape() = 0;

    // A component registers at most one callback; a second registration keeps the first.
    void AddCollisionCallback(const BaseComponent* component, CollisionCallback callback);
    void RemoveCollisionCallback(const BaseComponent* component);
    // Runs every callback once, in registration order, even after one has said no; true when
    // all agree (and when there are none).
    bool RunCollisionCallbacks(CollisionData& data);
    std::size_t GetCallbackCount() const;
    // Whether any callback is registered (or still listed while a run removes it).
    bool HasCollisionCallbacks() const { return m_record->hasCallbacks; }

    bool IsTouchingRight() const { return HasAllBits(*m_record, kTouchingRightBits); }
    bool IsGrounded() const { return HasAllBits(*m_record, kGroundedBits); }
    bool IsTouchingTop() const { return HasAllBits(*m_record, kTouchingTopBits); }
    bool IsTouchingLeft() const { return HasAllBits(*m_record, kTouchingLeftBits); }
    std::uint32_t GetCornerBits() const { return m_record->cornerBits; }
    // ORs bits set by the test against source.
    void AddCornerBits(const Collider* source, std::uint32_t bits) { AddCornerBits(*m_record, source, bits); }
    // The collider's turn in a step: every bit goes.
    void ClearCornerBits() { ClearCornerBits(*m_record); }
    // Withdraws the bits that tests against source set, keeping the others.
    void DropCornerBitsFrom(const Collider* source);

    // The same on a collider's record, for the world's passes, which hold records.
    static bool HasAllBits(const ColliderRecord& record, std::uint32_t bits)
    {
        return (record.cornerBits & bits) == bits;
    }
    static void AddCornerBits(ColliderRecord& record, const Collider* source, std::uint32_t bits);
    // The collider's record when the one kept (from an earlier look) is no longer it.
    static const ColliderRecord& CurrentRecord(const ColliderRecord* kept, const Collider& collider)
    {
        return kept != nullptr && kept->collider == &collider ? *kept : *collider.m_record;
    }
    static void ClearCornerBits(ColliderRecord& record)
    {
        record.cornerBits = 0;
        if (record.sourceCount > ColliderRecord::kInlineSources)
            record.collider->m_moreCornerSources.clear();
        record.sourceCount = 0;
    }

    // Called by the shape updates with the bounds from before: when a static collider's box has
    // moved, its world's broad phase is told.
    void NoteBoundsFrom(const glm::vec3& oldMin, const glm::vec3& oldMax) const;

    // Stores (cos, sin, -sin, cos) of the owner's rotation.
    void UpdateRotation();

    // Two colliders touch only when neither's mask holds all bits of the other's group.
    static bool CanTouch(const Collider& a, const Collider& b) { return CanTouch(*a.m_record, *b.m_record); }
    static bool CanTouch(const ColliderRecord& a, const ColliderRecord& b)
    {
        return (a.mask & b.group) != b.group && (b.mask & a.group) != a.group;
    }

    int GetShapeKind() const { return m_record->shapeKind; }
    bool IsBox() const { return m_record->shapeKind == kShapeBox; }
    std::uint32_t GetCollisionGroup() const { return m_record->group; }
    void SetCollisionGroup(std::uint32_t group) { m_record->group = group; }
    std::uint32_t GetIgnoreMask() const { return m_record->mask; }
    void SetIgnoreMask(std::uint32_t mask) { m_record->mask = mask; }
    const glm::vec2& GetOffset() const { return m_record->offset; }
    void SetOffset(const glm::vec2& offset) { m_record->offset = offset; }
    const glm::vec3& GetCentroid() const { return m_record->centroid; }
    const glm::vec4& GetRotation() const { return m_record->rotation; }
    // The world shape's corners (a box) or centre (a circle) as the last shape update left them.
    // A box's update leaves them in its record, and the list is written from there when it is
    // read: the step, which reads the record, does not pay for a copy nobody may look at.
    const std::vector<glm::vec3>& GetWorldVertices() const
    {
        if (m_worldVerticesPending)
            WritePendingVertices();
        return m_worldVertices;
    }
    // Fits the bounding box to the world vertices as GetWorldVertices gives them, without
    // writing the list.
    void RefitBoxToVertices();
    AABB& GetAABB() { return m_box; }
    const AABB& GetAABB() const { return m_box; }
    RigidBody* GetBody() const { return m_record->body; }
    // The world the collider announced itself to; null outside Initialize .. Shutdown.
    PhysicsWorld* GetWorld() const { return m_record->world; }
    // Where the collider's step data lie now: in its world's records while it is in one, in the
    // collider otherwise. For the world's passes; valid until the collider joins or leaves.
    ColliderRecord* GetRecord() const { return m_record; }

protected:
    // The owner's transform "Default" (cached while initialised); std::out_of_range when the
    // owner has none.
    Transformation& OwnerTransformation() const;
    // The linked body, else the owner's "Default" body; null when there is neither.
    RigidBody* FindBody() const;

    AABB m_box;
    // Points at m_ownRecord, or at the world's record while the collider is in a world.
    ColliderRecord* m_record;
    // Read through GetWorldVertices, which writes a pending list first; the box's bounding box
    // points at it.
    mutable std::vector<glm::vec3> m_worldVertices;
    // The list is out of date: the record's box corners hold its values.
    mutable bool m_worldVerticesPending = false;

private:
    friend class PhysicsWorld;

    struct CallbackEntry
    {
        const BaseComponent* component;  // null once removed during a run
        std::shared_ptr<CollisionCallback> callback;
    };
    struct CornerSource
    {
        const Collider* source;
        std::uint32_t bits;
    };

    // The world moves the record into its own blocks when the collider joins, and back when it
    // leaves (or the world forgets its colliders).
    void MoveRecordTo(ColliderRecord* record);
    void TakeRecordBack() { MoveRecordTo(&m_ownRecord); }
    bool HasOwnRecord() const { return m_record == &m_ownRecord; }

    void LeaveWorld();
    void WritePendingVertices() const;
    // The line "--> collider : owner : owner's name" through the engine's tracer, in its verbose
    // mode only.
    void TraceJoining(Engine& engine, const GameObject& owner) const;

    std::vector<CallbackEntry> m_callbacks;
    int m_runningCallbacks = 0;
    // Corner sources beyond the record's first few.
    std::vector<CornerSource> m_moreCornerSources;
    ColliderRecord m_ownRecord;
};
