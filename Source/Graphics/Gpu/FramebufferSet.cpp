/*
 * Allocates the renderer's off-screen buffers from the engine's window size and replaces them
 * together when that size changes. Build and Resize both go through Create, which drops the old
 * buffers before making new ones, so references from GetChain or GetPair do not survive either
 * call. Creating buffers needs a current GL context.
 */
#include "Graphics/Gpu/FramebufferSet.h"

#include <algorithm>
#include <iostream>

#include "Engine/Engine.h"

// Shifting right by the pair number halves that many times: 800 by 600 gives 50 by 37 for pair 4.
std::pair<uint32_t, uint32_t> FramebufferSet::PairSize(uint32_t width, uint32_t height, int pair)
{
    // A buffer of a tiny window never shrinks to nothing, which would leave it incomplete.
    return {std::max(1u, width >> pair), std::max(1u, height >> pair)};
}

void FramebufferSet::Build(int count)
{
    const auto [width, height] = GetEngine()->GetWindowSize();
    Create(count + 1, width, height);
}

void FramebufferSet::Resize()
{
    const auto [width, height] = GetEngine()->GetWindowSize();
    if (width == 0 || height == 0)
    {
        std::cout << "Window Size is 0,0, game should not be updating, if you see this, the game is updating"
                  << std::endl;
        return;
    }
    // The current length already includes the extra buffer that Build adds, so nothing is added
    // here. It is passed by value, and so outlives the clearing of the chain in Create.
    Create(GetChainLength(), width, height);
}

void FramebufferSet::RebuildFramebufferObjects()
{
    for (auto& buffer : m_chain)
        buffer->RebuildFramebufferObject();
    for (auto& buffer : m_pairs)
        buffer->RebuildFramebufferObject();
}

void FramebufferSet::Create(int chainLength, uint32_t width, uint32_t height)
{
    // Resetting the owners deletes the old buffers, which frees their GPU objects.
    m_chain.clear();
    m_pairs.clear();
    for (int i = 0; i < chainLength; ++i)
        m_chain.push_back(std::make_unique<Framebuffer>(width, height));
    for (int k = 0; k < kPairCount; ++k)
    {
        const auto [w, h] = PairSize(width, height, k);
        m_pairs.push_back(std::make_unique<Framebuffer>(w, h));
        m_pairs.push_back(std::make_unique<Framebuffer>(w, h));
    }
}
