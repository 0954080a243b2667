// An off-screen render target: a framebuffer with RGBA colour textures and a depth-stencil
// renderbuffer. It owns its GPU objects and frees them when destroyed.
#pragma once

#include <array>
#include <cstdint>

class Framebuffer
{
public:
    // Needs a current GL context. colourAttachments is 1 or 2.
    Framebuffer(uint32_t width, uint32_t height, int colourAttachments = 1);
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
    ~Framebuffer();

    // In a new context that shares objects with the old one: a new framebuffer object with the
    // same colour textures and depth-stencil buffer attached (textures and renderbuffers are
    // shared, framebuffer objects are not). The old name goes with the old context.
    void RebuildFramebufferObject();

    // As the draw and the read target.
    void Bind() const;
    uint32_t GetTexture(int i = 0) const { return m_textures.at(i); }
    uint32_t GetId() const { return m_id; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }

    // The window's own framebuffer.
    static void BindDefaultFramebuffer();

private:
    uint32_t m_id = 0;
    std::array<uint32_t, 2> m_textures{0, 0};
    uint32_t m_depthStencil = 0;
    int m_attachments;
    uint32_t m_width;
    uint32_t m_height;
};
