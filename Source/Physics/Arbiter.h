// The contacts between two bodies and their resolution by sequential impulses.
//
// The pre-step computes each contact's effective masses and bias and applies the accumulated
// impulses; each impulse pass then pushes the bodies apart along the contact normal and applies
// friction along the sliding direction. Friction is off while either box of the pair touches a
// wall with both corners of one side, so that a body slides down a wall at the rate of free
// fall whichever of the two bodies registered first.
//
// A pair of bodies that nothing can move (both inverse masses and inertias zero, for example a
// moving tile resting on a static one) has no finite effective mass: its contacts receive no
// impulse at all rather than an infinite or undefined one.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "Physics/Collider.h"
#include "Physics/CollisionData.h"

class RigidBody;

class Arbiter
{
public:
    // Fraction of the excess overlap removed per second, times the step rate.
    static constexpr float kBiasFactor = 0.2f;
    // Overlap left alone, in units, so resting contacts do not jitter.
    static constexpr float kAllowedPenetration = 0.1f;
    static constexpr float kFriction = 0.9f;

    // No bodies, no contacts.
    Arbiter() = default;
    // Orders the two colliders by their bodies' sequence numbers (the first becomes A) and runs
    // the narrow phase into the record.
    Arbiter(Collider* x, Collider* y);
    // From a filled record whose A and B belong to first and second, without the narrow phase.
    Arbiter(RigidBody* first, RigidBody* second, const CollisionData& data);

    // No bodies, records or contacts, and a record holding nothing; the contacts' slots are left
    // as they are (only the first count are ever read).
    void ResetHead()
    {
        m_first = nullptr;
        m_second = nullptr;
        m_recordA = nullptr;
        m_recordB = nullptr;
        m_contactCount = 0;
        m_data.objectA = nullptr;
        m_data.objectB = nullptr;
        m_data.colliderA = nullptr;
        m_data.colliderB = nullptr;
        m_data.normal = glm::vec3(0.0f);
        m_data.penetration = 0.0f;
        m_data.count = 0;
    }

    // Builds this arbiter afresh for the pair, as the constructor does: zero accumulated impulses.
    void Build(Collider* x, Collider* y);
    // The same from the colliders' records.
    void Build(ColliderRecord& x, ColliderRecord& y);

    void PreStep(float dt);
    void ApplyImpulse();

    RigidBody* GetFirstBody() const { return m_first; }
    RigidBody* GetSecondBody() const { return m_second; }
    CollisionData& GetData() { return m_data; }
    const CollisionData& GetData() const { return m_data; }
    int GetContactCount() const { return m_contactCount; }

    // Whether the first collider may lie before the second: lower body sequence first.
    static bool ComesFirst(const Collider& x, const Collider& y);

    // The friction of the next impulse pass, from the corner bits as they stand.
    float ChooseFriction() const;

    // The records of colliders A and B, as the arbiter last saw them (each checked against its
    // collider before use: a collider's record moves when it joins or leaves a world).
    const ColliderRecord& GetRecordA() const { return Collider::CurrentRecord(m_recordA, *m_data.colliderA); }
    const ColliderRecord& GetRecordB() const { return Collider::CurrentRecord(m_recordB, *m_data.colliderB); }
    // The addresses kept, unchecked: for asking for their memory ahead.
    const ColliderRecord* KeptRecordA() const { return m_recordA; }
    const ColliderRecord* KeptRecordB() const { return m_recordB; }

private:
    // The head that the step's passes read: bodies, records, contact count, then the record's
    // head and first contacts.
    RigidBody* m_first = nullptr;
    RigidBody* m_second = nullptr;
    const ColliderRecord* m_recordA = nullptr;
    const ColliderRecord* m_recordB = nullptr;
    int m_contactCount = 0;
    CollisionData m_data;
};

// The impulse passes after the callback pass, over flat copies of what they read and write.
//
// No callback runs between these passes, so nothing they depend on changes: the bodies stay
// where they are (the contact offsets are computed once), the corner bits stand (so does each
// arbiter's friction), and only velocities and accumulated impulses move. Each pass computes the
// numbers Arbiter::ApplyImpulse would, in the same order, on copies laid out one after the other
// (pairs whose normals lie along an axis leave out the terms that are zero); Finish writes the
// results back.
class ContactSolver
{
public:
    // Starts an empty set of passes.
    void Begin();
    // Adds an arbiter whose two bodies are both present, after the arbiters added before it.
    // offsetsCurrent: the contacts' r1 and r2 are those of the bodies as they stand (nothing
    // moved them since the pre-step), so they need not be computed again.
    void Add(Arbiter& arbiter, bool offsetsCurrent = false);
    void Solve(int iterations);
    // Velocities back to the bodies; impulses and offsets back to the contacts.
    void Finish();

private:
    // What a pass reads and writes of a body; the body itself, which only Finish needs, lies
    // apart (m_bodyLinks), so that the passes stream through as few lines as possible.
    struct Body
    {
        glm::vec3 velocity;
        float angularVelocity;
        float inverseMass;
        float inverseInertia;
        bool rotating;
        bool plain;  // turns not at all (no spin, no turning kind) and moves only in x and y
    };
    // What every pass reads and writes of a contact; the offsets and the normal, which only the
    // full formulas read, are read from the contact itself (Add writes the offsets there when
    // they have to be computed again, as Finish would), so that they are not copied.
    struct Point
    {
        float Pn;
        float Pt;
        float massNormal;
        float massTangent;
        float bias;
        float sign;  // the normal's component along the pair's axis, when it has one
    };
    struct Pair
    {
        std::uint32_t first;
        std::uint32_t second;
        std::uint32_t begin;
        std::uint32_t end;
        float friction;
        int axis;  // 0 or 1: every normal lies along x or y and both bodies are plain; else negative
        const Contact* contacts;  // the arbiter's, the first of them at begin
    };

    std::uint32_t SlotOf(RigidBody& body);

    std::vector<Body> m_bodies;
    std::vector<RigidBody*> m_bodyLinks;  // by the same index
    std::vector<Point> m_points;
    std::vector<Pair> m_pairs;
    std::vector<Arbiter*> m_pairArbiters;  // by the same index
    std::uint64_t m_stamp = 0;
};
