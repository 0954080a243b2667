#pragma once

#include "Graphics/PostEffects/PostProcessEffect.h"

// Swirls the layer round the graphics system's vortex centre, within its radius; the intensity
// is the swirl amount. Pixels outside the radius are left as they are.
class VortexProcessEffect : public PostProcessEffect
{
public:
    explicit VortexProcessEffect(Shader* shader) : PostProcessEffect(shader) {}
    void Apply(FramebufferSet& buffers, int& current) override { RunSinglePass(buffers, current); }
    int PassCount() const override { return 1; }

protected:
    void SetUniforms(const Shader& shader) override;
};
