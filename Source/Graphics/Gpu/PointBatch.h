// A preallocated GPU buffer of 3-float points ({x, y, z} at attribute 0) for debug line strips.
// Each draw overwrites a prefix of the buffer.
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

class PointBatch
{
public:
    static constexpr int kCapacity = 1000;  // points

    PointBatch() = default;
    PointBatch(const PointBatch&) = delete;
    PointBatch& operator=(const PointBatch&) = delete;
    ~PointBatch();

    void Setup();
    // Writes point number count (when there is room) and increments count.
    void AddPoint(float x, float y, float z, int& count);
    // Sends points [first, end) to the GPU; end is clamped to the capacity.
    void Upload(int first, int end);
    void Bind() const;
    const glm::vec3& PointAt(int index) const { return m_points.at(index); }

private:
    std::array<glm::vec3, kCapacity> m_points{};
    uint32_t m_vertexArray = 0;
    uint32_t m_buffer = 0;
};
