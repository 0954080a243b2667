// The player's recorded input words, newest at the front, bounded to the frame history's length
// (1800 words, 30 s of updates at 1/60 s).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

class InputHistory
{
public:
    static constexpr std::size_t kMaxWords = 1800;

    // Adds the newest word; above kMaxWords the oldest is dropped.
    void Push(std::uint32_t word);
    // Removes and returns the oldest word; false when empty.
    bool PopOldest(std::uint32_t& word);
    std::size_t GetSize() const { return m_words.size(); }
    bool IsEmpty() const { return m_words.empty(); }
    // index 0 is the newest.
    std::uint32_t GetWord(std::size_t index) const { return m_words.at(index); }

private:
    std::deque<std::uint32_t> m_words;
};
