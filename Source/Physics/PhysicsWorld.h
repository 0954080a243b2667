// The physics world: one fixed step per frame over every registered body and collider.
//
// The step, in order: find candidate pairs over the broad phase, keep or build the arbiter of
// each touching pair, integrate velocities under gravity, pre-step the arbiters, run the
// collision callbacks and the impulse solver, apply the forces the callbacks added, and move the
// bodies. The order decides which corner bits stand after a step (so which frames report
// "grounded"), so it stays exactly as written in Step.
//
// Registration: colliders and bodies announce themselves when they initialise and join at the
// next event dispatch; they leave at once when they shut down or are deleted. Everything the
// world orders (bodies, arbiters, the two sides of a pair) follows the bodies' sequence numbers
// and the order in which things joined, never memory addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <glm/vec3.hpp>
#include <map>
#include <utility>
#include <vector>

#include "Physics/Arbiter.h"
#include "Physics/BroadPhase.h"

class AABB;
class Collider;
class RigidBody;

class PhysicsWorld
{
public:
    // Every step lasts this long, whatever the frame time: the game's tuning assumes it.
    static constexpr float kFixedStep = 0.0266667f;  // seconds
    static constexpr float kGravityY = -750.0f;      // units per second squared
    // Impulse passes after the callback pass.
    static constexpr int kSolverIterations = 20;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One step of kFixedStep for any non-zero frame time. Zero (time stopped) moves nothing and
    // only forgets the pairs and arbiters.
    void Update(float frameTime);
    // Forgets everything: pairs, arbiters, the broad phase with its index, every body.
    void Clear();
    void Step(float dt);

    // Called by colliders and bodies. An announced collider or body joins at the next dispatch
    // of its event, unless it has left again by then; a body is registered at most once.
    void AnnounceCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AnnounceBody(RigidBody* body);
    void RemoveBody(RigidBody* body);
    std::uint64_t NextBodySequence() { return m_nextBodySequence++; }

    BroadPhase& GetBroadPhase() { return m_broadPhase; }
    // The registered bodies in the order they joined.
    const std::vector<RigidBody*>& GetBodies() const { return m_bodies; }
    std::size_t GetArbiterCount() const;
    const Arbiter* FindArbiter(const RigidBody& x, const RigidBody& y) const;
    // Candidate pairs the last step found; 0 after a zero-time update.
    std::size_t GetPairCount() const;
    const glm::vec3& GetGravity() const { return m_gravity; }

private:
    // (lower sequence, higher sequence) of a pair of bodies.
    using ArbiterKey = std::pair<std::uint64_t, std::uint64_t>;
    struct ArbiterEntry
    {
        Arbiter arbiter;
        std::uint64_t metInStep = 0;  // the last step whose candidate test rebuilt it
        bool removed = false;         // left during the solver's pass; erased after it
    };

    static ArbiterKey KeyOf(const RigidBody& x, const RigidBody& y);

    // The stages of a step.
    void ClearPairs();
    void RefitBroadPhase();
    void FindPairs();
    bool UpdatePairs(std::uint32_t searching, std::uint32_t candidate);
    void DropArbitersNotMet();
    void CreateArbiters();
    void IntegrateVelocities(float dt);
    void PreStepArbiters(float dt);
    void SolveContacts(int iterations);
    void ApplyCallbackForces(float dt);
    void IntegratePositions(float dt);

    void OnColliderJoining(Collider* collider);
    void OnBodyJoining(RigidBody* body);
    // Removes every arbiter that the predicate picks: at once outside a step, marked during it.
    template <class Predicate>
    void DropArbitersWhere(Predicate predicate);
    void EraseRemovedArbiters();

    std::vector<RigidBody*> m_bodies;
    std::deque<RigidBody*> m_forceQueue;
    glm::vec3 m_gravity{0.0f, kGravityY, 0.0f};
    BroadPhase m_broadPhase;
    // The pair table of the current step, by list position: the candidates each searching box
    // accepted, in the order it met them, and the searching boxes in list order.
    std::vector<std::vector<std::uint32_t>> m_candidates;
    std::vector<std::uint32_t> m_searchers;
    std::vector<char> m_searched;
    std::vector<std::uint32_t> m_found;
    std::map<ArbiterKey, ArbiterEntry> m_arbiters;
    std::vector<Arbiter*> m_solving;  // the arbiters of the impulse passes, in map order

    std::vector<Collider*> m_joiningColliders;
    std::vector<RigidBody*> m_joiningBodies;
    std::uint64_t m_nextBodySequence = 1;
    std::uint64_t m_stepCount = 0;
    bool m_stepping = false;
    int m_colliderListener = 0;
    int m_bodyListener = 0;
};
