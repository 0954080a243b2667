#pragma once

#include "Graphics/PostEffects/ToneEffect.h"

// Fades the layer to grey by its intensity (1 = fully black and white).
class BWPostProcessEffect : public ToneEffect
{
public:
    explicit BWPostProcessEffect(Shader* shader) : ToneEffect(shader) {}
};
