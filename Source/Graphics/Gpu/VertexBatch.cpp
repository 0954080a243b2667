/*
 * Gathers vertices in m_vertices on the CPU and sends them to a buffer sized once in Setup. The
 * caller starts a count at 0, passes it through AddVertex, then hands it to Upload, which leaves
 * the batch bound for drawing.
 */
#include "Graphics/Gpu/VertexBatch.h"

#include <GL/glew.h>

#include "Graphics/Gpu/GlContext.h"

#include <algorithm>

VertexBatch::~VertexBatch()
{
    if (m_vertexArray == 0 || !HasCurrentGLContext())
        return;
    glDeleteBuffers(1, &m_buffer);
    glDeleteVertexArrays(1, &m_vertexArray);
}

void VertexBatch::Setup()
{
    glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // Refilled with skeleton vertices every frame: a dynamic buffer, which drivers expect for that.
    glBufferData(GL_ARRAY_BUFFER, sizeof(m_vertices), nullptr, GL_DYNAMIC_DRAW);
    RebuildVertexArray();
}

void VertexBatch::RebuildVertexArray()
{
    if (m_buffer == 0)
        return;
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // Position starts at float 0, colour at float 2 and texture coordinate at float 6; the offsets
    // must follow SkeletonVertex's field order.
    const GLsizei stride = sizeof(SkeletonVertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glBindVertexArray(0);
}

void VertexBatch::AddVertex(float x, float y, float u, float v, float r, float g, float b, float a, int& count)
{
    if (count >= 0 && count < kCapacity)
        m_vertices[count] = {x, y, r, g, b, a, u, v};
    // Counts on past the capacity: 1003 calls leave 1003, with the last three vertices dropped.
    ++count;
}

void VertexBatch::Upload(int first, int end)
{
    end = std::min(end, kCapacity);
    // Comes before the early return, so the batch is bound even when nothing is sent.
    Bind();
    if (end <= first)
        return;
    glBufferSubData(GL_ARRAY_BUFFER, first * sizeof(SkeletonVertex), (end - first) * sizeof(SkeletonVertex),
                    &m_vertices[first]);
}

void VertexBatch::Bind() const
{
    glBindVertexArray(m_vertexArray);
    // A vertex array does not record this binding, and glBufferSubData writes through it.
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
}
