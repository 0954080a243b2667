// The developer keys of a running game: win or lose the current level at once, switch the music
// and full screen, make the player immune to enemies (god mode), and a free flight in which the
// player moves through everything (debug mode), and the editor window (EditorWindow.h).
//
//   effect            keyboard                 gamepad (LB and RB held)
//   victory           F8 held                  right thumb pressed
//   defeat            F9 held                  left thumb pressed
//   music on / off    Left Control + '0'       BACK pressed
//   full screen       F11 (once a second)      -
//   debug mode        Left Control + '2'       X pressed
//   god mode          Left Control + '1'       Y pressed
//   editor window     Left Control + '3'       -
//
// The input system calls CheckDebugKeys after the gameplay keys of a level (once per watched key
// with the keyboard, once a frame with a pad), CheckMenuDebugKeys under menus and overlays, and
// HandleDebugModeInput in place of the gameplay input while debug mode is on. Debug-mode and
// god-mode changes take effect one frame later, through the engine's timed actions.
//
// God mode adds the bits 0x24 (enemies, swarm) to the ignore mask of the player's "Default" box;
// debug mode sets the whole mask, and leaving it gives the player back the mask it had before.
// The settings outlive levels; the mask bits belong to one level's player.
#pragma once

#include <cstdint>

namespace debugkeys
{
constexpr std::uint32_t kGodModeBits = 0x24;
constexpr std::uint32_t kDebugModeMask = 0xFFFFFFFF;
// Per run of the debug-mode handler: a key moves the player this far, a d-pad button this far.
constexpr float kKeyStep = 0.375f;  // units
constexpr float kPadStep = 25.0f;   // units
constexpr float kFullScreenRearmSeconds = 1.0f;
}  // namespace debugkeys

void CheckDebugKeys();
void CheckMenuDebugKeys();
void HandleDebugModeInput();

// At once: "God mode enabled" on the standard output, god mode on, the player's mask gains 0x24.
void EnableGodMode();
// God mode off and the bits 0x24 cleared from the player's mask.
void DisableGodMode();
// God mode off for the player a level makes next; the current player's mask stays as it is (its
// level is going away with it).
void ForgetGodMode();
// Leaves debug mode at once (the player's mask as before, gravity on).
void LeaveDebugMode();
// The current state's victory and defeat hooks.
void WinCurrentLevel();
void LoseCurrentLevel();

bool IsDebugMode();
bool IsGodMode();
// F11 acts only while armed: for a second after a press, or until the state changes.
bool IsFullScreenKeyArmed();
// Everything back to the start of a run, for tests.
void ResetDebugKeys();
