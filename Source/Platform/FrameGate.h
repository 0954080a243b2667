// A test driver's hold on the frame loop. A whole-game test that starts the game can hand it one
// end of a connected socket and name it in ORBRISK_FRAME_GATE_FD; the game then reports, before
// it takes in each frame's input, how many frames it has drawn, and waits for one byte back. The
// driver sends the keys a recorded run presses at that frame first, so every key is read at the
// frame it was recorded for however slowly the machine draws. Without the switch nothing waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Sends or receives all `size` bytes on a connected socket, riding out interruptions; false when
// the peer has gone (or the socket failed). Never raises SIGPIPE.
bool SendAllBytes(int fd, const void* data, std::size_t size);
bool ReceiveAllBytes(int fd, void* data, std::size_t size);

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
