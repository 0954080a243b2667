#include "Physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "Engine/Core/EventSystem.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/Transformation.h"
#include "Physics/AABB.h"
#include "Physics/BoxCollider.h"
#include "Physics/Collider.h"
#include "Physics/RigidBody.h"

namespace
{
// Keeps the stepping flag true for the length of a step, also when a callback throws.
struct SteppingGuard
{
    explicit SteppingGuard(bool& flag) : flag(flag) { flag = true; }
    ~SteppingGuard() { flag = false; }
    bool& flag;
};

// The owner is read from the collider's record (kept is the arbiter's record of it, checked
// against the collider), which the pass reads anyway, rather than from the component.
bool IsInitialised(const Collider* collider, const ColliderRecord* kept)
{
    const GameObject* owner = collider != nullptr ? Collider::CurrentRecord(kept, *collider).owner : nullptr;
    return owner != nullptr && owner->GetLifeState() == kLifeInitialized;
}

// Reads the clock only while timing is on.
struct StageClock
{
    explicit StageClock(bool enabled) : enabled(enabled)
    {
        if (enabled)
            last = std::chrono::steady_clock::now();
    }
    // Adds the time since the previous lap to total.
    void Lap(double& total)
    {
        if (!enabled)
            return;
        const auto now = std::chrono::steady_clock::now();
        total += std::chrono::duration<double>(now - last).count();
        last = now;
    }
    bool enabled;
    std::chrono::steady_clock::time_point last;
};

// Asks for the cache lines of [start, start + bytes) ahead of their use. A prefetch never faults,
// so the range may run past the object's end. Always inlined: a function whose only effect is a
// prefetch counts as having none, and its calls would be dropped.
inline __attribute__((always_inline)) void PrefetchBytes(const void* start, std::size_t bytes)
{
    constexpr std::size_t kLine = 64;
    const char* const first = static_cast<const char*>(start);
    for (std::size_t offset = 0; offset < bytes; offset += kLine) __builtin_prefetch(first + offset);
    __builtin_prefetch(first + bytes - 1);
}

// What the step reads of an arbiter entry in most passes: its flags, bodies, record head and
// first two contacts (a box standing on a tile has two).
constexpr std::size_t kArbiterHeadBytes = 320;

// The line of a body that a box test reads (kind, mass data, sequence: the first after the
// component's own fields, see RigidBody.h).
inline __attribute__((always_inline)) void PrefetchBodyHead(const RigidBody* body)
{
    __builtin_prefetch(reinterpret_cast<const char*>(body) + sizeof(BaseComponent));
}

// What the step reads and writes of a transform: its translation and, right after it, its rotation.
inline __attribute__((always_inline)) void PrefetchPlacement(const Transformation* transform)
{
    PrefetchBytes(&transform->GetTranslation(), sizeof(glm::vec3) + sizeof(float));
}

// What the solver's passes read of a body besides its owner: every field after the component's.
inline __attribute__((always_inline)) void PrefetchBodyFields(const RigidBody* body)
{
    PrefetchBytes(reinterpret_cast<const char*>(body) + sizeof(BaseComponent), sizeof(RigidBody) - sizeof(BaseComponent));
}

// A box test reads a record up to its second corner source (most boxes have one or two); the
// rest holds further sources.
constexpr std::size_t kRecordTestBytes = offsetof(ColliderRecord, sources) + 2 * sizeof(const Collider*);

// Where a game object keeps its life state, which the step checks for every owner: some 144
// bytes in, past the archetype binding and the name. Only that line is asked for. A prefetch
// never faults, so were the object's layout to change, this would cost time and nothing else.
constexpr std::size_t kOwnerLifeStateAt = 144;

inline __attribute__((always_inline)) void PrefetchLifeState(const GameObject* owner)
{
    __builtin_prefetch(reinterpret_cast<const char*>(owner) + kOwnerLifeStateAt);
}



// Puts the value back to its default when the scope ends, also by an exception.
template <class T>
struct ResetOnExit
{
    explicit ResetOnExit(T& value) : value(value) {}
    ~ResetOnExit() { value = T{}; }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;
    T& value;
};

template <class T>
void EraseValue(std::vector<T*>& list, const T* value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}
}  // namespace

PhysicsWorld::PhysicsWorld()
{
    m_colliderListener =
        EventSystem<Collider*>::Subscribe([this](Collider* collider) { OnColliderJoining(collider); });
    m_bodyListener = EventSystem<RigidBody*>::Subscribe([this](RigidBody* body) { OnBodyJoining(body); });
}

PhysicsWorld::~PhysicsWorld()
{
    ReturnRecords();
    EventSystem<Collider*>::Unsubscribe(m_colliderListener);
    EventSystem<RigidBody*>::Unsubscribe(m_bodyListener);
}

void PhysicsWorld::Update(float frameTime)
{
    if (frameTime != 0.0f)
    {
        Step(kFixedStep);
        return;
    }
    ClearPairs();
    ForgetArbiters();
}

void PhysicsWorld::ForgetArbiters()
{
    // During a step the solver may still be walking the arbiters: they are only marked.
    if (m_stepping)
    {
        DropArbitersWhere([](const Arbiter&) { return true; });
        return;
    }
    m_arbiters.ForEach([this](ArbiterEntry& entry) { FreeEntry(&entry); });
    m_arbiters.Clear();
    m_ordered.clear();
    m_created.clear();
    m_anyRemoved = false;
}

