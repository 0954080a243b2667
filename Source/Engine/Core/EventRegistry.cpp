/*
 * Keeps a map and a vector in step: the map decides whether a type is present, and the vector
 * alone gives the order in which DispatchAll walks the systems.
 */
#include "Engine/Core/EventRegistry.h"

#include <algorithm>

void EventRegistry::Register(std::type_index type, EventSystemInterface* system)
{
    // emplace inserts nothing for a known type, so the vector never holds a type twice.
    if (m_byType.emplace(type, system).second)
        m_inOrder.push_back(Entry{type, system});
}

void EventRegistry::Unregister(std::type_index type)
{
    if (m_byType.erase(type) == 0)
        return;
    m_inOrder.erase(std::remove_if(m_inOrder.begin(), m_inOrder.end(),
                                   [type](const Entry& entry) { return entry.type == type; }),
                    m_inOrder.end());
}

bool EventRegistry::Contains(std::type_index type) const
{
    return m_byType.count(type) != 0;
}

void EventRegistry::DispatchAll()
{
    // By index: a listener may use a new event type for the first time, which appends here.
    for (std::size_t i = 0; i < m_inOrder.size(); ++i)
        m_inOrder[i].system->Dispatch();
}

EventRegistry& GetEventRegistry()
{
    // Each EventSystem's constructor calls this, so the registry is complete before that static
    // system is and is destroyed after it; the system's destructor can still unregister here.
    static EventRegistry registry;
    return registry;
}

void DispatchAllEvents()
{
    GetEventRegistry().DispatchAll();
}
