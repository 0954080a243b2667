// The engine's bounded history of recorded frames, newest first, and the flag that tells the
// engine to unwind a cancelled time stop.
//
// The recorder thread pushes frames while the main thread renders; every other operation runs on
// the main thread in the logic part of a frame, when no snapshot is being taken. The history takes
// no lock of its own: the recorder's handshake (FrameRecorder) orders the two threads.
//
// Dropping the whole history (a level unloading) hands the frames to a thread of the history's
// own, which frees them: 1800 frames are tens of thousands of blocks, milliseconds of freeing
// that the main thread would otherwise pay between two frames. Nothing but the history refers to
// a dropped frame (the ghost's player parts are lists of their own, sharing only clones, whose
// counts are atomic), and freeing a recorded clone touches nothing but its own storage: clones
// hold no place in a world, a graphics system or an event table.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Engine/Core/System.h"
#include "Gameplay/TimeControl/Frame.h"

class FrameDeque : public System
{
public:
    // 30 s of history at the levels' record interval of 1/60 s.
    static constexpr std::size_t kMaxFrames = 1800;

    FrameDeque();
    FrameDeque(const FrameDeque&) = delete;
    FrameDeque& operator=(const FrameDeque&) = delete;
    // Frees what is still dropped, then ends the freeing thread.
    ~FrameDeque() override;

    // Drops the oldest frame when the history is full, then inserts frame as the newest.
    void PushFront(Frame&& frame);
    // The frame index steps back from the present (0 = newest); index < GetSize().
    const Frame& GetFrame(std::size_t index) const;
    std::size_t GetSize() const { return m_frames.size(); }
    // Removes the n newest frames (n <= GetSize()) and returns their player parts, newest first.
    std::vector<ObjectSnapshot> PopNewest(std::size_t n);
    // Drops every frame at once; they are freed on the history's freeing thread.
    void Clear();
    // Waits until every dropped frame is freed.
    void WaitUntilReleased();

    void SetCancelling(bool cancelling) { m_cancelling = cancelling; }
    bool IsCancelling() const { return m_cancelling; }

private:
    void ReleaseLoop();

    std::deque<Frame> m_frames;  // index 0 is the newest
    bool m_cancelling = false;

    // Dropped histories on their way to the freeing thread, guarded by the lock.
    std::mutex m_releaseLock;
    std::condition_variable m_releaseWake;
    std::condition_variable m_released;
    std::vector<std::deque<Frame>> m_dropped;
    bool m_releasing = false;  // the freeing thread holds a batch
    bool m_running = true;
    std::thread m_releaser;
};