PhysicsWorld::ArbiterEntry* PhysicsWorld::NewEntry(const ArbiterKey& key)
{
    // Freed entries are reused first, so that the live ones stay close together.
    if (m_freeEntries.empty())
    {
        constexpr std::size_t kBlock = 32;
        m_entryBlocks.push_back(std::make_unique<ArbiterEntry[]>(kBlock));
        ArbiterEntry* const block = m_entryBlocks.back().get();
        for (std::size_t i = kBlock; i > 0; --i) m_freeEntries.push_back(block + (i - 1));
    }
    ArbiterEntry* const entry = m_freeEntries.back();
    m_freeEntries.pop_back();
    // Only the head starts afresh: a new arbiter is built at once, and its build writes every
    // contact it keeps (nothing reads a contact past the count).
    entry->key = key;
    entry->metInStep = 0;
    entry->removed = false;
    entry->arbiter.ResetHead();
    return entry;
}

void PhysicsWorld::FreeEntry(ArbiterEntry* entry)
{
    m_freeEntries.push_back(entry);
}

void PhysicsWorld::Clear()
{
    ForgetCornerBitHolders();
    ClearPairs();
    ForgetArbiters();
    ReturnRecords();
    m_broadPhase.Clear();
    m_bodies.clear();
    m_movingBodies.clear();
    m_movingBodiesCurrent = false;
    m_forceQueue.clear();
    m_joiningColliders.clear();
    m_joiningBodies.clear();
}

void PhysicsWorld::Step(float dt)
{
    SteppingGuard stepping(m_stepping);
    ++m_stepCount;
    StepTimes times;
    StageClock clock(m_timing);
    ClearPairs();
    RefitBroadPhase();
    FindPairs();
    clock.Lap(times.broadPhase);
    TestPairs();
    DropArbitersNotMet();
    CreateArbiters();
    EraseRemovedArbiters();
    clock.Lap(times.contacts);
    IntegrateVelocities(dt);
    PreStepArbiters(dt);
    SolveContacts(kSolverIterations);
    ApplyCallbackForces(dt);
    IntegratePositions(dt);
    clock.Lap(times.solver);
    m_lastTimes = times;
}

// Registration.

void PhysicsWorld::AnnounceCollider(Collider* collider)
{
    if (std::find(m_joiningColliders.begin(), m_joiningColliders.end(), collider) == m_joiningColliders.end())
        m_joiningColliders.push_back(collider);
    EventSystem<Collider*>::Send(collider);
}

void PhysicsWorld::OnColliderJoining(Collider* collider)
{
    // Only a collider still waiting here joins: one that left before the dispatch, or an event
    // meant for another world, is ignored without touching the pointer.
    const auto waiting = std::find(m_joiningColliders.begin(), m_joiningColliders.end(), collider);
    if (waiting == m_joiningColliders.end())
        return;
    m_joiningColliders.erase(waiting);
    // Listed boxes are searched through their records, so the record moves before the box is listed.
    if (collider->HasOwnRecord() && collider->GetAABB().GetListSlot() == AABB::kNotListed)
        collider->MoveRecordTo(m_records.Acquire());
    m_broadPhase.Add(&collider->GetAABB());
}

void PhysicsWorld::ReturnRecords()
{
    for (AABB* box : m_broadPhase.GetBoxes())
    {
        Collider* const collider = box->GetCollider();
        if (collider == nullptr || collider->HasOwnRecord())
            continue;
        ColliderRecord* const record = collider->GetRecord();
        collider->TakeRecordBack();
        m_records.Release(record);
    }
}

void PhysicsWorld::RemoveCollider(Collider* collider)
{
    EraseValue(m_joiningColliders, collider);
    if (collider->GetRecord()->cornerBitsNoted)
    {
        m_bitHolders.erase(std::remove_if(m_bitHolders.begin(), m_bitHolders.end(),
                                          [collider](const BitHolder& holder) { return holder.collider == collider; }),
                           m_bitHolders.end());
        collider->GetRecord()->cornerBitsNoted = false;
    }
    const bool listed = collider->GetAABB().GetListSlot() != AABB::kNotListed;
    m_broadPhase.Remove(&collider->GetAABB());
    DropArbitersWhere(
        [collider](const Arbiter& arbiter)
        { return arbiter.GetData().colliderA == collider || arbiter.GetData().colliderB == collider; });
    // The collider keeps its values in its own record from now on.
    if (listed && !collider->HasOwnRecord())
    {
        ColliderRecord* const record = collider->GetRecord();
        collider->TakeRecordBack();
        m_records.Release(record);
    }
}

void PhysicsWorld::AnnounceBody(RigidBody* body)
{
    const bool known =
        std::find(m_bodies.begin(), m_bodies.end(), body) != m_bodies.end() ||
        std::find(m_joiningBodies.begin(), m_joiningBodies.end(), body) != m_joiningBodies.end();
    if (known)
        return;
    m_joiningBodies.push_back(body);
    EventSystem<RigidBody*>::Send(body);
}

void PhysicsWorld::OnBodyJoining(RigidBody* body)
{
    const auto waiting = std::find(m_joiningBodies.begin(), m_joiningBodies.end(), body);
    if (waiting == m_joiningBodies.end())
        return;
    m_joiningBodies.erase(waiting);
    m_bodies.push_back(body);
    m_movingBodiesCurrent = false;
}

void PhysicsWorld::RemoveBody(RigidBody* body)
{
    EraseValue(m_joiningBodies, body);
    EraseValue(m_bodies, body);
    m_movingBodiesCurrent = false;
    m_forceQueue.erase(std::remove(m_forceQueue.begin(), m_forceQueue.end(), body), m_forceQueue.end());
    DropArbitersWhere([body](const Arbiter& arbiter)
                      { return arbiter.GetFirstBody() == body || arbiter.GetSecondBody() == body; });
}

