/*
 * Passes one capture at a time between two threads. Hand fills it and raises m_inHand, Loop builds
 * and pushes the frame and lowers the flag, and Wait blocks until it is down and collects any
 * exception. The lock covers the flags and results only; the capture and the history are used
 * outside it, by whichever side m_inHand gives them to.
 */
#include "Gameplay/TimeControl/FrameRecorder.h"

#include <chrono>
#include <utility>

#include "Engine/Objects/GameObjectManager.h"
#include "Engine/States/GameStateBaseData.h"
#include "Gameplay/TimeControl/FrameDeque.h"

namespace
{
std::int64_t NanosecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

// The thread starts running Loop at once, so m_thread must stay the last member: the lock,
// conditions and flags are then constructed before it.
FrameRecorder::FrameRecorder(FrameDeque& history) : m_history(history), m_thread(&FrameRecorder::Loop, this) {}

FrameRecorder::~FrameRecorder()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_running = false;
    }
    // The lock is released by now, because Loop must take it again to wake and return; joining
    // while holding it would deadlock.
    m_handedOver.notify_one();
    m_thread.join();
}

void FrameRecorder::Take(const std::vector<GameObject*>& objects) { Hand(&objects, nullptr, Clock::now()); }

void FrameRecorder::Take(const GameStateBaseData& state) { Hand(nullptr, &state, Clock::now()); }

void FrameRecorder::Hand(const std::vector<GameObject*>* objects, const GameStateBaseData* state, Clock::time_point start)
{
    if (m_taken)
    {
        // A second Take without a Wait: the capture is the recorder's until the frame in hand is
        // built.
        std::unique_lock<std::mutex> lock(m_lock);
        m_built.wait(lock, [this] { return !m_inHand; });
    }
    // Set before the capture can fail, so that the next Wait does not return early and miss the
    // failure.
    m_taken = true;
    std::exception_ptr failure;
    try
    {
        const Frame* const previous = m_history.GetSize() > 0 ? &m_history.GetFrame(0) : nullptr;
        if (objects != nullptr)
            Frame::Capture(*objects, previous, m_capture);
        else
            Frame::Capture(state->GetObjectManager().GetFiledObjects(), previous, m_capture);
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // After a failure m_inHand stays false, so Wait returns without blocking.
        if (failure)
            m_failure = failure;
        else
            m_inHand = true;
    }
    if (!failure)
        m_handedOver.notify_one();
    if (m_timings != nullptr)
        m_timings->capture.push_back(NanosecondsSince(start));
}

std::exception_ptr FrameRecorder::Wait()
{
    if (!m_taken)
        return nullptr;
    m_taken = false;
    const Clock::time_point start = Clock::now();
    std::exception_ptr failure;
    std::int64_t build = 0;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_built.wait(lock, [this] { return !m_inHand; });
        // Swapping with a null pointer also empties m_failure, so a failure is reported once.
        std::swap(failure, m_failure);
        build = m_buildNanoseconds;
    }
    if (m_timings != nullptr)
    {
        m_timings->wait.push_back(NanosecondsSince(start));
        // A failed capture leaves the build time of an earlier frame here, so build can hold fewer
        // entries than wait.
        if (!failure)
            m_timings->build.push_back(build);
    }
    return failure;
}

void FrameRecorder::Loop()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;)
    {
        // A frame in hand is finished before the thread ends.
        m_handedOver.wait(lock, [this] { return m_inHand || !m_running; });
        if (!m_inHand)
            return;
        lock.unlock();

        // An exception must not leave this thread (it would end the process): it is kept for
        // the main thread's Wait.
        const Clock::time_point start = Clock::now();
        std::exception_ptr failure;
        try
        {
            m_history.PushFront(Frame::Build(m_capture));
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        const std::int64_t build = NanosecondsSince(start);

        lock.lock();
        // Stored under the same lock that lowers m_inHand, so Wait reads this frame's result.
        m_failure = failure;
        m_buildNanoseconds = build;
        m_inHand = false;
        m_built.notify_one();
    }
}
