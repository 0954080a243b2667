// A test driver's hold on the frame loop. A whole-game test that starts the game can hand it one
// end of a connected socket and name it in ORBRISK_FRAME_GATE_FD; the game then reports, before
// it takes in each frame's input, how many frames it has drawn, and waits for one byte back. The
// driver sends the keys a recorded run presses at that frame first, so every key is read at the
// frame it was recorded for however slowly the machine draws. Without the switch nothing waits.
#pragma once

#include <cstdint>
#include <memory>

class FrameGate
{
public:
    // The gate the environment names, or null when ORBRISK_FRAME_GATE_FD is unset or not an open
    // socket (a stray value never makes the game wait on a file it does not own).
    static std::unique_ptr<FrameGate> FromEnvironment();

    explicit FrameGate(int fd);
    ~FrameGate();
    FrameGate(const FrameGate&) = delete;
    FrameGate& operator=(const FrameGate&) = delete;

    // Reports `framesDrawn` and waits for the driver's go. False when the driver has gone (the
    // socket closed or failed): the caller drops the gate and the game runs on freely.
    bool Pass(std::uint64_t framesDrawn);

private:
    int m_fd;
};
