// Recording a frame runs on the recorder thread while the main thread waits (see
// GameStateManager.h): it only reads the live objects and clones their components.
//
// Sharing: consecutive frames of a level differ in few components (most tiles never move), so a
// component whose class can compare its restored state (BaseComponent::HasSameRestoredState) and
// whose state equals its clone in the newest
// frame keeps that clone, and an object none of whose recorded components changed keeps the
// whole component list. Restoring from a shared clone is exactly restoring from a fresh one.
#include "Gameplay/TimeControl/Frame.h"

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
    explicit PreviousLookup(const Frame* previous)
        : m_snapshots(previous != nullptr ? &previous->GetObjectSnapshots() : nullptr)
    {
    }

    const ObjectSnapshot* Find(const GameObject* object)
    {
        if (m_snapshots == nullptr)
            return nullptr;
        if (m_cursor < m_snapshots->size() && (*m_snapshots)[m_cursor].GetObject() == object)
            return &(*m_snapshots)[m_cursor++];
        if (m_index.empty())
        {
            for (std::size_t i = 0; i < m_snapshots->size(); ++i)
                m_index.emplace((*m_snapshots)[i].GetObject(), i);
        }
        const auto found = m_index.find(object);
        if (found == m_index.end())
            return nullptr;
        m_cursor = found->second + 1;
        return &(*m_snapshots)[found->second];
    }

private:
    const std::vector<ObjectSnapshot>* m_snapshots;
    std::size_t m_cursor = 0;
    std::unordered_map<const GameObject*, std::size_t> m_index;  // lookup only, never walked
};

bool SameComponent(const BaseComponent& live, const BaseComponent& clone)
{
    return &live.GetTypeInfo() == &clone.GetTypeInfo() && live.GetName() == clone.GetName();
}

// The old snapshot of the component, looked for at its old position first (the usual case), then
// anywhere in the old list (the object's tables changed); null when there is none.
const ComponentSnapshot* FindOld(const BaseComponent& live, const ObjectSnapshot::ComponentList& old, std::size_t position)
{
    if (position < old.size() && SameComponent(live, old[position].GetClone()))
        return &old[position];
    for (const ComponentSnapshot& candidate : old)
    {
        if (SameComponent(live, candidate.GetClone()))
            return &candidate;
    }
    return nullptr;
}

bool Unchanged(const BaseComponent& live, const ComponentSnapshot* recorded)
{
    if (recorded == nullptr)
        return false;
    return live.HasSameRestoredState(recorded->GetClone());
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
        // A class that says so (particles) is never recorded.
        if (!component->IsRecordedInFrames())
            continue;
        const ComponentSnapshot* recorded = FindOld(*component, old, count);
        const bool unchanged = Unchanged(*component, recorded);
        if (fresh == nullptr && unchanged && count < old.size() && recorded == &old[count])
        {
            ++count;
            continue;
        }
        if (fresh == nullptr)
        {
            fresh = std::make_shared<ObjectSnapshot::ComponentList>(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(count));
            fresh->reserve(object.GetComponentCount());
        }
        if (unchanged)
        {
            fresh->push_back(*recorded);
        }
        else
        {
            BaseComponent* const clone = component->Clone();
            // A class without a Clone of its own has no state to restore.
            if (clone == nullptr)
                continue;
            fresh->emplace_back(clone);
        }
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
    frame.m_objects.reserve(objects.size());
    PreviousLookup lookup(previous);
    for (GameObject* object : objects)
    {
        const std::string& name = object->GetName();
        if (name == kGhostName)
            continue;
        ObjectSnapshot snapshot(object, object->GetLifeState(), RecordComponents(*object, lookup.Find(object)));
        if (name == kPlayerName)
            frame.m_player = snapshot;
        frame.m_objects.push_back(std::move(snapshot));
    }
    return frame;
}

void Frame::AddObject(ObjectSnapshot snapshot) { m_objects.push_back(std::move(snapshot)); }
