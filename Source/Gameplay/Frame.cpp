// Recording a frame runs on the recorder thread while the main thread waits (see
// GameStateManager.h): it only reads the live objects and clones their components.
//
// Sharing: consecutive frames of a level differ in few components (most tiles never move), so a
// component whose class has a same-state test and whose state equals its clone in the newest
// frame keeps that clone, and an object none of whose recorded components changed keeps the
// whole component list. Restoring from a shared clone is exactly restoring from a fresh one.
#include "Gameplay/Frame.h"

#include <string>
#include <unordered_map>

#include "Engine/BaseComponent.h"
#include "Engine/GameObject.h"
#include "Engine/GameStateBaseData.h"

namespace
{
const char* const kPlayerName = "Player";
const char* const kGhostName = "Ghost";
// Particle components are never recorded: their Clone draws from the shared random generator,
// which only the main thread may use, and rewinding restores no particle state.
const char* const kParticleTypeName = "class ParticleComponent";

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

bool SameState(const BaseComponent& live, const ComponentSnapshot& recorded)
{
    const BaseComponent& clone = recorded.GetClone();
    if (&live.GetTypeInfo() != &clone.GetTypeInfo() || live.GetName() != clone.GetName())
        return false;
    const ComponentSnapshot::SameStateTest test = ComponentSnapshot::FindSameStateTest(live.GetTypeName());
    return test != nullptr && test(live, clone);
}

// The object's recorded components, sharing what is unchanged since before.
std::shared_ptr<const ObjectSnapshot::ComponentList> RecordComponents(const GameObject& object,
                                                                      const ObjectSnapshot* before)
{
    const ObjectSnapshot::ComponentList* const old = before != nullptr ? &before->GetComponents() : nullptr;
    // Stays null while every component so far matches the old list one for one.
    std::shared_ptr<ObjectSnapshot::ComponentList> fresh;
    std::size_t count = 0;
    for (const BaseComponent* component : object.Components())
    {
        if (component->GetTypeName() == kParticleTypeName)
            continue;
        const bool unchanged = old != nullptr && count < old->size() && SameState(*component, (*old)[count]);
        if (unchanged && fresh == nullptr)
        {
            ++count;
            continue;
        }
        if (fresh == nullptr)
        {
            fresh = std::make_shared<ObjectSnapshot::ComponentList>();
            fresh->reserve(object.GetComponentCount());
            if (old != nullptr)
                fresh->insert(fresh->end(), old->begin(), old->begin() + static_cast<std::ptrdiff_t>(count));
        }
        if (unchanged)
        {
            fresh->push_back((*old)[count]);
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
    if (fresh == nullptr && old != nullptr && count == old->size())
        return before->GetSharedComponents();
    if (fresh == nullptr)
    {
        // Fewer components than before, all of them unchanged: a list of its own.
        fresh = std::make_shared<ObjectSnapshot::ComponentList>(
            old != nullptr ? ObjectSnapshot::ComponentList(old->begin(), old->begin() + static_cast<std::ptrdiff_t>(count))
                           : ObjectSnapshot::ComponentList());
    }
    return fresh;
}
}  // namespace

Frame Frame::Record(const GameStateBaseData& data, const Frame* previous)
{
    return Record(data.GetObjectManager().GetUpdateList(), previous);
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
