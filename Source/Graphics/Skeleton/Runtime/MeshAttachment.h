// A textured triangle mesh bound to one bone: points in the bone's space, each with a texture
// coordinate inside its atlas region, and a triangle list over the points.
#pragma once

#include <vector>

#include "Graphics/Skeleton/Runtime/ShapeAttachment.h"
#include "Graphics/Skeleton/Runtime/TextureAtlas.h"

namespace rig
{
class MeshAttachment : public ShapeAttachment
{
public:
    // regionUVs: one (u, v) pair per point, 0 to 1 across the region (v = 0 at its top row).
    // triangles: three point indices per triangle. Mismatched lengths or an index past the last
    // point raise std::invalid_argument.
    MeshAttachment(std::string name, const AtlasRegion* region, std::vector<float> vertices,
                   const std::vector<float>& regionUVs, std::vector<int> triangles);

    const AtlasRegion* GetRegion() const { return m_region; }
    // Texture coordinates on the page, one (u, v) pair per point.
    const std::vector<float>& GetUVs() const { return m_uvs; }
    const std::vector<int>& GetTriangles() const { return m_triangles; }

private:
    const AtlasRegion* m_region;
    std::vector<float> m_uvs;
    std::vector<int> m_triangles;
};
}  // namespace rig
