// Recording a frame runs on the recorder thread while the main thread waits (see
// GameStateManager.h): it only reads the live objects and clones their components.
//
// Sharing: consecutive frames of a level differ in few components (most tiles never move). A
// component whose restored state equals its snapshot in the newest frame keeps that snapshot
// (compared through BaseComponent::HasSameRestoredState, or byte for byte for a class that packs
// its state); a moving component of a class that packs (transforms, bodies) adds only its packed
// bytes over the clone it shares with its earlier snapshots; an object none of whose recorded
// components changed keeps its whole component list, and a run of such objects the whole run.
// Restoring from shared storage is exactly restoring from a fresh clone.
#include "Gameplay/TimeControl/Frame.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include "Engine/Objects/BaseComponent.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameStateBaseData.h"

namespace
{
const char* const kPlayerName = "Player";
const char* const kGhostName = "Ghost";

// Finds each object's snapshot in the previous frame. Objects come in the same order frame after
// frame, so a cursor finds them; an index by object is built only when the order changed.
class PreviousLookup
{
public:
    explicit PreviousLookup(const Frame* previous) : m_previous(previous) {}

    const ObjectSnapshot* Find(const GameObject* object)
    {
        if (m_previous == nullptr)
            return nullptr;
        const Frame::ObjectSnapshots snapshots = m_previous->GetObjectSnapshots();
        if (m_cursor < snapshots.size() && snapshots[m_cursor].GetObject() == object)
            return &snapshots[m_cursor++];
        if (m_index.empty())
        {
            for (std::size_t i = 0; i < snapshots.size(); ++i)
                m_index.emplace(snapshots[i].GetObject(), i);
        }
        const auto found = m_index.find(object);
        if (found == m_index.end())
            return nullptr;
        m_cursor = found->second + 1;
        return &snapshots[found->second];
    }

private:
    const Frame* m_previous;
    std::size_t m_cursor = 0;
    std::unordered_map<const GameObject*, std::size_t> m_index;  // lookup only, never walked
};

bool SameSnapshot(const ObjectSnapshot& a, const ObjectSnapshot& b)
{
    return a.GetObject() == b.GetObject() && a.GetLifeState() == b.GetLifeState() &&
           a.GetSharedComponents() == b.GetSharedComponents();
}

// Collects a frame's object snapshots run by run, keeping the previous frame's run where every
// snapshot in it is the same.
class RunBuilder
{
public:
    RunBuilder(const Frame* previous, std::vector<std::shared_ptr<const Frame::Run>>& runs)
        : m_previous(previous), m_runs(runs)
    {
        m_pending.reserve(Frame::kRunLength);
    }

    void Add(ObjectSnapshot snapshot)
    {
        m_pending.push_back(std::move(snapshot));
        if (m_pending.size() == Frame::kRunLength)
            Flush();
    }

