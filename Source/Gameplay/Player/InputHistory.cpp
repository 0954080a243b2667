/*
 * Queues input words in a deque, adding at the front and taking from the back.
 */
#include "Gameplay/Player/InputHistory.h"

void InputHistory::Push(std::uint32_t word)
{
    m_words.push_front(word);
    if (m_words.size() > kMaxWords)
        m_words.pop_back();
}

bool InputHistory::PopOldest(std::uint32_t& word)
{
    // When empty, word keeps the caller's value.
    if (m_words.empty())
        return false;
    word = m_words.back();
    m_words.pop_back();
    return true;
}
