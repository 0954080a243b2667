/*
 * Answers key and pad queries straight from GLFW on each call, and passes vibration on to a
 * PadRumble kept per slot. ReadPad converts the raw GLFW state and compares it with the state
 * stored for that slot, which is how the packet number gets stepped. Both pad methods check the
 * slot before using it as an array index, and return false when no pad can be reached. GLFW has to
 * be initialised and these calls made on the main thread, as its input functions require.
 */
#include "Platform/WindowInputDevice.h"

#include <GLFW/glfw3.h>

#include "Platform/GamepadMapping.h"
#include "Platform/KeyCodes.h"

// The game's key codes are passed to the window library unchanged.
static_assert(Key::Space == GLFW_KEY_SPACE && Key::A == GLFW_KEY_A && Key::Digit0 == GLFW_KEY_0, "key codes");
static_assert(Key::Escape == GLFW_KEY_ESCAPE && Key::Enter == GLFW_KEY_ENTER && Key::Tab == GLFW_KEY_TAB, "key codes");
static_assert(Key::Right == GLFW_KEY_RIGHT && Key::Left == GLFW_KEY_LEFT && Key::Down == GLFW_KEY_DOWN &&
                  Key::Up == GLFW_KEY_UP, "key codes");
static_assert(Key::F1 == GLFW_KEY_F1 && Key::F12 == GLFW_KEY_F12 && Key::F13 == GLFW_KEY_F13, "key codes");
static_assert(Key::LeftShift == GLFW_KEY_LEFT_SHIFT && Key::LeftControl == GLFW_KEY_LEFT_CONTROL &&
                  Key::LeftAlt == GLFW_KEY_LEFT_ALT, "key codes");

WindowInputDevice::WindowInputDevice(GLFWwindow* window) : m_window(window) {}

bool WindowInputDevice::IsKeyPressed(int key) const
{
    // Without a window every key reads as released.
    return m_window != nullptr && glfwGetKey(m_window, key) == GLFW_PRESS;
}

bool WindowInputDevice::ReadPad(int slot, PadState& state) const
{
    if (slot < 0 || slot >= kPadSlotCount)
        return false;
    const int joystick = GLFW_JOYSTICK_1 + slot;
    GLFWgamepadstate raw;
    if (glfwJoystickIsGamepad(joystick) != GLFW_TRUE || glfwGetGamepadState(joystick, &raw) != GLFW_TRUE)
        return false;

    PadState read = PadStateFromGamepad(raw.buttons, raw.axes);
    PadState& last = m_last[static_cast<std::size_t>(slot)];
    // The packet number stays out of the comparison because it is the result: with 7 stored,
    // pressing A gives 8, and holding A with nothing else moving gives 8 again.
    const bool changed = read.buttons != last.buttons || read.leftTrigger != last.leftTrigger ||
                         read.rightTrigger != last.rightTrigger || read.thumbLX != last.thumbLX ||
                         read.thumbLY != last.thumbLY || read.thumbRX != last.thumbRX ||
                         read.thumbRY != last.thumbRY;
    read.packetNumber = changed ? last.packetNumber + 1 : last.packetNumber;
    last = read;
    state = read;
    return true;
}

bool WindowInputDevice::SetRumble(int slot, std::uint16_t left, std::uint16_t right)
{
    if (slot < 0 || slot >= kPadSlotCount)
        return false;
    // GLFW owns this string and returns null when no joystick is present in the slot.
    const char* name = glfwGetJoystickName(GLFW_JOYSTICK_1 + slot);
    if (name == nullptr)
        return false;
    // Taken by reference so that a device created here stays in m_rumble for later calls.
    std::unique_ptr<PadRumble>& rumble = m_rumble[static_cast<std::size_t>(slot)];
    if (!rumble)
        rumble = std::make_unique<PadRumble>();
    // Another pad in the slot (or one plugged in again) gets its own device.
    if (!rumble->IsOpen() || rumble->GetPadName() != name)
        if (!rumble->Open(name))
            return false;
    return rumble->SetSpeeds(left, right);
}

