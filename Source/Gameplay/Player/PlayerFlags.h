// The player controller's two bit sets: what the player asked for in one update (input word) and
// what the player is doing across updates (state word). The controller's tables act on exact
// words, so the values are fixed.
#pragma once

#include <cstdint>
#include <string>

enum PlayerInputFlags : std::uint32_t
{
    IN_NONE = 0,
    IDLE = 1,
    MOVE_LEFT = 2,
    MOVE_RIGHT = 4,
    JUMP = 8,
    DASH = 16,
    VORTEX = 32,
    POUND = 64,
};

enum PlayerStateFlags : std::uint32_t
{
    EX_NONE = 0,
    IDLING = 1,
    MOVING = 2,
    JUMPING = 4,
    REWINDING = 8,
    FALLING = 16,
    LANDING = 32,
    DASHING = 64,
    POUNDING = 128,
    CROUCHING = 256,
};

// "Flag: <word> | NAME | NAME | ", each set state bit from 1 up to 256 by name.
std::string FormatPlayerStateLine(std::uint32_t state);