    void Flush()
    {
        if (m_pending.empty())
            return;
        const std::size_t index = m_runs.size();
        if (m_previous != nullptr && index < m_previous->GetRuns().size())
        {
            const std::shared_ptr<const Frame::Run>& old = m_previous->GetRuns()[index];
            if (old->size() == m_pending.size() &&
                std::equal(old->begin(), old->end(), m_pending.begin(), SameSnapshot))
            {
                m_runs.push_back(old);
                m_pending.clear();
                return;
            }
        }
        auto run = std::make_shared<Frame::Run>();
        run->reserve(m_pending.size());
        for (ObjectSnapshot& snapshot : m_pending)
            run->push_back(std::move(snapshot));
        m_runs.push_back(std::move(run));
        m_pending.clear();
    }

private:
    const Frame* m_previous;
    std::vector<std::shared_ptr<const Frame::Run>>& m_runs;
    std::vector<ObjectSnapshot> m_pending;
};

bool SameComponent(const BaseComponent& live, const ComponentSnapshot& recorded)
{
    return &live.GetTypeInfo() == &recorded.GetTypeInfo() && live.GetName() == recorded.GetComponentName();
}

// The old snapshot of the component, looked for at its old position first (the usual case), then
// anywhere in the old list (the object's tables changed); null when there is none.
const ComponentSnapshot* FindOld(const BaseComponent& live, const ObjectSnapshot::ComponentList& old, std::size_t position)
{
    if (position < old.size() && SameComponent(live, old[position]))
        return &old[position];
    for (const ComponentSnapshot& candidate : old)
    {
        if (SameComponent(live, candidate))
            return &candidate;
    }
    return nullptr;
}

// How many of the object's components frames record: the exact size of a new list.
std::size_t RecordedCount(const GameObject& object)
{
    std::size_t count = 0;
    for (const BaseComponent* component : object.Components())
        count += component->IsRecordedInFrames() ? 1 : 0;
    return count;
}

// What the frame keeps for one live component: its old snapshot when the state it restores is
// unchanged; else packed state over the old snapshot's clone (a class that packs); else a new
// clone. Sets unchanged accordingly; an empty result means there is nothing to record.
std::optional<ComponentSnapshot> RecordComponent(const BaseComponent& live, const ComponentSnapshot* recorded,
                                                 bool& unchanged)
{
    unsigned char state[BaseComponent::kPackedStateBytes];
    const std::size_t size = live.PackRestoredState(state);
    if (size > 0)
    {
        unchanged = recorded != nullptr && recorded->HoldsPackedState(state, size);
        if (unchanged)
            return *recorded;
        std::shared_ptr<const BaseComponent> base;
        if (recorded != nullptr && recorded->IsPacked())
            base = recorded->GetSharedClone();
        else
            base.reset(live.Clone());
        if (base == nullptr)
            return std::nullopt;
        return ComponentSnapshot(std::move(base), state, size);
    }
    unchanged = recorded != nullptr && !recorded->IsPacked() && live.HasSameRestoredState(recorded->GetClone());
    if (unchanged)
        return *recorded;
    BaseComponent* const clone = live.Clone();
    // A class without a Clone of its own has no state to restore.
    if (clone == nullptr)
        return std::nullopt;
    return ComponentSnapshot(clone);
}

// The object's recorded components, sharing what is unchanged since before: the whole old list
// when every component matches it one for one, else a new list that still shares the clones of
// unchanged components.
std::shared_ptr<const ObjectSnapshot::ComponentList> RecordComponents(const GameObject& object,
                                                                      const ObjectSnapshot* before)
{
    static const ObjectSnapshot::ComponentList kNone;
    const ObjectSnapshot::ComponentList& old = before != nullptr ? before->GetComponents() : kNone;
    // Stays null while every component so far is the unchanged one at the same old position.
    std::shared_ptr<ObjectSnapshot::ComponentList> fresh;
    std::size_t count = 0;
    for (const BaseComponent* component : object.Components())
    {
        // What a class leaves out of frames (particles, whose Clone may not run here; colliders,
        // which restore nothing) is never recorded.
        if (!component->IsRecordedInFrames())
            continue;
        const ComponentSnapshot* recorded = FindOld(*component, old, count);
        bool unchanged = false;
        std::optional<ComponentSnapshot> snapshot = RecordComponent(*component, recorded, unchanged);
        if (!snapshot)
            continue;
        if (fresh == nullptr && unchanged && count < old.size() && recorded == &old[count])
        {
            ++count;
            continue;
        }
        if (fresh == nullptr)
        {
            fresh = std::make_shared<ObjectSnapshot::ComponentList>();
            fresh->reserve(RecordedCount(object));
            fresh->assign(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(count));
        }
        fresh->push_back(std::move(*snapshot));
        ++count;
    }
    if (fresh != nullptr)
        return fresh;
    if (before != nullptr && count == old.size())
        return before->GetSharedComponents();
    // Fewer components than before, all of them unchanged.
    return std::make_shared<ObjectSnapshot::ComponentList>(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(count));
}
}  // namespace

Frame Frame::Record(const GameStateBaseData& data, const Frame* previous)
{
    return Record(data.GetObjectManager().GetFiledObjects(), previous);
}

Frame Frame::Record(const std::vector<GameObject*>& objects, const Frame* previous)
{
    Frame frame;
    frame.m_runs.reserve(objects.size() / kRunLength + 1);
    PreviousLookup lookup(previous);
    RunBuilder runs(previous, frame.m_runs);
    for (GameObject* object : objects)
    {
        const std::string& name = object->GetName();
        if (name == kGhostName)
            continue;
        ObjectSnapshot snapshot(object, object->GetLifeState(), RecordComponents(*object, lookup.Find(object)));
        if (name == kPlayerName)
            frame.m_player = snapshot;
        runs.Add(std::move(snapshot));
        ++frame.m_count;
    }
    runs.Flush();
    return frame;
}

void Frame::AddObject(ObjectSnapshot snapshot)
{
    // Runs are immutable once made: the last one is copied when it has room.
    auto run = std::make_shared<Run>();
    if (!m_runs.empty() && m_runs.back()->size() < kRunLength)
    {
        *run = *m_runs.back();
        m_runs.pop_back();
    }
    run->push_back(std::move(snapshot));
    m_runs.push_back(std::move(run));
    ++m_count;
}
