// Takes the frame history's snapshots with a thread of its own.
//
// A snapshot comes in two halves. The main thread reads the live objects itself (Frame::Capture:
// packing the moving state, comparing the rest with the newest frame, cloning what changed),
// because it owns them and has just touched them in the frame's logic; then it hands the capture
// over and goes on. The recorder thread builds the frame from the capture (Frame::Build: the
// shared runs, the frame's block of packed bytes) and pushes it into the history, dropping the
// oldest frame; neither reads a live object. So the graphics update may change recorded state
// (the camera follow, the skeletons) as soon as Take returns, and the main thread never waits
// for the recorder thread to wake: it waits only in Wait, at the end of the frame, if the build
// has not finished by then (it usually has, as it overlaps the graphics and sound updates,
// drawing, the buffer swap and the pacing sleep).
//
// Every history operation of the main thread (rewinding, dropping frames) happens between Wait
// and the next Take, when the recorder thread does not touch the history.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "Gameplay/TimeControl/Frame.h"

class FrameDeque;
class GameObject;
class GameStateBaseData;

class FrameRecorder
{
public:
    // Per snapshot, in nanoseconds, for the benchmark (FrameRecorder::SetTimings).
    struct Timings
    {
        std::vector<std::int64_t> capture;  // main thread: reading the objects and handing them over
        std::vector<std::int64_t> build;    // recorder thread: building the frame and pushing it
        std::vector<std::int64_t> wait;     // main thread: waiting for the build at the end of the frame
    };

    // Starts the recorder thread, which pushes into history.
    explicit FrameRecorder(FrameDeque& history);
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;
    // Finishes the frame in hand, if any, and ends the thread.
    ~FrameRecorder();

    // Main thread, after Wait (or before the first Take): records the objects, in the list's
    // order and without those named "Ghost", sharing with the history's newest frame. Returns
    // once the live objects are read; the frame goes into the history by the next Wait. When
    // reading fails (out of memory while cloning), nothing is handed over and Wait reports it.
    void Take(const std::vector<GameObject*>& objects);
    // The same over a state's filed objects, shut-down ones and still ones alike, in ID order.
    void Take(const GameStateBaseData& state);
    // Main thread: waits until the frame handed over is in the history. Returns what failed
    // while reading or building it, or null; after a failure the history holds no half-made frame.
    std::exception_ptr Wait();

    // Collects the time of every snapshot from now on into timings (null stops it); main thread,
    // while nothing is in hand.
    void SetTimings(Timings* timings) { m_timings = timings; }

private:
    using Clock = std::chrono::steady_clock;
    // Records the objects (or, when objects is null, the state's filed objects) and hands them over.
    void Hand(const std::vector<GameObject*>* objects, const GameStateBaseData* state, Clock::time_point start);
    void Loop();

    FrameDeque& m_history;
    FrameCapture m_capture;  // the main thread's until handed over, then the recorder's until built
    Timings* m_timings = nullptr;
    bool m_taken = false;  // main thread only: a Take is waiting for its Wait

    // Guarded by the lock.
    std::mutex m_lock;
    std::condition_variable m_handedOver;
    std::condition_variable m_built;
    bool m_inHand = false;
    bool m_running = true;
    std::exception_ptr m_failure;
    std::int64_t m_buildNanoseconds = 0;

    std::thread m_thread;
};
