// A GPU buffer of texture coordinates, refilled once a frame: the strips of the large world
// pictures (see OcclusionCulling.h). Each vertex is a (u, v) pair at attribute 1, where the
// sprite program reads its texture coordinate and places the vertex from it.
#pragma once

#include <cstdint>
#include <vector>

class StripBatch
{
public:
    StripBatch() = default;
    StripBatch(const StripBatch&) = delete;
    StripBatch& operator=(const StripBatch&) = delete;
    ~StripBatch();

    void Setup();
    // A new vertex array over the same buffer, for a new context that shares objects.
    void RebuildVertexArray();
    // Replaces the buffer's contents with these (u, v) pairs.
    void Upload(const std::vector<float>& coordinates);
    void Bind() const;
    // Draws count vertices from first as triangles; the batch must be bound.
    static void Draw(int first, int count);

private:
    uint32_t m_vertexArray = 0;
    uint32_t m_buffer = 0;
};
