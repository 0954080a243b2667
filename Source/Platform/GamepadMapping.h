// Conversion of the window library's gamepad state (its standard layout: 15 buttons, 6 axes in
// -1..1) into the PadState ranges the game was tuned for.
#pragma once

#include "Platform/PadState.h"

// Counts of the window library's standard gamepad layout.
constexpr int kGamepadButtonCount = 15;
constexpr int kGamepadAxisCount = 6;

// buttons: kGamepadButtonCount pressed flags, axes: kGamepadAxisCount values, both in the window
// library's order. Sticks become signed 16-bit values with y pointing up; triggers 0 (released)
// to 255 (fully pulled). The packet number is left at 0.
PadState PadStateFromGamepad(const unsigned char* buttons, const float* axes);
