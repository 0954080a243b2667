/*
 * Checks a mesh's lists against each other, then converts its region coordinates to page
 * coordinates. A failed check throws from the constructor, so every finished mesh has matching
 * lengths and valid indices.
 */
#include "Graphics/Skeleton/Runtime/MeshAttachment.h"

#include <stdexcept>

namespace rig
{
MeshAttachment::MeshAttachment(std::string name, const AtlasRegion* region, std::vector<float> vertices,
                               const std::vector<float>& regionUVs, std::vector<int> triangles)
    : ShapeAttachment(AttachmentKind::Mesh, std::move(name), std::move(vertices)),
      m_region(region),
      m_triangles(std::move(triangles))
{
    // Two floats make one point, in the vertices as in regionUVs.
    const int pointCount = GetWorldVerticesLength() / 2;
    if (static_cast<int>(regionUVs.size()) != pointCount * 2)
        throw std::invalid_argument("mesh '" + GetName() + "' needs one texture coordinate per point");
    if (m_triangles.size() % 3 != 0)
        throw std::invalid_argument("mesh '" + GetName() + "' has a triangle list that is not whole triangles");
    for (int index : m_triangles)
        if (index < 0 || index >= pointCount)
            throw std::invalid_argument("mesh '" + GetName() + "' names point " + std::to_string(index) +
                                        " of " + std::to_string(pointCount));

    // Without a region the coordinates pass through unchanged. With u = 0.25 and u2 = 0.75 the
    // width is 0.5, and a region coordinate of 0.2 lands at 0.35.
    const float u = region ? region->u : 0.0f;
    const float v = region ? region->v : 0.0f;
    const float width = region ? region->u2 - region->u : 1.0f;
    const float height = region ? region->v2 - region->v : 1.0f;
    m_uvs.resize(regionUVs.size());
    for (std::size_t i = 0; i < regionUVs.size(); i += 2)
    {
        m_uvs[i] = u + regionUVs[i] * width;
        m_uvs[i + 1] = v + regionUVs[i + 1] * height;
    }
}
}  // namespace rig
