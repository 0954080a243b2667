// The off-screen buffers of the renderer: the chain at the window size (a layer is drawn into
// chain[0] and each effect pass writes the next one) and five pairs at halving sizes (pair 0's
// first buffer accumulates the composited world layers, its second receives the bloom result;
// pairs 1 and 2 hold the smaller blur steps). Pair buffers are addressed by a flat index: 2k for
// the first buffer of pair k, 2k + 1 for the second.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Graphics/Gpu/Framebuffer.h"

class FramebufferSet
{
public:
    static constexpr int kPairCount = 5;

    FramebufferSet() = default;
    FramebufferSet(const FramebufferSet&) = delete;
    FramebufferSet& operator=(const FramebufferSet&) = delete;

    // count + 1 chain buffers and the pairs, at the engine's window size.
    void Build(int count);
    // The same chain length at the engine's current window size; a zero size keeps the old
    // buffers. The replaced buffers are freed on the GPU too.
    void Resize();
    // Every buffer's framebuffer object again in the current context (see
    // Framebuffer::RebuildFramebufferObject); sizes and contents stay.
    void RebuildFramebufferObjects();
    Framebuffer& GetChain(int i) { return *m_chain.at(i); }
    // Flat index 0 to 9.
    Framebuffer& GetPair(int i) { return *m_pairs.at(i); }
    int GetChainLength() const { return static_cast<int>(m_chain.size()); }

    // Both sizes halved (rounded down) once per pair step; exposed for the size rule's test.
    static std::pair<uint32_t, uint32_t> PairSize(uint32_t width, uint32_t height, int pair);

private:
    void Create(int chainLength, uint32_t width, uint32_t height);

    std::vector<std::unique_ptr<Framebuffer>> m_chain;
    std::vector<std::unique_ptr<Framebuffer>> m_pairs;
};
