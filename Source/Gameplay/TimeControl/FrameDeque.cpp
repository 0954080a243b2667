/*
 * Keeps the frames in a deque with the newest at the front, so recording and rewinding both work
 * at that end.
 */
#include "Gameplay/TimeControl/FrameDeque.h"

#include <stdexcept>

void FrameDeque::PushFront(Frame&& frame)
{
    if (m_frames.size() >= kMaxFrames)
        m_frames.pop_back();
    m_frames.push_front(std::move(frame));
}

const Frame& FrameDeque::GetFrame(std::size_t index) const { return m_frames.at(index); }

std::vector<ObjectSnapshot> FrameDeque::PopNewest(std::size_t n)
{
    // Checked before anything is removed, so a refused request leaves the history whole; n = 0
    // gives an empty list.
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

void FrameDeque::Clear() { m_frames.clear(); }
