#include "Platform/GamepadMapping.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

static_assert(kGamepadButtonCount == GLFW_GAMEPAD_BUTTON_LAST + 1, "the window library's button count");
static_assert(kGamepadAxisCount == GLFW_GAMEPAD_AXIS_LAST + 1, "the window library's axis count");

namespace
{
// The largest stick value; -1 maps to its negative, so the range stays symmetric.
constexpr float kStickScale = 32767.0f;
// A fully pulled trigger.
constexpr float kTriggerScale = 255.0f;

struct ButtonBit
{
    int index;
    std::uint16_t mask;
};

constexpr ButtonBit kButtonBits[] = {
    {GLFW_GAMEPAD_BUTTON_DPAD_UP, PadButton::Up},
    {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, PadButton::Down},
    {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, PadButton::Left},
    {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, PadButton::Right},
    {GLFW_GAMEPAD_BUTTON_START, PadButton::Start},
    {GLFW_GAMEPAD_BUTTON_BACK, PadButton::Back},
    {GLFW_GAMEPAD_BUTTON_LEFT_THUMB, PadButton::LeftThumb},
    {GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, PadButton::RightThumb},
    {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, PadButton::LB},
    {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, PadButton::RB},
    {GLFW_GAMEPAD_BUTTON_A, PadButton::A},
    {GLFW_GAMEPAD_BUTTON_B, PadButton::B},
    {GLFW_GAMEPAD_BUTTON_X, PadButton::X},
    {GLFW_GAMEPAD_BUTTON_Y, PadButton::Y},
};

// Drivers can report slightly past the ends, or not-a-number on a broken mapping, which counts as
// the axis at rest.
float ClampUnit(float value, float rest)
{
    if (std::isnan(value))
        return rest;
    return std::clamp(value, -1.0f, 1.0f);
}

std::int16_t ToStick(float value)
{
    return static_cast<std::int16_t>(std::lround(ClampUnit(value, 0.0f) * kStickScale));
}

// The window library reports a trigger from -1 (released) to 1 (fully pulled).
std::uint8_t ToTrigger(float value)
{
    return static_cast<std::uint8_t>(std::lround((ClampUnit(value, -1.0f) + 1.0f) * 0.5f * kTriggerScale));
}
} // namespace

PadState PadStateFromGamepad(const unsigned char* buttons, const float* axes)
{
    PadState state;
    for (const ButtonBit& bit : kButtonBits)
    {
        if (buttons[bit.index] == GLFW_PRESS)
            state.buttons = static_cast<std::uint16_t>(state.buttons | bit.mask);
    }
    state.thumbLX = ToStick(axes[GLFW_GAMEPAD_AXIS_LEFT_X]);
    // The window library's y axes point down; the game's point up.
    state.thumbLY = ToStick(-axes[GLFW_GAMEPAD_AXIS_LEFT_Y]);
    state.thumbRX = ToStick(axes[GLFW_GAMEPAD_AXIS_RIGHT_X]);
    state.thumbRY = ToStick(-axes[GLFW_GAMEPAD_AXIS_RIGHT_Y]);
    state.leftTrigger = ToTrigger(axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER]);
    state.rightTrigger = ToTrigger(axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER]);
    return state;
}
