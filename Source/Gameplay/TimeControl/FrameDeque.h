// The engine's bounded history of recorded frames, newest first, and the flag that tells the
// engine to unwind a cancelled time stop.
//
// The recorder thread pushes frames while the main thread renders; every other operation runs on
// the main thread in the logic part of a frame, when no snapshot is being taken. The history takes
// no lock of its own: the recorder's handshake (FrameRecorder) orders the two threads.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "Engine/Core/System.h"
#include "Gameplay/TimeControl/Frame.h"

class FrameDeque : public System
{
public:
    // 30 s of history at the levels' record interval of 1/60 s.
    static constexpr std::size_t kMaxFrames = 1800;

    FrameDeque() = default;

    // Drops the oldest frame when the history is full, then inserts frame as the newest.
    void PushFront(Frame&& frame);
    // The frame index steps back from the present (0 = newest); index < GetSize().
    const Frame& GetFrame(std::size_t index) const;
    std::size_t GetSize() const { return m_frames.size(); }
    // Removes the n newest frames (n <= GetSize()) and returns their player parts, newest first.
    std::vector<ObjectSnapshot> PopNewest(std::size_t n);
    void Clear();

    void SetCancelling(bool cancelling) { m_cancelling = cancelling; }
    bool IsCancelling() const { return m_cancelling; }

private:
    std::deque<Frame> m_frames;  // index 0 is the newest
    bool m_cancelling = false;
};