template <class Predicate>
void PhysicsWorld::DropArbitersWhere(Predicate predicate)
{
    for (std::vector<ArbiterEntry*>* list : {&m_ordered, &m_created})
    {
        for (ArbiterEntry* entry : *list)
        {
            if (!entry->removed && predicate(entry->arbiter))
            {
                entry->removed = true;
                m_anyRemoved = true;
            }
        }
    }
    // The solver may be walking the arbiters: during a step they go after its pass.
    if (!m_stepping)
        EraseRemovedArbiters();
}

void PhysicsWorld::EraseRemovedArbiters()
{
    if (!m_created.empty())
    {
        // New arbiters join the ordered list in key order; keys are unique, so the merge is exact.
        const auto byKey = [](const ArbiterEntry* x, const ArbiterEntry* y) { return x->key < y->key; };
        std::sort(m_created.begin(), m_created.end(), byKey);
        m_merge.clear();
        m_merge.reserve(m_ordered.size() + m_created.size());
        std::merge(m_ordered.begin(), m_ordered.end(), m_created.begin(), m_created.end(),
                   std::back_inserter(m_merge), byKey);
        m_ordered.swap(m_merge);
        m_created.clear();
    }
    if (!m_anyRemoved)
        return;
    m_anyRemoved = false;
    std::size_t kept = 0;
    for (ArbiterEntry* entry : m_ordered)
    {
        if (!entry->removed)
        {
            m_ordered[kept++] = entry;
            continue;
        }
        m_arbiters.Erase(entry->key);
        FreeEntry(entry);
    }
    m_ordered.resize(kept);
}

PhysicsWorld::ArbiterEntry* PhysicsWorld::FindEntry(const ArbiterKey& key) const
{
    ArbiterEntry* const found = m_arbiters.Find(key);
    return found != nullptr && !found->removed ? found : nullptr;
}

// Queries.

PhysicsWorld::ArbiterKey PhysicsWorld::KeyOf(const RigidBody& x, const RigidBody& y)
{
    return x.GetSequence() <= y.GetSequence() ? ArbiterKey(x.GetSequence(), y.GetSequence())
                                              : ArbiterKey(y.GetSequence(), x.GetSequence());
}

std::size_t PhysicsWorld::ColliderHeadBytes(const Collider* collider)
{
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&collider->m_worldVerticesPending) -
                                    reinterpret_cast<const char*>(collider)) +
           1;
}

std::size_t PhysicsWorld::GetArbiterCount() const
{
    std::size_t count = 0;
    m_arbiters.ForEach([&count](const ArbiterEntry& entry) { count += entry.removed ? 0 : 1; });
    return count;
}

const Arbiter* PhysicsWorld::FindArbiter(const RigidBody& x, const RigidBody& y) const
{
    const ArbiterEntry* const entry = FindEntry(KeyOf(x, y));
    return entry != nullptr ? &entry->arbiter : nullptr;
}

std::size_t PhysicsWorld::GetPairCount() const
{
    return m_accepted.size();
}

// Routines outside the step.

bool PhysicsWorld::HasCandidatePair()
{
    m_broadPhase.Rebuild();
    const std::vector<AABB*>& boxes = m_broadPhase.GetBoxes();
    for (std::uint32_t searching = 0; searching < boxes.size(); ++searching)
    {
        Collider* const collider = boxes[searching]->GetCollider();
        if (m_broadPhase.IsStaticSlot(searching) || collider->IsOwnerShutDown())
            continue;
        m_broadPhase.QueryBoxUnordered(*boxes[searching], m_query);
        for (std::uint32_t candidate : m_query)
        {
            Collider* const other = boxes[candidate]->GetCollider();
            if (candidate != searching && other->GetBody() != nullptr && other->GetBody() != collider->GetBody() &&
                Collider::CanTouch(*collider, *other))
                return true;
        }
    }
    return false;
}

bool PhysicsWorld::SearchCandidatePairs()
{
    HasCandidatePair();
    return true;
}

void PhysicsWorld::IntegrateAllVelocities(float dt)
{
    IntegrateVelocities(dt);
}

// The stages of a step.

void PhysicsWorld::ClearPairs()
{
    m_accepted.clear();
    m_searchers.clear();
    m_searcherRecords.clear();
}

