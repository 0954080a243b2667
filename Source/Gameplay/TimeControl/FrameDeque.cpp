#include "Gameplay/TimeControl/FrameDeque.h"

#include <stdexcept>
#include <utility>

FrameDeque::FrameDeque() : m_releaser(&FrameDeque::ReleaseLoop, this) {}

FrameDeque::~FrameDeque()
{
    {
        std::lock_guard<std::mutex> lock(m_releaseLock);
        m_running = false;
    }
    m_releaseWake.notify_one();
    m_releaser.join();
}

void FrameDeque::PushFront(Frame&& frame)
{
    if (m_frames.size() >= kMaxFrames)
        m_frames.pop_back();
    m_frames.push_front(std::move(frame));
}

const Frame& FrameDeque::GetFrame(std::size_t index) const { return m_frames.at(index); }

std::vector<ObjectSnapshot> FrameDeque::PopNewest(std::size_t n)
{
    if (n > m_frames.size())
        throw std::out_of_range("FrameDeque::PopNewest: more frames asked for than held");
    std::vector<ObjectSnapshot> playerParts;
    playerParts.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        playerParts.push_back(m_frames.front().TakePlayerPart());
        m_frames.pop_front();
    }
    return playerParts;
}

void FrameDeque::Clear()
{
    if (m_frames.empty())
        return;
    std::deque<Frame> dropped;
    dropped.swap(m_frames);
    {
        std::lock_guard<std::mutex> lock(m_releaseLock);
        m_dropped.push_back(std::move(dropped));
    }
    m_releaseWake.notify_one();
}

void FrameDeque::WaitUntilReleased()
{
    std::unique_lock<std::mutex> lock(m_releaseLock);
    m_released.wait(lock, [this] { return m_dropped.empty() && !m_releasing; });
}

void FrameDeque::ReleaseLoop()
{
    std::unique_lock<std::mutex> lock(m_releaseLock);
    for (;;)
    {
        // What is dropped is freed before the thread ends.
        m_releaseWake.wait(lock, [this] { return !m_dropped.empty() || !m_running; });
        if (m_dropped.empty())
            return;
        std::vector<std::deque<Frame>> batch;
        batch.swap(m_dropped);
        m_releasing = true;
        lock.unlock();
        batch.clear();
        lock.lock();
        m_releasing = false;
        m_released.notify_all();
    }
}
