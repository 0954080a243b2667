#include "Graphics/PostEffects/BloomProcessEffect.h"

#include <GL/glew.h>

#include "Graphics/Gpu/FramebufferSet.h"
#include "Graphics/Gpu/Shader.h"

namespace
{
// Rounds of vertical + horizontal blur after the first horizontal pass of each size.
constexpr int kBlurRounds = 2;

void Clear(Framebuffer& buffer)
{
    buffer.Bind();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Sample(const Framebuffer& source)
{
    glBindTexture(GL_TEXTURE_2D, source.GetTexture());
}
}  // namespace

BloomProcessEffect::BloomProcessEffect(Shader* brightPass, Shader* blur, Shader* combine)
    : m_shaders{brightPass, blur, combine}
{
}

void BloomProcessEffect::BlurInto(FramebufferSet& buffers, int source, Framebuffer& first, Framebuffer& second,
                                  float uvScale)
{
    const Shader& blur = *m_shaders[1];
    blur.SetFloat("UVsMultiplier", uvScale);
    first.Bind();
    blur.SetBool("horizontal", true);
    Sample(buffers.GetChain(source));
    DrawQuad();
    for (int i = 0; i < kBlurRounds; ++i)
    {
        second.Bind();
        blur.SetBool("horizontal", false);
        Sample(first);
        DrawQuad();
        first.Bind();
        blur.SetBool("horizontal", true);
        Sample(second);
        DrawQuad();
    }
}

void BloomProcessEffect::Apply(FramebufferSet& buffers, int& current)
{
    const int c = current;
    for (int i = 1; i < 2 * FramebufferSet::kPairCount; ++i)
        Clear(buffers.GetPair(i));

    // Bright pass of the composited scene.
    buffers.GetChain(c + 1).Bind();
    m_shaders[0]->Use();
    m_shaders[0]->SetInt("image", 0);
    Sample(buffers.GetPair(0));
    DrawQuad();

    // Blur passes replace their targets outright.
    glBlendFunc(GL_ONE, GL_ZERO);
    const Shader& blur = *m_shaders[1];
    blur.Use();
    blur.SetInt("image", 0);
    // The full-size chain ping-pongs between chain c + 2 and c + 3.
    BlurInto(buffers, c + 1, buffers.GetChain(c + 2), buffers.GetChain(c + 3), 1.0f);
    BlurInto(buffers, c + 1, buffers.GetPair(2), buffers.GetPair(3), 2.0f);
    BlurInto(buffers, c + 1, buffers.GetPair(4), buffers.GetPair(5), 4.0f);
    blur.SetFloat("UVsMultiplier", 1.0f);

    // Add the scene and the three blurs together.
    glBlendFunc(GL_ONE, GL_ONE);
    m_shaders[2]->Use();
    buffers.GetPair(1).Bind();
    for (Framebuffer* layer : {&buffers.GetPair(0), &buffers.GetChain(c + 3), &buffers.GetPair(3), &buffers.GetPair(5)})
    {
        Sample(*layer);
        DrawQuad();
    }
    Clear(buffers.GetPair(0));
    current += PassCount();
}
