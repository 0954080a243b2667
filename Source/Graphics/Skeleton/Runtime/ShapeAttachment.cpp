/*
 * Stores points as a flat list of floats and maps a chosen range of them into skeleton space.
 */
#include "Graphics/Skeleton/Runtime/ShapeAttachment.h"

#include <stdexcept>

#include "Graphics/Skeleton/Runtime/PoseBone.h"

namespace rig
{
ShapeAttachment::ShapeAttachment(AttachmentKind kind, std::string name, std::vector<float> vertices)
    : Attachment(kind, std::move(name)), m_vertices(std::move(vertices))
{
    if (m_vertices.size() % 2 != 0)
        throw std::invalid_argument("attachment '" + GetName() + "' has an odd number of coordinates");
}

void ShapeAttachment::ComputeWorldVertices(const PoseBone& bone, int start, int count, float* out, int offset,
                                           int stride) const
{
    const int end = start + count;
    // Only whole pairs inside the list are written, so a range that is too long is cut short.
    // Output counts from k = 0 whatever start is: start 2 and count 4 write points 1 and 2 as
    // pairs 0 and 1.
    for (int i = start, k = 0; i + 1 < end && i + 1 < GetWorldVerticesLength(); i += 2, ++k)
        bone.LocalToWorld(m_vertices[i], m_vertices[i + 1], out[offset + k * stride], out[offset + k * stride + 1]);
}
}  // namespace rig
