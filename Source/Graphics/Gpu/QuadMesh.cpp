/*
 * Computes four corners on the CPU, copies them with the indices into GPU buffers and records the
 * layout in a vertex array. Upload has to run once before anything is bound or drawn;
 * RebuildVertexArray is its last step and can also run alone later. Draw relies on the vertex
 * array and shader program that are current at that moment.
 */
#include "Graphics/Gpu/QuadMesh.h"

#include <GL/glew.h>

#include "Graphics/Gpu/GlContext.h"

#include <cstddef>

// The side also goes into w and the texture coordinates: side 1 gives corners at 0.5 either way, w
// 1 and uv up to 1, while side 2 gives 1, 2 and 2.
QuadMesh::QuadMesh(unsigned side)
{
    const float n = static_cast<float>(side);
    const float h = n * 0.5f;
    m_vertices = {
        -h, h,  n, 0.0f, 0.0f,  // top left
        -h, -h, n, 0.0f, n,     // bottom left
        h,  -h, n, n,    n,     // bottom right
        h,  h,  n, n,    0.0f,  // top right
    };
}

QuadMesh::~QuadMesh()
{
    if (m_vertexArray == 0 || !HasCurrentGLContext())
        return;
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteVertexArrays(1, &m_vertexArray);
}

void QuadMesh::Upload()
{
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(m_vertices), m_vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(m_indices), m_indices.data(), GL_STATIC_DRAW);
    RebuildVertexArray();
}

void QuadMesh::RebuildVertexArray()
{
    // Before Upload there are no buffers to describe.
    if (m_vertexBuffer == 0)
        return;
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // The index buffer binding is stored in the bound vertex array, so this must come after
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(0);
    // Each vertex takes 20 bytes, and uv starts after the three position floats, at byte 12. The
    // call also records the buffer bound to GL_ARRAY_BUFFER.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
}

void QuadMesh::BindVertexArray() const
{
    glBindVertexArray(m_vertexArray);
}

void QuadMesh::BindVertexBuffer() const
{
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
}

void QuadMesh::BindIndexBuffer() const
{
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
}

// The vertex array goes first because the index binding is written into whichever one is bound.
void QuadMesh::Bind() const
{
    BindVertexArray();
    BindVertexBuffer();
    BindIndexBuffer();
}

void QuadMesh::Draw() const
{
    // The null pointer means offset 0 in the bound index buffer, not a missing array.
    glDrawElements(GL_TRIANGLES, kIndexCount, GL_UNSIGNED_INT, nullptr);
}
