#pragma once

#include "Graphics/PostEffects/ToneEffect.h"

// Darkens the layer towards its corners; the intensity sets how far in.
class VignettePostProcessEffect : public ToneEffect
{
public:
    explicit VignettePostProcessEffect(Shader* shader) : ToneEffect(shader) {}
};
