// The whole-scene bloom: the bright parts of the composited world (pair buffer 0) are blurred into
// three glows of growing width and added onto the scene straight in the window, which then shows
// the bloomed frame instead of the plain composite. Its intensity is not used.
//
// Each glow is blurred one size step below the width it spreads over: the bright pass is box
// filtered to half size, the fine glow is blurred at half size, the medium one at a quarter and
// the wide one at an eighth. A blur that wide has nothing the smaller buffer cannot hold, so the
// picture matches a chain run at full, half and quarter size at a quarter of the work, in six
// passes (bright, three blur passes, glow sum, combine) where the full-size chain took sixteen.
// The three glows are summed at half size, so the window-sized combine reads one glow, not three.
#pragma once

#include <array>

#include "Graphics/PostEffects/BlurKernel.h"
#include "Graphics/PostEffects/PostProcessEffect.h"

class Framebuffer;

class BloomProcessEffect : public PostProcessEffect
{
public:
    // A rectangle of a buffer, in pixels from its bottom-left corner.
    struct Region
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // The bright-pass, blur, glow-sum and combine programs, and the blur of the folded kernel.
    BloomProcessEffect(Shader* brightPass, Shader* blur, Shader* glowSum, Shader* combine, Shader* foldedBlur);
    // Borrows chain buffers current + 1 and current + 2 and the first half-size pair buffer;
    // leaves the window's framebuffer bound, with the bloomed frame drawn into it.
    void Apply(FramebufferSet& buffers, int& current) override;
    int PassCount() const override { return 4; }

private:
    // One draw of the kernel's blur program (made current here, its source bound) from a region
    // of the source into a region of the bound target.
    void BlurPass(const Framebuffer& source, const Region& from, const Region& to, bool horizontal,
                  const BlurKernel& kernel) const;

    std::array<Shader*, 5> m_shaders;
    BlurKernel m_single;
    BlurKernel m_folded;
};
