// A named animation: channels that pose a skeleton over a span of time.
#pragma once

#include <string>
#include <vector>

#include "Graphics/Skeleton/Runtime/Channel.h"

namespace rig
{
class Clip
{
public:
    // duration in seconds; a clip loops over [0, duration).
    Clip(std::string name, float duration);

    void AddChannel(Channel channel) { m_channels.push_back(std::move(channel)); }
    // Sets every animated property of pose to its value at time (seconds into the clip; callers
    // wrap or clamp it first).
    void Apply(SkeletonPose& pose, float time) const;

    const std::string& GetName() const { return m_name; }
    float GetDuration() const { return m_duration; }
    const std::vector<Channel>& GetChannels() const { return m_channels; }

private:
    std::string m_name;
    float m_duration;
    std::vector<Channel> m_channels;
};
}  // namespace rig