void PhysicsWorld::RefitBroadPhase()
{
    // Only simulated shapes move by themselves; static ones are refreshed when a box test or
    // other code updates them.
    m_broadPhase.Classify();
    const std::vector<AABB*>& boxes = m_broadPhase.GetBoxes();
    // The broad phase lists its moving boxes while their set stays; otherwise they are found.
    if (const std::vector<std::uint32_t>* const moving = m_broadPhase.GetMovingSlots())
        m_moved = *moving;
    else
    {
        m_moved.clear();
        for (std::uint32_t slot = 0; slot < boxes.size(); ++slot)
        {
            if (!m_broadPhase.IsStaticSlot(slot))
                m_moved.push_back(slot);
        }
    }
    // The moving colliders' memory is asked for a few shapes ahead (see TestPairs).
    const std::size_t count = m_moved.size();
    m_refitted.clear();
    m_refittedRecords.clear();
    for (std::size_t i = 0; i < count; ++i)
    {
        constexpr std::size_t kBoxAhead = 8;
        constexpr std::size_t kColliderAhead = 4;
        constexpr std::size_t kPartsAhead = 2;
        if (i + kBoxAhead < count)
            PrefetchBytes(boxes[m_moved[i + kBoxAhead]], sizeof(AABB));
        if (i + kColliderAhead < count)
        {
            // The collider's fields after the component's (its box, the record's address and the
            // vertex list's flag); the component's own first line is not read.
            const Collider* const ahead = boxes[m_moved[i + kColliderAhead]]->GetCollider();
            PrefetchBytes(reinterpret_cast<const char*>(ahead) + sizeof(BaseComponent),
                          ColliderHeadBytes(ahead) - sizeof(BaseComponent));
            PrefetchBytes(ahead->GetRecord(), sizeof(ColliderRecord));
        }
        if (i + kPartsAhead < count)
        {
            const ColliderRecord* const ahead = boxes[m_moved[i + kPartsAhead]]->GetCollider()->GetRecord();
            if (ahead->owner != nullptr)
                PrefetchLifeState(ahead->owner);
            if (ahead->transform != nullptr)
                PrefetchPlacement(ahead->transform);
            // The shape update asks the body's kind.
            if (ahead->body != nullptr)
                PrefetchBodyHead(ahead->body);
        }
        const std::uint32_t slot = m_moved[i];
        Collider* const collider = boxes[slot]->GetCollider();
        ColliderRecord* const record = collider->GetRecord();
        if (Collider::HasOwnerShutDown(*record))
            continue;
        // A box's shape update works on its record (the collider's virtual call would do the same).
        if (record->shapeKind == Collider::kShapeBox)
            BoxCollider::UpdateWorldShape(*record);
        else
            collider->UpdateWorldShape(true);
        // Nothing between here and the searches changes which colliders are shut down.
        m_refitted.push_back(slot);
        m_refittedRecords.push_back(record);
    }
    m_broadPhase.RebuildMoving();
}

void PhysicsWorld::FindPairs()
{
    // The searches have no effect on the colliders, so all of them run first; the candidate
    // tests then run in the order of the list, as if each had followed its own search.
    const std::vector<AABB*>& boxes = m_broadPhase.GetBoxes();
    if (m_acceptedRanges.size() < boxes.size())
        m_acceptedRanges.resize(boxes.size());
    m_searched.assign(boxes.size(), 0);
    m_found.clear();
    m_foundEnds.clear();
    // The colliders that search are those the refit updated: static colliders never search
    // (they are only found), nor do those whose owner has shut down.
    m_foundRecords.clear();
    m_foundSearchers.clear();
    m_searcherRecords.clear();
    for (std::size_t i = 0; i < m_refitted.size(); ++i)
    {
        const std::uint32_t searching = m_refitted[i];
        m_searched[searching] = 1;
        // Nothing accepted until its turn in the tests.
        m_acceptedRanges[searching] = AcceptedRange{0, 0};
        m_searchers.push_back(searching);
        ColliderRecord* const searcherRecord = m_refittedRecords[i];
        m_searcherRecords.push_back(searcherRecord);
        m_broadPhase.QueryBoxUnordered(*boxes[searching], m_query, m_queryRecords);
        m_found.insert(m_found.end(), m_query.begin(), m_query.end());
        m_foundRecords.insert(m_foundRecords.end(), m_queryRecords.begin(), m_queryRecords.end());
        for (std::size_t k = 0; k < m_query.size(); ++k) m_foundSearchers.push_back(searcherRecord);
        m_foundEnds.push_back(m_found.size());
    }
}

