// The registry of every event system of the process.
//
// Each EventSystem<T> enters itself here when it is first used. The engine dispatches all of them
// at its dispatch points through DispatchAllEvents, without knowing their event types.
//
// Dispatch order is creation order: the systems are dispatched in the order in which they were
// first used (EventSystem<T>::Instance, Send, Subscribe or Unsubscribe on a new T). Events that a
// listener sends to a system already dispatched in this pass wait for the next dispatch point;
// events sent to a later system are delivered in the same pass. A subsystem that needs one event
// type delivered before another (the physics world must see its removals before its additions)
// creates the first type's system first, in its own constructor, before anything can send either:
//     EventSystem<AABB*>::Instance();      // removals: dispatched first
//     EventSystem<Collider*>::Instance();  // additions: dispatched after them
#pragma once

#include <cstddef>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The base of every EventSystem<T>: delivers the queued events to every listener and empties the
// queue. Systems are never deleted through this interface.
class EventSystemInterface
{
public:
    virtual void Dispatch() = 0;

protected:
    ~EventSystemInterface() = default;
};

class EventRegistry
{
public:
    // Enters a system under its event type; a type that is already present keeps its system.
    void Register(std::type_index type, EventSystemInterface* system);
    void Unregister(std::type_index type);
    bool Contains(std::type_index type) const;
    std::size_t GetCount() const { return m_inOrder.size(); }
    // Dispatches every registered system in creation order. Systems created during the walk are
    // dispatched in the same walk, after the others.
    void DispatchAll();

private:
    struct Entry
    {
        std::type_index type;
        EventSystemInterface* system;
    };
    std::vector<Entry> m_inOrder;  // creation order; the systems are not owned
    std::unordered_map<std::type_index, EventSystemInterface*> m_byType;  // lookup only, never walked
};

// The process-wide registry, created on first use.
EventRegistry& GetEventRegistry();
// Dispatches every event system once; the engine calls it at its two dispatch points per frame.
void DispatchAllEvents();
