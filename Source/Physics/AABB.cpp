/*
 * Fits boxes to corners, vertices or circles, and tests two boxes for overlap.
 */
#include "Physics/AABB.h"

#include <algorithm>

#include "Engine/Objects/Transformation.h"

AABB::AABB(const glm::vec2& minimum, const glm::vec2& maximum)
    : m_min(minimum, 1.0f), m_max(maximum, 1.0f), m_centre((minimum + maximum) * 0.5f)
{
}

void AABB::RefitFromVertices()
{
    // Without vertices the old bounds stay; RefitFromPoints reads the first point unconditionally.
    if (m_vertices == nullptr || m_vertices->empty())
        return;
    RefitFromPoints(m_vertices->data(), m_vertices->size());
}



void AABB::RefitFromCircle(const glm::vec3& centre, float radius)
{
    m_min = glm::vec3(centre.x - radius, centre.y - radius, centre.z);
    m_max = glm::vec3(centre.x + radius, centre.y + radius, centre.z);
    m_centre = glm::vec2(centre);
}

bool AABB::Intersects(const AABB& other) const
{
    // Spans 0 to 1 and 1 to 2 meet, since 1 <= 1; z plays no part.
    return m_min.x <= other.m_max.x && other.m_min.x <= m_max.x && m_min.y <= other.m_max.y &&
           other.m_min.y <= m_max.y;
}

AABB BoundingBoxOf(const Transformation& transformation)
{
    return AABB(transformation.GetMinCorner(), transformation.GetMaxCorner());
}