void PhysicsWorld::TestPairs()
{
    // Every listed collider's corner bits are cleared at its turn in list order, and the tests of
    // each searching box run at its turn. A static collider has bits only when a test gave it
    // some, so only those are visited: the colliders holding bits when the tests begin, and those
    // given bits by a test before their turn. Their turns are kept in a queue by list position.
    const std::vector<AABB*>& boxes = m_broadPhase.GetBoxes();
    std::vector<BitHolder>& holders = m_bitHoldersBefore;
    holders.clear();
    holders.swap(m_bitHolders);
    {
        // The holders' records lie all over the blocks: asked for a few holders ahead.
        const std::size_t count = holders.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            constexpr std::size_t kRecordAhead = 8;
            if (i + kRecordAhead < count)
                __builtin_prefetch(holders[i + kRecordAhead].record);
            HolderRecord(holders[i]).cornerBitsNoted = false;
        }
    }
    // Clears of different colliders do not interact: each only has to happen after the
    // searchers before it in the list and before those after it. The holders known now are
    // put in list order once; those that a test reaches before their turn wait in a small heap.
    const auto turnAt = [this, &boxes](int slot, std::size_t after) -> std::int64_t
    {
        if (slot == AABB::kNotListed || static_cast<std::size_t>(slot) >= boxes.size() || m_searched[slot] ||
            static_cast<std::size_t>(slot) < after)
            return -1;
        return slot;
    };
    const auto turnOf = [this, &turnAt](const BitHolder& holder, std::size_t after)
    { return turnAt(HolderSlot(holder), after); };
    // Each holder has a list position of its own, so a bit per position puts them in order:
    // the words are read in ascending order and left cleared for the next step.
    m_turns.clear();
    m_turnBits.resize((boxes.size() + 63) / 64, 0);
    // The holder's record at each position, so that its turn goes straight to it rather than
    // through the box and the collider.
    if (m_turnRecords.size() < boxes.size())
        m_turnRecords.resize(boxes.size(), nullptr);
    bool anyTurn = false;
    for (const BitHolder& holder : holders)
    {
        const std::int64_t turn = turnOf(holder, 0);
        if (turn < 0)
            continue;
        m_turnBits[static_cast<std::size_t>(turn) / 64] |= std::uint64_t{1} << (static_cast<std::size_t>(turn) % 64);
        m_turnRecords[static_cast<std::size_t>(turn)] = &HolderRecord(holder);
        anyTurn = true;
    }
    for (std::size_t word = 0; anyTurn && word < m_turnBits.size(); ++word)
    {
        for (std::uint64_t bits = m_turnBits[word]; bits != 0; bits &= bits - 1)
            m_turns.push_back(static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))));
        m_turnBits[word] = 0;
    }
    std::size_t nextTurn = 0;
    m_lateTurns.clear();
    const auto clear = [](ColliderRecord& record)
    {
        if (!Collider::HasOwnerShutDown(record))
            Collider::ClearCornerBits(record);
    };
    const auto clearAt = [this, &clear](std::uint32_t slot) { clear(*m_turnRecords[slot]); };
    const auto takeTurnsBefore = [this, &nextTurn, &clear, &clearAt](std::size_t end)
    {
        for (; nextTurn < m_turns.size() && m_turns[nextTurn] < end; ++nextTurn)
        {
            // A clear reads the record's owner and bits and the owner's life state: asked for a
            // few turns ahead, the owner once the record has come.
            constexpr std::size_t kRecordAhead = 8;
            constexpr std::size_t kOwnerAhead = 4;
            if (nextTurn + kRecordAhead < m_turns.size())
                __builtin_prefetch(m_turnRecords[m_turns[nextTurn + kRecordAhead]]);
            if (nextTurn + kOwnerAhead < m_turns.size())
            {
                if (const GameObject* const owner = m_turnRecords[m_turns[nextTurn + kOwnerAhead]]->owner)
                    PrefetchLifeState(owner);
            }
            clear(*m_turnRecords[m_turns[nextTurn]]);
        }
        while (!m_lateTurns.empty() && m_lateTurns.front() < end)
        {
            const std::uint32_t slot = m_lateTurns.front();
            std::pop_heap(m_lateTurns.begin(), m_lateTurns.end(), std::greater<std::uint32_t>());
            m_lateTurns.pop_back();
            clearAt(slot);
        }
    };

    // The candidates' objects lie all over the heap, and a test reads the box, its collider,
    // body, transform and arbiter one after the other. Since every candidate is known before the
    // tests begin, their memory is asked for a few tests ahead, in the order the pointers lead
    // there, so that the tests find it in the cache. Prefetches change no value.
    const std::size_t found = m_found.size();
    const auto prefetchAhead = [this, found](std::size_t i) __attribute__((always_inline))
    {
        // Each stage waits on the one before (record, then body, then the key's table slot,
        // then the entry), so each is asked for a few tests after the one it needs.
        constexpr std::size_t kRecordAhead = 16;
        constexpr std::size_t kPartsAhead = 8;
        constexpr std::size_t kKeyAhead = 4;
        constexpr std::size_t kArbiterAhead = 2;
        if (i + kRecordAhead < found)
            PrefetchBytes(m_foundRecords[i + kRecordAhead], kRecordTestBytes);
        if (i + kPartsAhead < found)
        {
            // The record asked for above has come: its links lead on without a wait.
            const ColliderRecord* const record = m_foundRecords[i + kPartsAhead];
            if (record->body != nullptr)
                PrefetchBodyHead(record->body);
            if (record->transform != nullptr)
                PrefetchPlacement(record->transform);
            if (const RigidBody* const searcherBody = m_foundSearchers[i + kPartsAhead]->body)
                PrefetchBodyHead(searcherBody);
        }
        const auto keyAt = [this](std::size_t k, ArbiterKey& key) __attribute__((always_inline))
        {
            const RigidBody* const first = m_foundSearchers[k]->body;
            const RigidBody* const second = m_foundRecords[k]->body;
            if (first == nullptr || second == nullptr || first == second)
                return false;
            key = KeyOf(*first, *second);
            return true;
        };
        ArbiterKey key(0, 0);
        if (i + kKeyAhead < found && keyAt(i + kKeyAhead, key))
            m_arbiters.PrefetchHome(key);
        if (i + kArbiterAhead < found && keyAt(i + kArbiterAhead, key))
        {
            if (const ArbiterEntry* const entry = m_arbiters.Find(key))
                PrefetchBytes(entry, kArbiterHeadBytes);
        }
    };

    // No test is under way once the tests end, also when one throws.
    const ResetOnExit<TestSides> testing(m_testing);
    std::size_t begin = 0;
    for (std::size_t searcher = 0; searcher < m_searchers.size(); ++searcher)
    {
        constexpr std::size_t kSearcherAhead = 2;
        if (searcher + kSearcherAhead < m_searchers.size())
            __builtin_prefetch(m_searcherRecords[searcher + kSearcherAhead]);
        const std::uint32_t slot = m_searchers[searcher];
        takeTurnsBefore(slot);
        ColliderRecord& record = *m_searcherRecords[searcher];
        Collider::ClearCornerBits(record);
        const std::size_t noted = m_bitHolders.size();
        m_testing = TestSides{&record, static_cast<int>(slot), nullptr, AABB::kNotListed};
        const std::size_t end = m_foundEnds[searcher];
        const auto acceptedBegin = static_cast<std::uint32_t>(m_accepted.size());
        for (std::size_t i = begin; i < end; ++i)
        {
            prefetchAhead(i);
            const std::uint32_t candidate = m_found[i];
            ColliderRecord& candidateRecord = *m_foundRecords[i];
            m_testing.candidate = &candidateRecord;
            m_testing.candidateSlot = static_cast<int>(candidate);
            ArbiterEntry* stored = nullptr;
            if (UpdatePairs(slot, record, candidate, candidateRecord, stored))
            {
                // Written field by field in place: a copy of a whole record built on the stack
                // waits for its stores to land.
                Candidate& accepted = m_accepted.emplace_back();
                accepted.searcher = slot;
                accepted.slot = candidate;
                accepted.stored = stored;
                accepted.searcherRecord = &record;
                accepted.candidateRecord = &candidateRecord;
            }
        }
        m_acceptedRanges[slot] = AcceptedRange{acceptedBegin, static_cast<std::uint32_t>(m_accepted.size())};
        begin = end;
        // Colliders given their first bits by these tests whose turn is still to come.
        for (std::size_t i = noted; i < m_bitHolders.size(); ++i)
        {
            const std::int64_t turn = turnOf(m_bitHolders[i], slot + 1);
            if (turn < 0)
                continue;
            m_turnRecords[static_cast<std::size_t>(turn)] = &HolderRecord(m_bitHolders[i]);
            m_lateTurns.push_back(static_cast<std::uint32_t>(turn));
            std::push_heap(m_lateTurns.begin(), m_lateTurns.end(), std::greater<std::uint32_t>());
        }
    }
    takeTurnsBefore(boxes.size());
}

