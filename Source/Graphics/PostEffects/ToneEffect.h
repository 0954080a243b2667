#pragma once

#include "Graphics/PostEffects/PostProcessEffect.h"

// An effect that re-tones the layer pixel by pixel in one pass, steered by its intensity alone:
// its program reads the layer from "screenTexture" and the strength from "intensity".
class ToneEffect : public PostProcessEffect
{
public:
    explicit ToneEffect(Shader* shader) : PostProcessEffect(shader) {}
    void Apply(FramebufferSet& buffers, int& current) override { RunSinglePass(buffers, current); }
    int PassCount() const override { return 1; }

protected:
    void SetUniforms(const Shader& shader) override;
};
