#include "Graphics/PostEffects/BloomProcessEffect.h"

#include <GL/glew.h>
#include <glm/vec4.hpp>

#include <string>

#include "Graphics/Gpu/FramebufferSet.h"
#include "Graphics/Gpu/Shader.h"

namespace
{
// The glows side by side in each of two full-size chain buffers, left to right: fine (half
// size), medium (a quarter) and wide (an eighth of the window), all at the bottom edge.
constexpr int kFine = 0;
constexpr int kMedium = 1;
constexpr int kWide = 2;
constexpr int kGlowCount = 3;
// The bright pass has the first buffer of the half-size pair to itself.
constexpr int kBrightPair = 2;

using Region = BloomProcessEffect::Region;

void SetViewport(const Region& region)
{
    glViewport(region.x, region.y, region.width, region.height);
}

// Origin and size in the texture coordinates of the buffer.
glm::vec4 InTexture(const Region& region, const Framebuffer& buffer)
{
    const float w = static_cast<float>(buffer.GetWidth());
    const float h = static_cast<float>(buffer.GetHeight());
    return {region.x / w, region.y / h, region.width / w, region.height / h};
}

std::array<Region, kGlowCount> GlowRegions(uint32_t windowWidth, uint32_t windowHeight)
{
    std::array<Region, kGlowCount> regions;
    int x = 0;
    for (int i = 0; i < kGlowCount; ++i)
    {
        const auto [w, h] = FramebufferSet::PairSize(windowWidth, windowHeight, i + 1);
        regions[i] = {x, 0, static_cast<int>(w), static_cast<int>(h)};
        x += static_cast<int>(w);
    }
    return regions;
}

// The outer texel centres of the region (low x, y, high x, y) in the buffer's texture coordinates.
glm::vec4 TexelCentreBounds(const Region& region, const Framebuffer& buffer)
{
    const float w = static_cast<float>(buffer.GetWidth());
    const float h = static_cast<float>(buffer.GetHeight());
    return {(region.x + 0.5f) / w, (region.y + 0.5f) / h, (region.x + region.width - 0.5f) / w,
            (region.y + region.height - 0.5f) / h};
}

void Sample(const Framebuffer& source)
{
    glBindTexture(GL_TEXTURE_2D, source.GetTexture());
}
}  // namespace

BloomProcessEffect::BloomProcessEffect(Shader* brightPass, Shader* blur, Shader* glowSum, Shader* combine,
                                       Shader* foldedBlur)
    : m_shaders{brightPass, blur, glowSum, combine, foldedBlur}, m_single(BlurKernel::Single()), m_folded(BlurKernel::Folded())
{
}

void BloomProcessEffect::BlurPass(const Framebuffer& source, const Region& from, const Region& to, bool horizontal,
                                  const BlurKernel& kernel) const
{
    const Shader& blur = *m_shaders[kernel.count == BlurKernel::kTaps ? 1 : 4];
    blur.Use();
    SetViewport(to);
    blur.SetBool("horizontal", horizontal);
    blur.SetVec4("sourceRegion", InTexture(from, source));
    blur.SetFloats("tapOffsets", kernel.offsets.data(), kernel.count);
    blur.SetFloats("tapWeights", kernel.weights.data(), kernel.count);
    DrawQuad();
}

// Design note. Each glow is two rounds of horizontal and two of vertical blur. The fine glow has
// the bright pass's size, so its horizontal rounds fold into one pass that reads the bright pass
// at texel centres, and so do its vertical rounds. The smaller glows read the bright pass between
// its texels in their first horizontal round and their own buffer in the second; their vertical
// rounds fold. Three passes thus cover all glows, each drawing every glow region it can in one
// target: passes reading what the pass before wrote are what a software rasteriser waits on.
void BloomProcessEffect::Apply(FramebufferSet& buffers, int& current)
{
    const Framebuffer& scene = buffers.GetPair(0);
    Framebuffer& brightBuffer = buffers.GetPair(kBrightPair);
    Framebuffer& first = buffers.GetChain(current + 1);
    Framebuffer& second = buffers.GetChain(current + 2);
    const auto regions = GlowRegions(scene.GetWidth(), scene.GetHeight());
    const Region bright{0, 0, static_cast<int>(brightBuffer.GetWidth()), static_cast<int>(brightBuffer.GetHeight())};
    // Every pass replaces what it covers and reads only what an earlier pass wrote: no clears.
    glBlendFunc(GL_ONE, GL_ZERO);
    glActiveTexture(GL_TEXTURE0);

    brightBuffer.Bind();
    SetViewport(bright);
    const Shader& brightPass = *m_shaders[0];
    brightPass.Use();
    brightPass.SetInt("image", 0);
    Sample(scene);
    DrawQuad();

    for (const int program : {1, 4})
    {
        m_shaders[program]->Use();
        m_shaders[program]->SetInt("image", 0);
    }
    first.Bind();
    Sample(brightBuffer);
    BlurPass(brightBuffer, bright, regions[kFine], true, m_folded);
    BlurPass(brightBuffer, bright, regions[kMedium], true, m_single);
    BlurPass(brightBuffer, bright, regions[kWide], true, m_single);

    second.Bind();
    Sample(first);
    BlurPass(first, regions[kFine], regions[kFine], false, m_folded);
    BlurPass(first, regions[kMedium], regions[kMedium], true, m_single);
    BlurPass(first, regions[kWide], regions[kWide], true, m_single);

    first.Bind();
    Sample(second);
    BlurPass(second, regions[kMedium], regions[kMedium], false, m_folded);
    BlurPass(second, regions[kWide], regions[kWide], false, m_folded);

    // The fine glow ended in the second buffer, the others in the first. Their sum goes to the
    // bright pass's buffer, which nothing reads any more.
    brightBuffer.Bind();
    SetViewport(bright);
    const Shader& sum = *m_shaders[2];
    sum.Use();
    sum.SetInt("fineGlow", 1);
    sum.SetInt("mediumGlow", 2);
    sum.SetInt("wideGlow", 2);
    const char* const names[kGlowCount] = {"fine", "medium", "wide"};
    for (int i = 0; i < kGlowCount; ++i)
    {
        const Framebuffer& buffer = i == kFine ? second : first;
        sum.SetVec4(std::string(names[i]) + "Region", InTexture(regions[i], buffer));
        sum.SetVec4(std::string(names[i]) + "Bounds", TexelCentreBounds(regions[i], buffer));
    }
    glActiveTexture(GL_TEXTURE2);
    Sample(first);
    glActiveTexture(GL_TEXTURE1);
    Sample(second);
    DrawQuad();

    Framebuffer::BindDefaultFramebuffer();
    glViewport(0, 0, static_cast<GLsizei>(scene.GetWidth()), static_cast<GLsizei>(scene.GetHeight()));
    const Shader& combine = *m_shaders[3];
    combine.Use();
    combine.SetInt("scene", 0);
    combine.SetInt("glow", 1);
    glActiveTexture(GL_TEXTURE1);
    Sample(brightBuffer);
    glActiveTexture(GL_TEXTURE0);
    Sample(scene);
    DrawQuad();
    current += PassCount();
}
