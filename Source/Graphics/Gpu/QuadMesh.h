// The square that every sprite, rectangle, particle and full-screen pass is drawn with. Vertices
// are {x, y, w, u, v}: a homogeneous 2D position and a texture coordinate with v = 0 on the top
// edge, which shows an image's first row at the top.
#pragma once

#include <array>
#include <cstdint>

class QuadMesh
{
public:
    static constexpr int kFloatsPerVertex = 5;
    static constexpr int kVertexCount = 4;
    static constexpr int kIndexCount = 6;

    explicit QuadMesh(unsigned side = 1);
    QuadMesh(const QuadMesh&) = delete;
    QuadMesh& operator=(const QuadMesh&) = delete;
    ~QuadMesh();

    // Creates the GPU objects: attribute 0 = position (3 floats), attribute 1 = uv (2 floats).
    void Upload();
    // In a new context that shares objects with the old one: a new vertex array over the same
    // buffers (vertex arrays are not shared between contexts). The old vertex array goes with the
    // old context; its name must not be deleted here, where it may name another object.
    void RebuildVertexArray();
    void BindVertexArray() const;
    void BindVertexBuffer() const;
    void BindIndexBuffer() const;
    // Binds all three.
    void Bind() const;
    // Draws the two triangles (6 unsigned 32-bit indices).
    void Draw() const;

    const std::array<float, kVertexCount * kFloatsPerVertex>& GetVertices() const { return m_vertices; }

private:
    std::array<float, kVertexCount * kFloatsPerVertex> m_vertices;
    std::array<uint32_t, kIndexCount> m_indices{0, 1, 2, 0, 2, 3};
    uint32_t m_vertexArray = 0;
    uint32_t m_vertexBuffer = 0;
    uint32_t m_indexBuffer = 0;
};
