/*
 * Collects points in a CPU array and copies a range of them into a GPU buffer of the same size.
 * Setup comes first, then AddPoint calls sharing one counter, then Upload, which leaves the batch
 * bound for drawing.
 */
#include "Graphics/Gpu/PointBatch.h"

#include <GL/glew.h>

#include <algorithm>

#include "Graphics/Gpu/GlContext.h"

static_assert(sizeof(glm::vec3) == 12, "points are packed as three floats");

PointBatch::~PointBatch()
{
    if (m_vertexArray == 0 || !HasCurrentGLContext())
        return;
    glDeleteBuffers(1, &m_buffer);
    glDeleteVertexArrays(1, &m_vertexArray);
}

void PointBatch::Setup()
{
    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_buffer);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(m_points), nullptr, GL_DYNAMIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glEnableVertexAttribArray(0);
    glBindVertexArray(0);
}

void PointBatch::AddPoint(float x, float y, float z, int& count)
{
    if (count >= 0 && count < kCapacity)
        m_points[count] = {x, y, z};
    // Counts even when the point was dropped, so the counter can pass kCapacity; a draw count
    // taken from it needs its own limit.
    ++count;
}

void PointBatch::Upload(int first, int end)
{
    end = std::min(end, kCapacity);
    // Bound before the range check, so an empty range still leaves this batch bound.
    Bind();
    if (end <= first || first < 0)
        return;
    // For first 990 and end 1005, end becomes 1000 and 10 points, 120 bytes, go to byte offset
    // 11880.
    glBufferSubData(GL_ARRAY_BUFFER, first * sizeof(glm::vec3), (end - first) * sizeof(glm::vec3), &m_points[first]);
}

void PointBatch::Bind() const
{
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
}
