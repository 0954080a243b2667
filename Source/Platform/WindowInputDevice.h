// The input device of the running game: keys polled from the game window, pads read through the
// window library's gamepad API with its built-in controller mappings. Slot n is the window
// library's joystick n; a joystick without a gamepad mapping does not count as a pad.
// Vibration goes to the pad's event device through the kernel's force feedback (PadRumble).
#pragma once

#include <array>
#include <memory>

#include "Platform/InputDevice.h"
#include "Platform/PadRumble.h"

struct GLFWwindow;

class WindowInputDevice final : public InputDevice
{
public:
    explicit WindowInputDevice(GLFWwindow* window);

    bool IsKeyPressed(int key) const override;
    bool ReadPad(int slot, PadState& state) const override;
    bool SetRumble(int slot, std::uint16_t left, std::uint16_t right) override;

private:
    GLFWwindow* m_window;
    // The last state read per slot, to advance the packet number when the state changes.
    mutable std::array<PadState, kPadSlotCount> m_last{};
    // The motors of each slot's pad, bound to it by name on the first vibration.
    std::array<std::unique_ptr<PadRumble>, kPadSlotCount> m_rumble;
};
