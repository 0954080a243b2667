// The input modes and the actions their key bindings give. An action's value means something
// only within its mode; each mode has its own value for an unbound key.
#pragma once

#include "Gameplay/Input/KeyBindingTable.h"

enum class InputMode : int
{
    Gameplay = 0,   // a level without an overlay
    TimeEditor = 1, // the time-stop overlay over a level
    LevelMenu = 2,  // any other overlay over a level
    Menu = 3,       // a menu or screen state
};

constexpr int kInputModeCount = 4;

namespace GameplayAction
{
constexpr InputAction Right = 0;
constexpr InputAction Left = 1;
constexpr InputAction Up = 2;
constexpr InputAction Down = 3;
constexpr InputAction Jump = 4;
constexpr InputAction Pound = 5;
constexpr InputAction ForcePush = 6;
constexpr InputAction Vortex = 7;
constexpr InputAction Dash = 8;
constexpr InputAction Pause = 9;
constexpr InputAction TimeStop = 10;
constexpr InputAction Unbound = 12;
} // namespace GameplayAction

namespace TimeEditorAction
{
constexpr InputAction Resume = 0;
constexpr InputAction Cancel = 1;
constexpr InputAction Rewind = 2;
constexpr InputAction Unwind = 3;
constexpr InputAction Unbound = 5;
} // namespace TimeEditorAction

namespace LevelMenuAction
{
constexpr InputAction Up = 0;
constexpr InputAction Down = 1;
constexpr InputAction Right = 2;
constexpr InputAction Left = 3;
constexpr InputAction Confirm = 4;
constexpr InputAction Cancel = 5;
constexpr InputAction Resume = 6;
constexpr InputAction Unbound = 8;
} // namespace LevelMenuAction

namespace MenuAction
{
constexpr InputAction Up = 0;
constexpr InputAction Down = 1;
constexpr InputAction Right = 2;
constexpr InputAction Left = 3;
constexpr InputAction Confirm = 4;
constexpr InputAction Cancel = 5;
constexpr InputAction Unbound = 7;
} // namespace MenuAction
