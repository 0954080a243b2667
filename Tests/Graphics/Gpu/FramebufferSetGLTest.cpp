// The renderer's off-screen buffers follow the window: after a resize every buffer is rebuilt at
// the new size (the pairs at their halvings), complete and drawable to its last pixel, and the
// replaced buffers are gone from the GPU.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Graphics/Gpu/FramebufferSet.h"
#include "Graphics/GraphicsTestSupport.h"

namespace
{
// Clears the buffer to a colour and reads its top-right pixel back.
std::vector<uint8_t> ClearAndReadCorner(Framebuffer& buffer)
{
    buffer.Bind();
    glViewport(0, 0, static_cast<GLsizei>(buffer.GetWidth()), static_cast<GLsizei>(buffer.GetHeight()));
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<uint8_t> pixel(4, 0);
    glReadPixels(static_cast<GLint>(buffer.GetWidth()) - 1, static_cast<GLint>(buffer.GetHeight()) - 1, 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixel.data());
    Framebuffer::BindDefaultFramebuffer();
    return pixel;
}
}  // namespace

TEST(FramebufferSet, ResizeRebuildsEveryBufferAtTheNewWindowSizeAndFreesTheOldOnes)
{
    GLScene scene;
    FramebufferSet buffers;
    buffers.Build(4);
    ASSERT_EQ(buffers.GetChainLength(), 5);
    EXPECT_EQ(buffers.GetChain(4).GetWidth(), static_cast<uint32_t>(kTestWindowWidth));
    std::vector<uint32_t> oldFramebuffers;
    for (int i = 0; i < buffers.GetChainLength(); ++i)
    {
        oldFramebuffers.push_back(buffers.GetChain(i).GetId());
    }
    for (int i = 0; i < 2 * FramebufferSet::kPairCount; ++i)
        oldFramebuffers.push_back(buffers.GetPair(i).GetId());

    scene.GetEngine().OnWindowSize(1366, 768);
    buffers.Resize();
    ASSERT_EQ(buffers.GetChainLength(), 5) << "the chain keeps its length";
    for (int i = 0; i < buffers.GetChainLength(); ++i)
    {
        SCOPED_TRACE("chain " + std::to_string(i));
        Framebuffer& chain = buffers.GetChain(i);
        EXPECT_EQ(chain.GetWidth(), 1366u);
        EXPECT_EQ(chain.GetHeight(), 768u);
        chain.Bind();
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(ClearAndReadCorner(chain), (std::vector<uint8_t>{0, 255, 0, 255}));
    }
    for (int i = 0; i < 2 * FramebufferSet::kPairCount; ++i)
    {
        SCOPED_TRACE("pair buffer " + std::to_string(i));
        const auto [width, height] = FramebufferSet::PairSize(1366, 768, i / 2);
        EXPECT_EQ(buffers.GetPair(i).GetWidth(), width);
        EXPECT_EQ(buffers.GetPair(i).GetHeight(), height);
        EXPECT_EQ(ClearAndReadCorner(buffers.GetPair(i)), (std::vector<uint8_t>{0, 255, 0, 255}));
    }
    // The GPU names of the old buffers may be handed out again by the new ones; those not reused
    // must be free.
    std::vector<uint32_t> live;
    for (int i = 0; i < buffers.GetChainLength(); ++i)
        live.push_back(buffers.GetChain(i).GetId());
    for (int i = 0; i < 2 * FramebufferSet::kPairCount; ++i)
        live.push_back(buffers.GetPair(i).GetId());
    for (const uint32_t id : oldFramebuffers)
    {
        if (std::find(live.begin(), live.end(), id) == live.end())
        {
            EXPECT_EQ(glIsFramebuffer(id), GL_FALSE) << id;
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
