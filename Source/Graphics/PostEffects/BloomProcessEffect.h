// The whole-scene bloom: the bright parts of the composited world (pair buffer 0) are blurred at
// full, half and quarter size and added back onto the scene in pair buffer 1, which the renderer
// then shows instead of the plain composite. Its intensity is not used.
#pragma once

#include <array>

#include "Graphics/PostEffects/PostProcessEffect.h"

class Framebuffer;

class BloomProcessEffect : public PostProcessEffect
{
public:
    // The bright-pass, blur and combine programs.
    BloomProcessEffect(Shader* brightPass, Shader* blur, Shader* combine);
    void Apply(FramebufferSet& buffers, int& current) override;
    int PassCount() const override { return 4; }

private:
    // One blur chain: a horizontal pass from the bright pass into `first`, then two rounds of
    // vertical into `second` and horizontal back into `first`.
    void BlurInto(FramebufferSet& buffers, int source, Framebuffer& first, Framebuffer& second,
                  float uvScale);

    std::array<Shader*, 3> m_shaders;
};