void PhysicsWorld::NoteCornerBits(Collider* collider)
{
    NoteCornerBits(*collider->GetRecord());
}

void PhysicsWorld::NoteCornerBits(ColliderRecord& record)
{
    record.cornerBitsNoted = true;
    // During the step's pair tests the list position of each side is at hand.
    const int slot = &record == m_testing.candidate   ? m_testing.candidateSlot
                     : &record == m_testing.searcher ? m_testing.searcherSlot
                                                     : kSlotUnknown;
    m_bitHolders.push_back(
        BitHolder{record.collider, &record, slot, static_cast<std::uint32_t>(m_broadPhase.GetSlotShifts())});
}

ColliderRecord& PhysicsWorld::HolderRecord(const BitHolder& holder)
{
    // The record moves when its collider joins or leaves a world.
    return holder.record->collider == holder.collider ? *holder.record : *holder.collider->GetRecord();
}

int PhysicsWorld::HolderSlot(const BitHolder& holder) const
{
    // Positions shift only when a box leaves the list.
    if (holder.slot != kSlotUnknown && holder.slotShifts == static_cast<std::uint32_t>(m_broadPhase.GetSlotShifts()))
        return holder.slot;
    return holder.collider->GetAABB().GetListSlot();
}

void PhysicsWorld::ForgetCornerBitHolders()
{
    for (const BitHolder& holder : m_bitHolders) HolderRecord(holder).cornerBitsNoted = false;
    m_bitHolders.clear();
}

bool PhysicsWorld::UpdatePairs(std::uint32_t searching, ColliderRecord& searchingRecord, std::uint32_t candidate,
                               ColliderRecord& candidateRecord, ArbiterEntry*& kept)
{
    if (searching == candidate)
        return false;
    RigidBody* const searchingBody = searchingRecord.body;
    RigidBody* const candidateBody = candidateRecord.body;
    // Two shapes of one body never collide with each other.
    if (candidateBody == nullptr || candidateBody == searchingBody)
        return false;

    if (!Collider::CanTouch(searchingRecord, candidateRecord))
    {
        // Colliders that have come to ignore each other keep no contact either.
        if (ArbiterEntry* const stored = FindEntry(KeyOf(*searchingBody, *candidateBody)))
        {
            stored->removed = true;
            m_anyRemoved = true;
        }
        return false;
    }
    // Only a box that searched this step has accepted candidates of its own.
    if (m_searched[candidate])
    {
        const AcceptedRange range = m_acceptedRanges[candidate];
        if (std::any_of(m_accepted.begin() + range.begin, m_accepted.begin() + range.end,
                        [searching](const Candidate& other) { return other.slot == searching; }))
            return false;
    }
    ArbiterEntry* const stored = FindEntry(KeyOf(*searchingBody, *candidateBody));
    if (stored != nullptr)
    {
        // An existing contact is rebuilt with fresh impulses, or dropped once the shapes part.
        stored->arbiter.Build(searchingRecord, candidateRecord);
        if (stored->arbiter.GetContactCount() == 0)
        {
            stored->removed = true;
            m_anyRemoved = true;
            return false;
        }
        stored->metInStep = m_stepCount;
        kept = stored;
    }
    return true;
}

void PhysicsWorld::DropArbitersNotMet()
{
    // An arbiter of a searching box that its search did not meet belongs to boxes that no longer
    // overlap at all: their rebuilt contact would be empty, so it goes, as the rebuild would
    // have removed it.
    auto searched = [this](const Collider* collider)
    {
        const int slot = collider != nullptr ? collider->GetAABB().GetListSlot() : AABB::kNotListed;
        return slot != AABB::kNotListed && static_cast<std::size_t>(slot) < m_searched.size() &&
               m_searched[slot];
    };
    for (ArbiterEntry* entry : m_ordered)
    {
        if (entry->removed || entry->metInStep == m_stepCount)
            continue;
        const CollisionData& data = entry->arbiter.GetData();
        if (searched(data.colliderA) || searched(data.colliderB))
        {
            entry->removed = true;
            m_anyRemoved = true;
        }
    }
}

