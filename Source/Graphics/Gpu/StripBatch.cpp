/*
 * Holds the vertices of one frame's strips: Setup makes the buffer once, Upload refills it, then
 * Bind and the Draw calls read ranges of it. Setup needs a current GL context.
 */
#include "Graphics/Gpu/StripBatch.h"

#include <GL/glew.h>

#include "Graphics/Gpu/GlContext.h"

StripBatch::~StripBatch()
{
    // A zero name means Setup never ran; without a current context the GL delete calls cannot be
    // made.
    if (m_vertexArray == 0 || !HasCurrentGLContext())
        return;
    glDeleteBuffers(1, &m_buffer);
    glDeleteVertexArrays(1, &m_vertexArray);
}

void StripBatch::Setup()
{
    glGenBuffers(1, &m_buffer);
    RebuildVertexArray();
}

void StripBatch::RebuildVertexArray()
{
    if (m_buffer == 0)
        return;
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // This call records the buffer bound at this moment, so the bind above must come first. One
    // vertex is two floats.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
}

void StripBatch::Upload(const std::vector<float>& coordinates)
{
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // A new store each frame: the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(coordinates.size() * sizeof(float)),
                 coordinates.empty() ? nullptr : coordinates.data(), GL_STREAM_DRAW);
}

void StripBatch::Bind() const
{
    glBindVertexArray(m_vertexArray);
}

void StripBatch::Draw(int first, int count)
{
    if (count > 0)
        glDrawArrays(GL_TRIANGLES, first, count);
}
