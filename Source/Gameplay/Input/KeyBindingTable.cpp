/*
 * Two hash maps answer lookups from either side, with a fallback for misses.
 */
#include "Gameplay/Input/KeyBindingTable.h"

KeyBindingTable::KeyBindingTable(InputAction unbound) : m_unbound(unbound) {}

void KeyBindingTable::Insert(int key, InputAction action)
{
    // emplace keeps an existing entry: after (5, 1) and (5, 2), key 5 still gives 1, yet action 2
    // gives 5.
    m_keyToAction.emplace(key, action);
    m_actionToKey.emplace(action, key);
}

void KeyBindingTable::Clear()
{
    m_keyToAction.clear();
    m_actionToKey.clear();
}

InputAction KeyBindingTable::GetAction(int key) const
{
    const auto found = m_keyToAction.find(key);
    return found != m_keyToAction.end() ? found->second : m_unbound;
}

int KeyBindingTable::GetKey(InputAction action) const
{
    const auto found = m_actionToKey.find(action);
    return found != m_actionToKey.end() ? found->second : 0;
}
