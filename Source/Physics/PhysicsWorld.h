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
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "Physics/Arbiter.h"
#include "Physics/BroadPhase.h"
#include "Physics/ColliderRecord.h"
#include "Physics/PairTable.h"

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
    // Called by a collider of this world when a test gives it corner bits while it holds none
    // that the world knows of.
    void NoteCornerBits(Collider* collider);
    void NoteCornerBits(ColliderRecord& record);
    std::uint64_t NextBodySequence() { return m_nextBodySequence++; }

    BroadPhase& GetBroadPhase() { return m_broadPhase; }
    // The registered bodies in the order they joined.
    const std::vector<RigidBody*>& GetBodies() const { return m_bodies; }
    // The registered bodies that are not static, in the order they joined; rebuilt when a body
    // joins or leaves or any body's kind changes.
    const std::vector<RigidBody*>& MovingBodies();
    std::size_t GetArbiterCount() const;
    // The arbiter of the pair, null when there is none. The pointer stays valid until that
    // arbiter is removed (a step may remove it).
    const Arbiter* FindArbiter(const RigidBody& x, const RigidBody& y) const;
    // Candidate pairs the last step found; 0 after a zero-time update.
    std::size_t GetPairCount() const;
    const glm::vec3& GetGravity() const { return m_gravity; }

    // Where the last step's time went, in seconds: broad phase (refit of the moving shapes, the
    // index, the searches), contacts (the candidate tests with the narrow phase of kept and new
    // pairs, arbiter upkeep) and solver (integration, pre-step, callback pass, impulse passes).
    struct StepTimes
    {
        double broadPhase = 0.0;
        double contacts = 0.0;
        double solver = 0.0;
    };
    // Debug drawing of circle outlines: the graphics layer may install a drawer (centre, radius,
    // colour); without one nothing is drawn.
    using DebugCircleDrawer = std::function<void(const glm::vec3&, float, const glm::vec4&)>;
    void SetDebugCircleDrawer(DebugCircleDrawer drawer) { m_debugCircle = std::move(drawer); }
    void DrawDebugCircle(const glm::vec3& centre, float radius, const glm::vec4& colour) const
    {
        if (m_debugCircle)
            m_debugCircle(centre, radius, colour);
    }

    // Routines outside the step, for tools and tests. Whether any searching box has a candidate
    // that the step would accept (neither itself nor its own body, touching by group and mask,
    // boxes intersecting), over the boxes as they stand (the index is brought up to them); it
    // builds no arbiter, sets no bits and moves nothing.
    bool HasCandidatePair();
    // The same search, for callers that only want it run: it always reports true.
    bool SearchCandidatePairs();
    // Integrates every registered body's velocity under gravity, as the step does before solving.
    void IntegrateAllVelocities(float dt);

    // Off by default: timing costs a clock read per stage.
    void SetTimingEnabled(bool enabled) { m_timing = enabled; }
    const StepTimes& GetLastStepTimes() const { return m_lastTimes; }

