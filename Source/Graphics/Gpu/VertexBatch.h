// A preallocated GPU buffer of coloured, textured 2D vertices for skeleton slots: {x, y} at
// attribute 0, {r, g, b, a} at 1, {u, v} at 2. Each draw overwrites a prefix of the buffer.
#pragma once

#include <array>
#include <cstdint>

#include "Graphics/Skeleton/SkeletonDraw.h"

class VertexBatch
{
public:
    static constexpr int kCapacity = 1000;  // vertices

    VertexBatch() = default;
    VertexBatch(const VertexBatch&) = delete;
    VertexBatch& operator=(const VertexBatch&) = delete;
    ~VertexBatch();

    void Setup();
    // In a new context that shares objects with the old one: a new vertex array over the same
    // buffer (vertex arrays are not shared between contexts; the old one goes with its context).
    void RebuildVertexArray();
    // Writes vertex number count (when there is room) and increments count.
    void AddVertex(float x, float y, float u, float v, float r, float g, float b, float a, int& count);
    // Sends vertices [first, end) to the GPU; end is clamped to the capacity.
    void Upload(int first, int end);
    void Bind() const;

private:
    std::array<SkeletonVertex, kCapacity> m_vertices{};
    uint32_t m_vertexArray = 0;
    uint32_t m_buffer = 0;
};