void PhysicsWorld::CreateArbiters()
{
    const std::vector<AABB*>& boxes = m_broadPhase.GetBoxes();
    const ResetOnExit<TestSides> testing(m_testing);
    const std::size_t count = m_accepted.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // The tests above have pushed these out of the cache: the searcher's box, which is
        // fitted again, and the entry, whose flags are read, asked for a few candidates ahead.
        constexpr std::size_t kAhead = 8;
        if (i + kAhead < count)
        {
            const Candidate& ahead = m_accepted[i + kAhead];
            PrefetchBytes(boxes[ahead.searcher], sizeof(AABB));
            if (ahead.stored != nullptr)
                __builtin_prefetch(ahead.stored);
        }
        const Candidate& candidate = m_accepted[i];
        ColliderRecord& searchingRecord = *candidate.searcherRecord;
        ColliderRecord& candidateRecord = *candidate.candidateRecord;
        m_testing = TestSides{&searchingRecord, static_cast<int>(candidate.searcher), &candidateRecord,
                              static_cast<int>(candidate.slot)};
        // The arbiter that the candidate test rebuilt is the one the table holds for the key.
        ArbiterEntry* entry = candidate.stored;
        bool isNew = false;
        ArbiterKey key(0, 0);
        if (entry == nullptr)
        {
            key = KeyOf(*searchingRecord.body, *candidateRecord.body);
            ArbiterEntry*& slot = m_arbiters.Insert(key);
            isNew = slot == nullptr;
            if (isNew)
                slot = NewEntry(key);
            entry = slot;
        }
        if (isNew || entry->removed)
        {
            // A removed entry that is still listed is reused in place, as a fresh one.
            entry->arbiter.Build(searchingRecord, candidateRecord);
            entry->metInStep = m_stepCount;
            entry->removed = entry->arbiter.GetContactCount() == 0;
            if (isNew && entry->removed)
            {
                m_arbiters.Erase(key);
                FreeEntry(entry);
            }
            else if (isNew)
                m_created.push_back(entry);
            else if (entry->removed)
                m_anyRemoved = true;
        }
        if (searchingRecord.shapeKind == Collider::kShapeBox)
            searchingRecord.collider->RefitBoxToVertices();
    }
}

const std::vector<RigidBody*>& PhysicsWorld::MovingBodies()
{
    // Static bodies never integrate: a level's many tiles are left out of both passes.
    const std::uint64_t kindChanges = RigidBody::GetKindChangeCount();
    if (!m_movingBodiesCurrent || kindChanges != m_movingBodyKindChanges)
    {
        m_movingBodies.clear();
        for (RigidBody* body : m_bodies)
        {
            if (body->GetPhysType() != kPhysStatic)
                m_movingBodies.push_back(body);
        }
        m_movingBodiesCurrent = true;
        m_movingBodyKindChanges = kindChanges;
    }
    return m_movingBodies;
}

void PhysicsWorld::IntegrateVelocities(float dt)
{
    const std::vector<RigidBody*>& bodies = MovingBodies();
    const std::size_t count = bodies.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        constexpr std::size_t kBodyAhead = 4;
        constexpr std::size_t kOwnerAhead = 2;
        if (i + kBodyAhead < count)
            PrefetchBodyFields(bodies[i + kBodyAhead]);
        if (i + kOwnerAhead < count && bodies[i + kOwnerAhead]->GetOwnerCopy() != nullptr)
            PrefetchLifeState(bodies[i + kOwnerAhead]->GetOwnerCopy());
        RigidBody* const body = bodies[i];
        if (!body->HasOwnerShutDown())
            body->IntegrateVelocity(dt, m_gravity);
    }
}

void PhysicsWorld::PreStepArbiters(float dt)
{
    // Each arbiter reads its two bodies and their transforms: asked for a few arbiters ahead.
    const std::size_t count = m_ordered.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        constexpr std::size_t kEntryAhead = 12;
        constexpr std::size_t kBodiesAhead = 6;
        constexpr std::size_t kTransformsAhead = 3;
        if (i + kEntryAhead < count)
            PrefetchBytes(m_ordered[i + kEntryAhead], kArbiterHeadBytes);
        if (i + kBodiesAhead < count)
        {
            // The pre-step reads a body's mass data and transform link, all in its first line.
            const Arbiter& ahead = m_ordered[i + kBodiesAhead]->arbiter;
            for (const RigidBody* body : {ahead.GetFirstBody(), ahead.GetSecondBody()})
            {
                if (body != nullptr)
                    PrefetchBodyHead(body);
            }
        }
        if (i + kTransformsAhead < count)
        {
            const Arbiter& ahead = m_ordered[i + kTransformsAhead]->arbiter;
            for (const RigidBody* body : {ahead.GetFirstBody(), ahead.GetSecondBody()})
            {
                if (body != nullptr && body->GetTransformation() != nullptr)
                    PrefetchPlacement(body->GetTransformation());
            }
        }
        m_ordered[i]->arbiter.PreStep(dt);
    }
}

