#pragma once

#include "Graphics/PostEffects/PostProcessEffect.h"

// Darkens the layer towards its corners; the intensity sets how far in.
class VignettePostProcessEffect : public PostProcessEffect
{
public:
    explicit VignettePostProcessEffect(Shader* shader) : PostProcessEffect(shader) {}
    void Apply(FramebufferSet& buffers, int& current) override { RunSinglePass(buffers, current); }
    int PassCount() const override { return 1; }

protected:
    void SetUniforms(const Shader& shader) override;
};
