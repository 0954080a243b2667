// An axis-aligned bounding box: the broad phase's view of a collider's shape.
//
// Every collider holds one and keeps it fitted to its world shape; the box points back at its
// collider and at the collider's world vertices. Intervals are closed: boxes whose edges only
// touch still intersect, which is how a box resting exactly on another finds its support.
#pragma once

#include <algorithm>
#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

class Collider;
class Transformation;

class AABB
{
public:
    // Not listed in any broad phase.
    static constexpr int kNotListed = -1;

    AABB() = default;
    // From two corners, z = 1, centred between them.
    AABB(const glm::vec2& minimum, const glm::vec2& maximum);
    AABB(const AABB& other) = default;
    AABB& operator=(const AABB& other) = default;
    virtual ~AABB() = default;

    // Minimum and maximum over the linked vertices (z from the first one); nothing without any.
    // A box collider writes its list only when it is read (Collider::GetWorldVertices), so its
    // box is refitted through Collider::RefitBoxToVertices, which knows.
    void RefitFromVertices();
    // The same over count (at least one) points that hold the same values as the linked vertices,
    // for a caller that has them at hand.
    void RefitFromPoints(const glm::vec3* vertices, std::size_t count)
    {
        glm::vec2 minimum(vertices[0]);
        glm::vec2 maximum(vertices[0]);
        for (std::size_t i = 0; i < count; ++i)
        {
            const glm::vec3& vertex = vertices[i];
            minimum.x = std::min(minimum.x, vertex.x);
            minimum.y = std::min(minimum.y, vertex.y);
            maximum.x = std::max(maximum.x, vertex.x);
            maximum.y = std::max(maximum.y, vertex.y);
        }
        m_min = glm::vec3(minimum, vertices[0].z);
        m_max = glm::vec3(maximum, vertices[0].z);
        m_centre = (minimum + maximum) * 0.5f;
    }
    // Centre -/+ radius in x and y, z of the centre.
    void RefitFromCircle(const glm::vec3& centre, float radius);

    // Closed intervals in x and y.
    bool Intersects(const AABB& other) const;

    const glm::vec3& GetMin() const { return m_min; }
    const glm::vec3& GetMax() const { return m_max; }
    const glm::vec2& GetCentre() const { return m_centre; }
    Collider* GetCollider() const { return m_collider; }
    void SetCollider(Collider* collider) { m_collider = collider; }
    const std::vector<glm::vec3>* GetVertices() const { return m_vertices; }
    void SetVertices(const std::vector<glm::vec3>* vertices) { m_vertices = vertices; }

    // The box's place in its broad phase's list, kNotListed when it is in none. Kept by the
    // broad phase only.
    int GetListSlot() const { return m_listSlot; }
    void SetListSlot(int slot) { m_listSlot = slot; }

private:
    const std::vector<glm::vec3>* m_vertices = nullptr;
    glm::vec3 m_min{0.0f, 0.0f, 0.0f};
    glm::vec3 m_max{0.0f, 0.0f, 0.0f};
    Collider* m_collider = nullptr;
    glm::vec2 m_centre{0.0f, 0.0f};
    int m_listSlot = kNotListed;
};

// The transformation's unrotated extent as a box: centre -/+ half the scale.
AABB BoundingBoxOf(const Transformation& transformation);
