// With all four effects of a layer on, the stack runs them in the order black-and-white,
// vignette, tape rewind, vortex, each pass writing the next chain buffer, so the result is in
// chain buffer 4. The reference runs the same effects one by one in that order; the reversed
// order gives another picture, so the comparison can tell orders apart.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <functional>
#include <memory>
#include <vector>

#include "Engine/Engine.h"
#include "Graphics/Gpu/Framebuffer.h"
#include "Graphics/Gpu/FramebufferSet.h"
#include "Graphics/Gpu/QuadMesh.h"
#include "Graphics/Gpu/ShaderArray.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/GraphicsTestSupport.h"
#include "Graphics/PostEffects/BWPostProcessEffect.h"
#include "Graphics/PostEffects/PostProcessStack.h"
#include "Graphics/PostEffects/VCRRewindPostPocessEffect.h"
#include "Graphics/PostEffects/VignettePostProcessEffect.h"
#include "Graphics/PostEffects/VortexProcessEffect.h"

namespace
{
const float kIntensities[PostProcessStack::kEffectCount] = {0.8f, 0.6f, 2.0f, 4.0f};

// Coloured columns over a light background in chain buffer 0: colour for the black-and-white
// pass, edges for the tape's jitter and the swirl.
void PaintSource(FramebufferSet& buffers)
{
    Framebuffer& source = buffers.GetChain(0);
    source.Bind();
    glViewport(0, 0, static_cast<GLsizei>(source.GetWidth()), static_cast<GLsizei>(source.GetHeight()));
    glClearColor(0.9f, 0.8f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (int x = 0; x < kTestWindowWidth; x += 80)
    {
        glScissor(x, 0, 40, kTestWindowHeight);
        glClearColor(x % 160 == 0 ? 1.0f : 0.0f, 0.1f, x % 160 == 0 ? 0.0f : 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

std::vector<uint8_t> ReadChain(FramebufferSet& buffers, int index)
{
    Framebuffer& buffer = buffers.GetChain(index);
    buffer.Bind();
    std::vector<uint8_t> pixels(static_cast<std::size_t>(buffer.GetWidth()) * buffer.GetHeight() * 4);
    glReadPixels(0, 0, static_cast<GLsizei>(buffer.GetWidth()), static_cast<GLsizei>(buffer.GetHeight()), GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    Framebuffer::BindDefaultFramebuffer();
    return pixels;
}
}  // namespace

TEST(PostProcessStack, AllFourEffectsRunInTheirOrderIntoChainBufferFour)
{
    GLScene scene;
    scene.GetEngine().GetTotalTime() = 0.7f;
    scene.Graphics().SetVortexCenter(300.0f, 200.0f, 500.0f);
    ShaderArray shaders;
    ASSERT_EQ(shaders.LoadShaders(), ShaderArray::kCount);
    FramebufferSet buffers;
    PostProcessStack stack(&buffers, &shaders);
    buffers.Build(stack.FramebufferCount());
    QuadMesh quad;
    quad.Upload();
    quad.Bind();

    for (int effect = 0; effect < PostProcessStack::kEffectCount; ++effect)
    {
        stack.SetEnabled(effect, true);
        stack.SetIntensity(effect, kIntensities[effect]);
    }
    PaintSource(buffers);
    const int result = stack.Apply();
    EXPECT_EQ(result, 4);
    const std::vector<uint8_t> fromStack = ReadChain(buffers, result);

    // The same effects run one by one, in a given order.
    std::vector<std::unique_ptr<PostProcessEffect>> effects;
    effects.push_back(std::make_unique<BWPostProcessEffect>(&shaders.Get(ShaderArray::kBlackAndWhite)));
    effects.push_back(std::make_unique<VignettePostProcessEffect>(&shaders.Get(ShaderArray::kVignette)));
    effects.push_back(std::make_unique<VCRRewindPostPocessEffect>(&shaders.Get(ShaderArray::kPause)));
    effects.push_back(std::make_unique<VortexProcessEffect>(&shaders.Get(ShaderArray::kVortex)));
    auto runInOrder = [&](const std::vector<int>& order) {
        PaintSource(buffers);
        quad.Bind();
        int current = 0;
        for (const int effect : order)
        {
            effects[effect]->SetEnabled(true);
            effects[effect]->SetIntensity(kIntensities[effect]);
            effects[effect]->Apply(buffers, current);
            Framebuffer::BindDefaultFramebuffer();
        }
        EXPECT_EQ(current, 4);
        return ReadChain(buffers, current);
    };
    const std::vector<uint8_t> expected = runInOrder({0, 1, 2, 3});
    EXPECT_TRUE(fromStack == expected) << "the stack's order is not black-and-white, vignette, tape rewind, vortex";
    EXPECT_FALSE(runInOrder({3, 2, 1, 0}) == expected) << "the orders give the same picture: the check is blind";
    EXPECT_FALSE(runInOrder({0, 1, 3, 2}) == expected) << "swapping the last two must show";
}
