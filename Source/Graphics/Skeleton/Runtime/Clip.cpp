/*
 * Poses a skeleton by applying channels in the order added, so later ones overwrite earlier.
 */
#include "Graphics/Skeleton/Runtime/Clip.h"

namespace rig
{
Clip::Clip(std::string name, float duration) : m_name(std::move(name)), m_duration(duration) {}

void Clip::Apply(SkeletonPose& pose, float time) const
{
    for (const Channel& channel : m_channels)
        channel.Apply(pose, time);
}
}  // namespace rig
