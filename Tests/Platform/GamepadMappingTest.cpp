/*
 * Checks the conversion of raw GLFW gamepad data into the game's PadState. Each test fills a
 * RawPad that starts at rest, converts it and compares the fields: one button at a time, then the
 * axis ranges, then which axis feeds which field.
 */
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <array>
#include <cmath>
#include <limits>

#include "Platform/GamepadMapping.h"
#include "Platform/PadState.h"

namespace
{
// At rest by default. A released trigger reads -1, so axes filled with zeros would mean both
// triggers half pulled.
struct RawPad
{
    std::array<unsigned char, kGamepadButtonCount> buttons{};
    // Triggers released, sticks centred.
    std::array<float, kGamepadAxisCount> axes{0.0f, 0.0f, 0.0f, 0.0f, -1.0f, -1.0f};

    PadState Convert() const { return PadStateFromGamepad(buttons.data(), axes.data()); }
};

TEST(GamepadMapping, EachButtonSetsItsBit)
{
    const std::pair<int, std::uint16_t> cases[] = {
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
        // The guide button has no bit of its own.
        {GLFW_GAMEPAD_BUTTON_GUIDE, 0},
    };
    for (const auto& c : cases)
    {
        // A fresh pad for each case, and the whole mask is compared, so a button that set a second
        // bit would fail.
        RawPad raw;
        raw.buttons[static_cast<std::size_t>(c.first)] = GLFW_PRESS;
        EXPECT_EQ(raw.Convert().buttons, c.second) << c.first;
    }
    RawPad none;
    EXPECT_EQ(none.Convert().buttons, 0);
}

TEST(GamepadMapping, AxesBecomeTheGameRanges)
{
    struct Case
    {
        float stick;
        float trigger;
        std::int16_t thumb;
        std::uint8_t triggerByte;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Sticks scale by 32767 and triggers map -1..1 to 0..255, both rounded: 0.5 gives 16383.5, so
    // 16384, and a trigger at -0.5 gives 0.25 * 255 = 63.75, so 64. Values beyond the range are
    // clamped. The lowest stick value is -32767, so flipping the sign of y always fits 16 bits.
    const Case cases[] = {
        {0.0f, -1.0f, 0, 0},     {1.0f, 1.0f, 32767, 255}, {-1.0f, 0.0f, -32767, 128},
        {0.5f, -0.5f, 16384, 64}, {1.5f, 3.0f, 32767, 255}, {-2.0f, -4.0f, -32767, 0},
        // A broken axis reads as at rest, so it never pulls a trigger.
        {nan, nan, 0, 0},
    };
    for (const Case& c : cases)
    {
        RawPad raw;
        raw.axes = {c.stick, c.stick, c.stick, c.stick, c.trigger, c.trigger};
        const PadState pad = raw.Convert();
        EXPECT_EQ(pad.thumbLX, c.thumb) << c.stick;
        EXPECT_EQ(pad.thumbRX, c.thumb) << c.stick;
        // The window library's y axes point down, the game's up.
        EXPECT_EQ(pad.thumbLY, -c.thumb) << c.stick;
        EXPECT_EQ(pad.thumbRY, -c.thumb) << c.stick;
        EXPECT_EQ(pad.leftTrigger, c.triggerByte) << c.trigger;
        EXPECT_EQ(pad.rightTrigger, c.triggerByte) << c.trigger;
    }
}

// The test above gives all four stick axes the same value and would miss swapped ones. Here one
// axis of each pair is moved while the other stays at rest.
TEST(GamepadMapping, EachAxisFeedsItsOwnField)
{
    RawPad raw;
    raw.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = 1.0f;
    raw.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = 1.0f;
    raw.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = 1.0f;
    const PadState pad = raw.Convert();
    EXPECT_EQ(pad.thumbLX, 32767);
    EXPECT_EQ(pad.thumbLY, 0);
    EXPECT_EQ(pad.thumbRX, 0);
    EXPECT_EQ(pad.thumbRY, -32767);
    EXPECT_EQ(pad.leftTrigger, 0);
    EXPECT_EQ(pad.rightTrigger, 255);
}
} // namespace
