#pragma once

#include "Graphics/PostEffects/PostProcessEffect.h"

// The look of a tape played backwards: rolling bands, line jitter and colour fringes that move
// with the engine's running time; the intensity scales the distortion.
class VCRRewindPostPocessEffect : public PostProcessEffect
{
public:
    explicit VCRRewindPostPocessEffect(Shader* shader) : PostProcessEffect(shader) {}
    void Apply(FramebufferSet& buffers, int& current) override { RunSinglePass(buffers, current); }
    int PassCount() const override { return 1; }

protected:
    void SetUniforms(const Shader& shader) override;
};
