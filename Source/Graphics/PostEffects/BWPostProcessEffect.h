#pragma once

#include "Graphics/PostEffects/PostProcessEffect.h"

// Fades the layer to grey by its intensity (1 = fully black and white).
class BWPostProcessEffect : public PostProcessEffect
{
public:
    explicit BWPostProcessEffect(Shader* shader) : PostProcessEffect(shader) {}
    void Apply(FramebufferSet& buffers, int& current) override { RunSinglePass(buffers, current); }
    int PassCount() const override { return 1; }

protected:
    void SetUniforms(const Shader& shader) override;
};
