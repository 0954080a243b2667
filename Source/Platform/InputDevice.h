// Where the input system reads keys and pads from: the window library in the game, a fake device in
// tests. Key codes are the window library's (GLFW) key codes.
#pragma once

#include <cstdint>

#include "Platform/PadState.h"

class InputDevice
{
public:
    virtual ~InputDevice() = default;

    // Whether the key is held down now.
    virtual bool IsKeyPressed(int key) const = 0;
    // Fills state and returns true when a pad is connected in the slot (0 .. kPadSlotCount-1);
    // returns false and leaves state as it is otherwise.
    virtual bool ReadPad(int slot, PadState& state) const = 0;
    // Sets the pad's left (strong) and right (weak) motor speeds, 0 .. 65535; both 0 stops them.
    // False when the slot's pad cannot vibrate (the default).
    virtual bool SetRumble(int /*slot*/, std::uint16_t /*left*/, std::uint16_t /*right*/) { return false; }
};
