/*
 * Works out a quad's corners in bone space and its texture coordinates once, on construction, so
 * that each pose only has to pass four points through the bone's transform.
 */
#include "Graphics/Skeleton/Runtime/QuadAttachment.h"

#include <cmath>

#include "Graphics/Skeleton/Runtime/PoseBone.h"

namespace rig
{
namespace
{
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
}

QuadAttachment::QuadAttachment(std::string name, const AtlasRegion* region, const QuadPlacement& placement)
    : Attachment(AttachmentKind::Quad, std::move(name)), m_region(region), m_placement(placement)
{
    // Scale applies before rotation, and a negative scale mirrors the quad. With width 4, height
    // 2, scale 1 and a rotation of 90 degrees, corner 0 goes from (-2, -1) to (1, -2) before x and
    // y are added.
    const float halfWidth = placement.width * placement.scaleX * 0.5f;
    const float halfHeight = placement.height * placement.scaleY * 0.5f;
    const float radians = placement.rotation * kDegreesToRadians;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const float corners[kCornerCount][2] = {
        {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    for (int i = 0; i < kCornerCount; ++i)
    {
        m_offsets[i * 2] = placement.x + corners[i][0] * cosine - corners[i][1] * sine;
        m_offsets[i * 2 + 1] = placement.y + corners[i][0] * sine + corners[i][1] * cosine;
    }

    // Without a region the quad spans the full 0..1 texture range. The bottom corners take v2 and
    // the top ones v.
    const float u = region ? region->u : 0.0f;
    const float v = region ? region->v : 0.0f;
    const float u2 = region ? region->u2 : 1.0f;
    const float v2 = region ? region->v2 : 1.0f;
    const float uvs[kCornerCount * 2] = {u, v2, u2, v2, u2, v, u, v};
    for (int i = 0; i < kCornerCount * 2; ++i)
        m_uvs[i] = uvs[i];
}

void QuadAttachment::ComputeWorldVertices(const PoseBone& bone, float* out, int offset, int stride) const
{
    for (int i = 0; i < kCornerCount; ++i)
        bone.LocalToWorld(m_offsets[i * 2], m_offsets[i * 2 + 1], out[offset + i * stride],
                          out[offset + i * stride + 1]);
}
}  // namespace rig
