/*
 * Holds a set of switchable effects and a bloom, and runs them over framebuffers it does not own.
 * Apply passes one index through the enabled effects, so each reads the buffer the one before it
 * wrote, and returns where the result ended up. ApplyBloom is a separate step that starts from
 * such an index. The per-effect setters and getters go through Effect, which turns a bad index
 * into null.
 */
#include "Graphics/PostEffects/PostProcessStack.h"

#include <algorithm>

#include "Graphics/PostEffects/BWPostProcessEffect.h"
#include "Graphics/PostEffects/BloomProcessEffect.h"
#include "Graphics/Gpu/ShaderArray.h"
#include "Graphics/PostEffects/VCRRewindPostPocessEffect.h"
#include "Graphics/PostEffects/VignettePostProcessEffect.h"
#include "Graphics/PostEffects/VortexProcessEffect.h"

PostProcessStack::PostProcessStack(FramebufferSet* buffers, ShaderArray* shaders)
    : m_buffers(buffers)
{
    // The order of these pushes fixes both the index callers use and the running order. Their
    // number has to match kEffectCount, which is the bound Effect checks before indexing.
    m_effects.push_back(std::make_unique<BWPostProcessEffect>(&shaders->Get(ShaderArray::kBlackAndWhite)));
    m_effects.push_back(std::make_unique<VignettePostProcessEffect>(&shaders->Get(ShaderArray::kVignette)));
    m_effects.push_back(std::make_unique<VCRRewindPostPocessEffect>(&shaders->Get(ShaderArray::kPause)));
    m_effects.push_back(std::make_unique<VortexProcessEffect>(&shaders->Get(ShaderArray::kVortex)));
    m_bloom = std::make_unique<BloomProcessEffect>(&shaders->Get(ShaderArray::kScreen),
                                                   &shaders->Get(ShaderArray::kBlur),
                                                   &shaders->Get(ShaderArray::kGlowSum),
                                                   &shaders->Get(ShaderArray::kBloom),
                                                   &shaders->Get(ShaderArray::kFoldedBlur));
}

PostProcessStack::~PostProcessStack() = default;

PostProcessEffect* PostProcessStack::Effect(int effect) const
{
    if (effect < 0 || effect >= kEffectCount)
        return nullptr;
    return m_effects[effect].get();
}

int PostProcessStack::Apply()
{
    // A disabled effect leaves current alone, so the next one reads the same buffer. With only
    // effects 0 and 3 on, 0 writes buffer 1, 3 reads it and writes buffer 2, and 2 is returned;
    // with none on, the result is 0.
    int current = 0;
    for (const auto& effect : m_effects)
    {
        if (effect->IsEnabled())
            effect->Apply(*m_buffers, current);
    }
    return current;
}

void PostProcessStack::ApplyBloom(int chain)
{
    if (!m_bloom->IsEnabled())
        return;
    // chain is a by-value copy, so the bloom's advance does not reach the caller. With chain 2 it
    // borrows chain buffers 3 and 4.
    m_bloom->Apply(*m_buffers, chain);
}

void PostProcessStack::SetEnabled(int effect, bool on)
{
    PostProcessEffect* e = Effect(effect);
    if (e != nullptr)
        e->SetEnabled(on);
}

void PostProcessStack::Toggle(int effect)
{
    // A bad index reads as off and is then ignored by SetEnabled.
    SetEnabled(effect, !IsEnabled(effect));
}

bool PostProcessStack::IsEnabled(int effect) const
{
    const PostProcessEffect* e = Effect(effect);
    return e != nullptr && e->IsEnabled();
}

void PostProcessStack::SetIntensity(int effect, float value)
{
    PostProcessEffect* e = Effect(effect);
    // A value sent while the effect is off is dropped, so enable it first.
    if (e != nullptr && e->IsEnabled())
        e->SetIntensity(value);
}

float PostProcessStack::GetIntensity(int effect) const
{
    const PostProcessEffect* e = Effect(effect);
    return e != nullptr ? e->GetIntensity() : 0.0f;
}

void PostProcessStack::ResetAll()
{
    for (const auto& effect : m_effects)
    {
        effect->SetEnabled(false);
        effect->SetIntensity(1.0f);
    }
    // The bloom is not in m_effects and needs its own reset. It ends up off, unlike after
    // construction, until SetBloomEnabled turns it on again.
    m_bloom->SetEnabled(false);
    m_bloom->SetIntensity(1.0f);
}

int PostProcessStack::GetEnabledCount() const
{
    // The bloom is not counted.
    return static_cast<int>(std::count_if(m_effects.begin(), m_effects.end(),
                                          [](const auto& effect) { return effect->IsEnabled(); }));
}

int PostProcessStack::FramebufferCount() const
{
    // Disabled effects count too, so the total of 8 holds whatever is switched on later.
    int count = m_bloom->PassCount();
    for (const auto& effect : m_effects)
        count += effect->PassCount();
    return count;
}

void PostProcessStack::SetBloomEnabled(bool on)
{
    m_bloom->SetEnabled(on);
}

bool PostProcessStack::IsBloomEnabled() const
{
    return m_bloom->IsEnabled();
}
