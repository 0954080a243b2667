// The state of one gamepad as the game reads it: a button word, two analog triggers and two sticks,
// in the ranges the game's tuning was made for (triggers 0-255, stick axes signed 16-bit, y up).
#pragma once

#include <cstdint>

struct PadState
{
    std::uint32_t packetNumber = 0; // grows whenever the pad's state changes
    std::uint16_t buttons = 0;      // PadButton bits
    std::uint8_t leftTrigger = 0;   // 0 released .. 255 fully pulled
    std::uint8_t rightTrigger = 0;
    std::int16_t thumbLX = 0;       // -32768 full left .. 32767 full right
    std::int16_t thumbLY = 0;       // -32768 full down .. 32767 full up
    std::int16_t thumbRX = 0;
    std::int16_t thumbRY = 0;
};

// Bits of PadState::buttons.
namespace PadButton
{
constexpr std::uint16_t Up = 0x0001;
constexpr std::uint16_t Down = 0x0002;
constexpr std::uint16_t Left = 0x0004;
constexpr std::uint16_t Right = 0x0008;
constexpr std::uint16_t Start = 0x0010;
constexpr std::uint16_t Back = 0x0020;
constexpr std::uint16_t LeftThumb = 0x0040;
constexpr std::uint16_t RightThumb = 0x0080;
constexpr std::uint16_t LB = 0x0100;
constexpr std::uint16_t RB = 0x0200;
constexpr std::uint16_t A = 0x1000;
constexpr std::uint16_t B = 0x2000;
constexpr std::uint16_t X = 0x4000;
constexpr std::uint16_t Y = 0x8000;
} // namespace PadButton

// Number of pad slots the game looks at; the first connected one is used.
constexpr int kPadSlotCount = 4;
