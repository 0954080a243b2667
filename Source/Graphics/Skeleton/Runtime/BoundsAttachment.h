// An outline in its bone's space that is never drawn (hit areas, tool guides).
#pragma once

#include "Graphics/Skeleton/Runtime/ShapeAttachment.h"

namespace rig
{
class BoundsAttachment : public ShapeAttachment
{
public:
    BoundsAttachment(std::string name, std::vector<float> vertices)
        : ShapeAttachment(AttachmentKind::Bounds, std::move(name), std::move(vertices))
    {
    }
};
}  // namespace rig