private:
    // (lower sequence, higher sequence) of a pair of bodies.
    using ArbiterKey = std::pair<std::uint64_t, std::uint64_t>;
    // Aligned to cache lines, with what the step reads of every arbiter (the flags, the bodies,
    // the record's head and its first contacts) in the first lines.
    struct alignas(64) ArbiterEntry
    {
        ArbiterKey key;
        std::uint64_t metInStep = 0;  // the last step whose candidate test rebuilt it
        bool removed = false;         // gone; taken out of the tables at the next compaction
        Arbiter arbiter;
    };
    // A candidate a searching box accepted, with the arbiter its test rebuilt when it had one.
    struct Candidate
    {
        std::uint32_t searcher;
        std::uint32_t slot;
        ArbiterEntry* stored;
        ColliderRecord* searcherRecord;
        ColliderRecord* candidateRecord;
    };
    // Where a searching box's accepted candidates lie in the step's list of them.
    struct AcceptedRange
    {
        std::uint32_t begin;
        std::uint32_t end;
    };

    static ArbiterKey KeyOf(const RigidBody& x, const RigidBody& y);
    // The part of a collider the step reads besides its record, from its start: the owner, the
    // bounding box, the record's address and the vertex list's flag (the callbacks and further
    // corner sources after them are read only when a collider has some).
    static std::size_t ColliderHeadBytes(const Collider* collider);
    // The live arbiter entry of the key, or null.
    ArbiterEntry* FindEntry(const ArbiterKey& key) const;
    void ForgetArbiters();
    ArbiterEntry* NewEntry(const ArbiterKey& key);
    void FreeEntry(ArbiterEntry* entry);

    // The stages of a step.
    void ClearPairs();
    void RefitBroadPhase();
    // The searches of every searching box, then their candidate tests.
    void FindPairs();
    void TestPairs();
    bool UpdatePairs(std::uint32_t searching, ColliderRecord& searchingRecord, std::uint32_t candidate,
                     ColliderRecord& candidateRecord, ArbiterEntry*& stored);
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
    // Takes removed entries out of the tables and merges the arbiters created this step into
    // the ordered list.
    void EraseRemovedArbiters();
    void ForgetCornerBitHolders();
    // Every listed collider takes its record back (the world is forgetting its colliders).
    void ReturnRecords();

    std::vector<RigidBody*> m_bodies;
    std::vector<RigidBody*> m_movingBodies;
    bool m_movingBodiesCurrent = false;
    std::uint64_t m_movingBodyKindChanges = 0;
    std::deque<RigidBody*> m_forceQueue;
    glm::vec3 m_gravity{0.0f, kGravityY, 0.0f};
    BroadPhase m_broadPhase;
    // The pair table of the current step: the candidates the searching boxes accepted, searcher
    // after searcher in list order and each searcher's in the order it met them, and the
    // searching boxes in list order.
    std::vector<Candidate> m_accepted;
    std::vector<AcceptedRange> m_acceptedRanges;  // by list position, for the step's searchers
    std::vector<std::uint32_t> m_searchers;
    std::vector<ColliderRecord*> m_searcherRecords;  // the searchers' records, by the same index
    std::vector<char> m_searched;
    std::vector<std::uint32_t> m_found;          // every search's results, one after the other
    std::vector<std::size_t> m_foundEnds;        // where each searcher's results end
    std::vector<ColliderRecord*> m_foundRecords;    // the collider record of each result
    std::vector<ColliderRecord*> m_foundSearchers;  // and the searcher's
    // The moving colliders of the step, and those of them the refit updated (the searchers).
    std::vector<std::uint32_t> m_moved;
    std::vector<std::uint32_t> m_refitted;
    std::vector<ColliderRecord*> m_refittedRecords;  // their records, by the same index
    std::vector<std::uint32_t> m_query;
    std::vector<ColliderRecord*> m_queryRecords;
    // The records of the colliders that have joined, one after the other in blocks.
    ColliderRecords m_records;
    // Colliders that may hold corner bits (each noted once), and the queue of their turns.
    // A holder with its record and list position as they were when it was noted (the position
    // when the test that noted it knew it, kSlotUnknown otherwise), so that its turn needs
    // neither its collider nor its box while nothing has moved.
    struct BitHolder
    {
        Collider* collider;
        ColliderRecord* record;
        int slot;
        // The low bits of the broad phase's count of position shifts then: a stale position
        // would pass only after 2^32 boxes had left between the note and the next step.
        std::uint32_t slotShifts;
    };
    ColliderRecord& HolderRecord(const BitHolder& holder);
    int HolderSlot(const BitHolder& holder) const;
    std::vector<BitHolder> m_bitHolders;
    std::vector<BitHolder> m_bitHoldersBefore;
    std::vector<std::uint32_t> m_turns;
    std::vector<std::uint64_t> m_turnBits;  // scratch of their ordering, all clear between steps
    std::vector<ColliderRecord*> m_turnRecords;  // the record of the holder whose turn is at each position
    std::vector<std::uint32_t> m_lateTurns;
    // The two sides of the pair test under way and their list positions (none outside the
    // step's tests), so that a collider noted as a bit holder there has its position at hand.
    struct TestSides
    {
        const ColliderRecord* searcher = nullptr;
        int searcherSlot = -1;
        const ColliderRecord* candidate = nullptr;
        int candidateSlot = -1;
    };
    static constexpr int kSlotUnknown = -2;
    TestSides m_testing;
    // Every arbiter by key, and the same entries in ascending key order (the order the pre-step
    // and the solver visit them). Entries are held apart so that they keep their addresses.
    // Every arbiter by key. The entries live apart, in blocks that the world reuses, so that
    // they keep their addresses.
    PairTable<ArbiterEntry> m_arbiters;
    std::vector<std::unique_ptr<ArbiterEntry[]>> m_entryBlocks;
    std::vector<ArbiterEntry*> m_freeEntries;
    std::vector<ArbiterEntry*> m_ordered;
    std::vector<ArbiterEntry*> m_created;  // created this step, not yet in m_ordered
    std::vector<ArbiterEntry*> m_merge;    // scratch of the merge
    bool m_anyRemoved = false;
    ContactSolver m_solver;
    bool m_timing = false;
    DebugCircleDrawer m_debugCircle;
    StepTimes m_lastTimes;

    std::vector<Collider*> m_joiningColliders;
    std::vector<RigidBody*> m_joiningBodies;
    std::uint64_t m_nextBodySequence = 1;
    std::uint64_t m_stepCount = 0;
    bool m_stepping = false;
    int m_colliderListener = 0;
    int m_bodyListener = 0;
};
