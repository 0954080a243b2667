// The key bindings of one input mode: key code to action and action to key code.
//
// An action is a small integer whose meaning depends on the mode (see InputActions.h). Both
// directions keep the first pair inserted for a lookup value, so a later pair with the same key,
// or with the same action in the reverse direction, is ignored.
#pragma once

#include <unordered_map>

using InputAction = int;

class KeyBindingTable
{
public:
    // unbound: the action that GetAction gives for a key without a binding.
    explicit KeyBindingTable(InputAction unbound);

    void Insert(int key, InputAction action);
    void Clear();

    InputAction GetAction(int key) const;
    // 0 for an action without a key.
    int GetKey(InputAction action) const;
    InputAction GetUnboundAction() const { return m_unbound; }

private:
    InputAction m_unbound;
    std::unordered_map<int, InputAction> m_keyToAction;
    std::unordered_map<InputAction, int> m_actionToKey;
};
