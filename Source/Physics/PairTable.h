// A table from a pair of sequence numbers to an object held elsewhere: the physics world's
// arbiters by the two bodies' sequences.
//
// Open addressing with linear probing and the keys in the slots themselves, so that a lookup
// reads one or two cache lines of one small array instead of following a chain of nodes. The
// table holds pointers only; what they point at is the caller's to keep and free. It is never
// more than half full, and an erased key's run is closed up (later keys of the run move back),
// so that a lookup stops at the first free slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class T>
class PairTable
{
public:
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    // The object of the key, null when the key is not held.
    T* Find(const Key& key) const
    {
        if (m_slots.empty())
            return nullptr;
        for (std::size_t i = Home(key);; i = Next(i))
        {
            const Slot& slot = m_slots[i];
            if (slot.value == nullptr)
                return nullptr;
            if (slot.key == key)
                return slot.value;
        }
    }

    // The key's value field, null when the key is new: the caller stores the object there. Valid
    // until the next Insert or Erase.
    T*& Insert(const Key& key)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        for (std::size_t i = Home(key);; i = Next(i))
        {
            Slot& slot = m_slots[i];
            if (slot.value == nullptr)
            {
                slot.key = key;
                ++m_count;
                return slot.value;
            }
            if (slot.key == key)
                return slot.value;
        }
    }

    void Erase(const Key& key)
    {
        if (m_slots.empty())
            return;
        std::size_t hole = Home(key);
        for (;; hole = Next(hole))
        {
            if (m_slots[hole].value == nullptr)
                return;
            if (m_slots[hole].key == key)
                break;
        }
        // A later slot of the run moves into the hole unless its home lies cyclically after the
        // hole and no later than the slot itself (then a lookup still reaches it).
        for (std::size_t next = Next(hole); m_slots[next].value != nullptr; next = Next(next))
        {
            const std::size_t home = Home(m_slots[next].key);
            const bool reachable = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (reachable)
                continue;
            m_slots[hole] = m_slots[next];
            hole = next;
        }
        m_slots[hole].value = nullptr;
        --m_count;
    }

    void Clear()
    {
        for (Slot& slot : m_slots) slot.value = nullptr;
        m_count = 0;
    }

    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const Slot& slot : m_slots)
        {
            if (slot.value != nullptr)
                visit(*slot.value);
        }
    }

    // Asks for the cache line where a lookup of the key starts. Always inlined: a function whose
    // only effect is a prefetch counts as having none, and its calls would be dropped.
    __attribute__((always_inline)) void PrefetchHome(const Key& key) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[Home(key)]);
    }

private:
    struct Slot
    {
        Key key;
        T* value;  // null: free
    };

    std::size_t Home(const Key& key) const
    {
        const std::uint64_t mixed = (key.first * 0x9E3779B97F4A7C15ull) ^ (key.second * 0xC2B2AE3D27D4EB4Full);
        return static_cast<std::size_t>(((mixed ^ (mixed >> 29)) * 0xBF58476D1CE4E5B9ull) >> m_shift);
    }
    std::size_t Next(std::size_t i) const { return (i + 1) & (m_slots.size() - 1); }

    void Grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        const std::size_t size = old.empty() ? kFirstSize : old.size() * 2;
        m_slots.assign(size, Slot{Key(0, 0), nullptr});
        m_shift = 64;
        for (std::size_t s = size; s > 1; s >>= 1) --m_shift;
        m_count = 0;
        for (const Slot& slot : old)
        {
            if (slot.value == nullptr)
                continue;
            std::size_t i = Home(slot.key);
            while (m_slots[i].value != nullptr) i = Next(i);
            m_slots[i] = slot;
            ++m_count;
        }
    }

    static constexpr std::size_t kFirstSize = 64;
    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    int m_shift = 64;
};
