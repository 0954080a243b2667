/*
 * Builds a render target by creating its textures and depth-stencil storage, attaching them to a
 * framebuffer object and checking the result. The storage and the object that ties it together
 * have separate lifetimes: RebuildFramebufferObject replaces just the latter and reattaches the
 * existing storage. Both paths end with the default framebuffer bound, so a caller has to call
 * Bind before drawing into the target.
 */
#include "Graphics/Gpu/Framebuffer.h"

#include <GL/glew.h>

#include "Graphics/Gpu/GlContext.h"

#include <iostream>

// The attachment count is forced into 1 to 2, so 0 gives one texture and 5 gives two; m_textures
// and the buffers array have room for no more.
Framebuffer::Framebuffer(uint32_t width, uint32_t height, int colourAttachments)
    : m_attachments(colourAttachments < 1 ? 1 : (colourAttachments > 2 ? 2 : colourAttachments)),
      m_width(width),
      m_height(height)
{
    glGenFramebuffers(1, &m_id);
    glBindFramebuffer(GL_FRAMEBUFFER, m_id);
    const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    for (int i = 0; i < m_attachments; ++i)
    {
        glGenTextures(1, &m_textures[i]);
        glBindTexture(GL_TEXTURE_2D, m_textures[i]);
        // A null pointer reserves storage without filling it, so the contents are undefined until
        // something is cleared or drawn.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps. None are made here, so without this the
        // texture would be incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Blur taps past the edge repeat the edge instead of wrapping to the other side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, buffers[i], GL_TEXTURE_2D, m_textures[i], 0);
    }
    // A new framebuffer object draws to colour attachment 0 alone; this also sends fragment output
    // 1 to the second texture when there is one.
    glDrawBuffers(m_attachments, buffers);
    glGenRenderbuffers(1, &m_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    // An incomplete target is reported but still kept, so construction does not fail.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::cout << "ERROR::FRAMEBUFFER:: Framebuffer is not complete!" << std::endl;
    BindDefaultFramebuffer();
}

// Without a current context the names are just dropped, as no GL call may be made then.
Framebuffer::~Framebuffer()
{
    if (!HasCurrentGLContext())
        return;
    glDeleteRenderbuffers(1, &m_depthStencil);
    glDeleteTextures(m_attachments, m_textures.data());
    glDeleteFramebuffers(1, &m_id);
}

void Framebuffer::RebuildFramebufferObject()
{
    // Overwrites the old name without deleting it.
    glGenFramebuffers(1, &m_id);
    glBindFramebuffer(GL_FRAMEBUFFER, m_id);
    const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    for (int i = 0; i < m_attachments; ++i)
        glFramebufferTexture2D(GL_FRAMEBUFFER, buffers[i], GL_TEXTURE_2D, m_textures[i], 0);
    // The draw buffer list belongs to the framebuffer object, not to the textures, so it has to be
    // set again on the new one.
    glDrawBuffers(m_attachments, buffers);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::cout << "ERROR::FRAMEBUFFER:: Framebuffer is not complete!" << std::endl;
    BindDefaultFramebuffer();
}

void Framebuffer::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_id);
}

void Framebuffer::BindDefaultFramebuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
