/*
 * Stores keys in parallel arrays and turns a time into a pose value. Adding keys keeps the times
 * sorted, which the binary search in FindKey depends on. Apply then holds an end value or
 * interpolates, and bases the result on the setup pose rather than the current one, so applying
 * twice does not accumulate.
 */
#include "Graphics/Skeleton/Runtime/Channel.h"

#include <algorithm>
#include <stdexcept>

#include "Graphics/Skeleton/Runtime/SkeletonPose.h"

namespace rig
{
Channel::Channel(ChannelKind kind, int target) : m_kind(kind), m_target(target) {}

void Channel::CheckOrder(float time) const
{
    if (!m_times.empty() && time < m_times.back())
        throw std::invalid_argument("key at " + std::to_string(time) + " s comes before the key at " +
                                    std::to_string(m_times.back()) + " s");
}

void Channel::AddKey(float time, float value, float value2)
{
    CheckOrder(time);
    m_times.push_back(time);
    // Both values are stored even for rotation, so key k is found at 2k and 2k + 1.
    m_values.push_back(value);
    m_values.push_back(value2);
}

void Channel::AddAttachmentKey(float time, std::string attachmentName)
{
    CheckOrder(time);
    m_times.push_back(time);
    m_names.push_back(std::move(attachmentName));
}

int Channel::FindKey(float time) const
{
    // With keys at 0, 1, 1 and 2 s, time 1 gives index 2: of equal times the last added wins.
    const auto after = std::upper_bound(m_times.begin(), m_times.end(), time);
    return static_cast<int>(after - m_times.begin()) - 1;
}

void Channel::Apply(SkeletonPose& pose, float time) const
{
    if (m_times.empty())
        return;
    const int key = FindKey(time);
    if (m_kind == ChannelKind::Attachment)
    {
        if (key >= 0)
            pose.ShowAttachment(m_target, m_names[key]);
        return;
    }

    float value = 0.0f;
    float value2 = 0.0f;
    const int last = GetKeyCount() - 1;
    if (key < 0 || key == last)
    {
        const int held = key < 0 ? 0 : last;
        value = m_values[held * 2];
        value2 = m_values[held * 2 + 1];
    }
    else
    {
        const float span = m_times[key + 1] - m_times[key];
        // Values 10 at 1 s and 30 at 3 s give t = 0.25 at 1.5 s, hence 15.
        const float t = span > 0.0f ? (time - m_times[key]) / span : 1.0f;
        value = m_values[key * 2] + (m_values[key * 2 + 2] - m_values[key * 2]) * t;
        value2 = m_values[key * 2 + 1] + (m_values[key * 2 + 3] - m_values[key * 2 + 1]) * t;
    }

    PoseBone& bone = pose.GetBones()[m_target];
    const BoneModel& setup = *bone.model;
    switch (m_kind)
    {
    case ChannelKind::Rotate:
        bone.rotation = setup.rotation + value;
        break;
    case ChannelKind::Translate:
        bone.x = setup.x + value;
        bone.y = setup.y + value2;
        break;
    case ChannelKind::Scale:
        bone.scaleX = setup.scaleX * value;
        bone.scaleY = setup.scaleY * value2;
        break;
    case ChannelKind::Attachment:
        break;
    }
}
}  // namespace rig
