// The base of attachments made of a list of points in their bone's space (meshes and outlines).
#pragma once

#include <vector>

#include "Graphics/Skeleton/Runtime/Attachment.h"

namespace rig
{
struct PoseBone;

class ShapeAttachment : public Attachment
{
public:
    // Number of floats of all points as (x, y) pairs.
    int GetWorldVerticesLength() const { return static_cast<int>(m_vertices.size()); }
    const std::vector<float>& GetVertices() const { return m_vertices; }

    // Writes count floats of points, starting at float start of the list, into out as (x, y)
    // pairs in skeleton space: the pair of point k at out[offset + k * stride].
    void ComputeWorldVertices(const PoseBone& bone, int start, int count, float* out, int offset,
                              int stride) const;

protected:
    // vertices: (x, y) pairs in the bone's space; an odd count raises std::invalid_argument.
    ShapeAttachment(AttachmentKind kind, std::string name, std::vector<float> vertices);

private:
    std::vector<float> m_vertices;
};
}  // namespace rig