void PhysicsWorld::SolveContacts(int iterations)
{
    // The callback pass: both sides are asked, and only an accepted contact gets its impulse.
    // Callbacks may destroy objects; their arbiters are only marked here.
    // Callbacks never add arbiters (new ones are only made before the pre-step), so the
    // ordered list keeps its length while they run.
    //
    // When no collider of any pair has a callback, every contact is accepted and nothing can
    // change between the arbiters' impulses: the callback pass is then an ordinary impulse pass
    // over the same arbiters in the same order, and runs with the others on the flat arrays.
    bool anyCallbacks = false;
    const std::size_t count = m_ordered.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // The passes below read the same arbiters, colliders and bodies: asked for here, a few
        // arbiters ahead.
        constexpr std::size_t kEntryAhead = 8;
        constexpr std::size_t kPartsAhead = 4;
        if (i + kEntryAhead < count)
            PrefetchBytes(m_ordered[i + kEntryAhead], kArbiterHeadBytes);
        if (i + kPartsAhead < count)
        {
            const Arbiter& ahead = m_ordered[i + kPartsAhead]->arbiter;
            // The records' first lines (flags, group and mask, the owners).
            __builtin_prefetch(ahead.KeptRecordA());
            __builtin_prefetch(ahead.KeptRecordB());
            // The forces, then the solver's gathering: the body's own fields.
            for (const RigidBody* body : {ahead.GetFirstBody(), ahead.GetSecondBody()})
            {
                if (body != nullptr)
                    PrefetchBodyFields(body);
            }
            // The owners' life states, which the callback pass checks.
            for (const GameObject* owner : {ahead.GetData().objectA, ahead.GetData().objectB})
            {
                if (owner != nullptr)
                    PrefetchLifeState(owner);
            }
        }
        const ArbiterEntry* const entry = m_ordered[i];
        if (!entry->removed && (entry->arbiter.GetRecordA().hasCallbacks || entry->arbiter.GetRecordB().hasCallbacks))
        {
            anyCallbacks = true;
            break;
        }
    }
    for (std::size_t i = 0; i < m_ordered.size(); ++i)
    {
        // The colliders' owners and life states again, which the look above has asked for
        // too long before: the two passes through every arbiter hold more than the first cache.
        constexpr std::size_t kEntryAhead = 8;
        constexpr std::size_t kPartsAhead = 4;
        if (i + kEntryAhead < m_ordered.size())
            PrefetchBytes(m_ordered[i + kEntryAhead], kArbiterHeadBytes);
        if (i + kPartsAhead < m_ordered.size())
        {
            const Arbiter& aheadArbiter = m_ordered[i + kPartsAhead]->arbiter;
            const CollisionData& ahead = aheadArbiter.GetData();
            __builtin_prefetch(aheadArbiter.KeptRecordA());
            __builtin_prefetch(aheadArbiter.KeptRecordB());
            for (const GameObject* owner : {ahead.objectA, ahead.objectB})
            {
                if (owner != nullptr)
                    PrefetchLifeState(owner);
            }
        }
        ArbiterEntry& entry = *m_ordered[i];
        if (entry.removed)
            continue;
        Arbiter& arbiter = entry.arbiter;
        CollisionData& data = arbiter.GetData();
        if (!IsInitialised(data.colliderA, arbiter.KeptRecordA()) ||
            !IsInitialised(data.colliderB, arbiter.KeptRecordB()))
        {
            entry.removed = true;
            m_anyRemoved = true;
            continue;
        }
        if (!Collider::CanTouch(arbiter.GetRecordA(), arbiter.GetRecordB()))
            continue;
        if (!anyCallbacks)
        {
            for (RigidBody* body : {arbiter.GetFirstBody(), arbiter.GetSecondBody()})
            {
                if (body != nullptr && body->GetForce() != glm::vec3(0.0f))
                    m_forceQueue.push_back(body);
            }
            continue;
        }
        const bool acceptedByA = data.colliderA->RunCollisionCallbacks(data);
        const bool acceptedByB = data.colliderB->RunCollisionCallbacks(data);
        if (entry.removed)
            continue;
        if (acceptedByA && acceptedByB)
        {
            for (RigidBody* body : {arbiter.GetFirstBody(), arbiter.GetSecondBody()})
            {
                if (body != nullptr && body->GetForce() != glm::vec3(0.0f))
                    m_forceQueue.push_back(body);
            }
            arbiter.ApplyImpulse();
        }
        else
        {
            // A refused contact takes back only the corner bits it set itself.
            data.colliderA->DropCornerBitsFrom(data.colliderB);
            data.colliderB->DropCornerBitsFrom(data.colliderA);
            entry.removed = true;
            m_anyRemoved = true;
        }
    }
    EraseRemovedArbiters();

    // The impulse passes run no callbacks, so the arbiters they serve are gathered once, in key order.
    m_solver.Begin();
    for (ArbiterEntry* entry : m_ordered)
    {
        Arbiter& arbiter = entry->arbiter;
        if (Collider::CanTouch(arbiter.GetRecordA(), arbiter.GetRecordB()) && arbiter.GetFirstBody() != nullptr &&
            arbiter.GetSecondBody() != nullptr)
            m_solver.Add(arbiter, !anyCallbacks);
    }
    m_solver.Solve(anyCallbacks ? iterations : iterations + 1);
    m_solver.Finish();
}

void PhysicsWorld::ApplyCallbackForces(float dt)
{
    // Forces that callbacks added act in the same step, after the solver, without gravity.
    while (!m_forceQueue.empty())
    {
        RigidBody* const body = m_forceQueue.back();
        m_forceQueue.pop_back();
        body->IntegrateVelocity(dt, glm::vec3(0.0f));
    }
}

void PhysicsWorld::IntegratePositions(float dt)
{
    // Callbacks may have changed kinds or removed bodies since the velocities: looked up again.
    const std::vector<RigidBody*>& bodies = MovingBodies();
    const std::size_t count = bodies.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        constexpr std::size_t kBodyAhead = 6;
        constexpr std::size_t kTransformAhead = 3;
        if (i + kBodyAhead < count)
            PrefetchBodyFields(bodies[i + kBodyAhead]);
        if (i + kTransformAhead < count && bodies[i + kTransformAhead]->GetTransformation() != nullptr)
            PrefetchPlacement(bodies[i + kTransformAhead]->GetTransformation());
        bodies[i]->IntegratePosition(dt);
    }
}
