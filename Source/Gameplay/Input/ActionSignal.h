// The signals the input system sends each frame: what the player asked for, whatever the device.
// The values are fixed: recorded action files and the listeners store and compare them as numbers.
#pragma once

#include <cstdint>
#include <string>

enum class ActionSignal : std::int32_t
{
    NOOP = 0,         // nothing (never sent)
    MoveRight = 1,    // run right this frame
    MoveLeft = 2,     // run left this frame
    Jump = 3,
    Dash = 4,
    Pound = 5,        // ground pound; has no name in the table
    Vortex = 6,
    SlowDown = 7,     // never sent
    Pause = 8,        // the pause overlay was opened
    TimeStop = 9,     // the time-stop overlay was opened
    TimeResume = 10,
    TimeCancel = 11,
    TimeRewind = 12,
    TimeUnwind = 13,
    PauseResume = 14, // leave the overlay
    PauseLeft = 15,
    PauseRight = 16,
    PauseUp = 17,
    PauseDown = 18,
    PauseConfirm = 19,
    PauseCancel = 20,
    MenuLeft = 21,
    MenuRight = 22,
    MenuUp = 23,
    MenuDown = 24,
    MenuConfirm = 25,
    MenuCancel = 26,
};

// The signal's text ("MoveRight", ...). A value without a name (Pound, or any value outside the
// enumeration) gives an empty text.
const std::string& GetActionSignalName(ActionSignal signal);
