// A textured rectangle placed in its bone's space: an atlas region drawn at a size, offset,
// rotation and scale.
//
// Corners are numbered counter-clockwise from the bottom left: 0 bottom left, 1 bottom right,
// 2 top right, 3 top left ("bottom" is the attachment's -y side). Two triangles 0 1 2 and 2 3 0
// cover it. The top edge shows the region's top rows of pixels, so a picture stands upright when
// the bone points along +x without rotation.
#pragma once

#include "Graphics/Skeleton/Runtime/Attachment.h"
#include "Graphics/Skeleton/Runtime/TextureAtlas.h"

namespace rig
{
struct PoseBone;

struct QuadPlacement
{
    float x = 0.0f;  // centre in the bone's space
    float y = 0.0f;
    float rotation = 0.0f;  // degrees
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class QuadAttachment : public Attachment
{
public:
    static constexpr int kCornerCount = 4;

    QuadAttachment(std::string name, const AtlasRegion* region, const QuadPlacement& placement);

    // Writes the four corners as (x, y) pairs in skeleton space: corner i at out[offset + i * stride].
    void ComputeWorldVertices(const PoseBone& bone, float* out, int offset, int stride) const;

    const AtlasRegion* GetRegion() const { return m_region; }
    const QuadPlacement& GetPlacement() const { return m_placement; }
    // Texture coordinates of the four corners as (u, v) pairs, in corner order.
    const float* GetUVs() const { return m_uvs; }

private:
    const AtlasRegion* m_region;
    QuadPlacement m_placement;
    float m_offsets[kCornerCount * 2];  // corners in the bone's space
    float m_uvs[kCornerCount * 2];
};
}  // namespace rig
