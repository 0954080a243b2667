// One animated property of a clip: a bone's rotation, translation or scale, or the attachment a
// slot shows, as keys over time.
//
// Bone keys are relative to the setup pose: rotation adds degrees, translation adds units, scale
// multiplies. Between two keys a bone value moves linearly (rotations are not wrapped, so a key
// of 360 spins the bone once); before the first key it holds the first value, after the last the
// last one. An attachment key switches the slot at its time; before the first one the slot keeps
// what it has.
#pragma once

#include <string>
#include <vector>

namespace rig
{
class SkeletonPose;

enum class ChannelKind
{
    Rotate,
    Translate,
    Scale,
    Attachment,
};

class Channel
{
public:
    // target: the bone index, or the slot index for attachment channels.
    Channel(ChannelKind kind, int target);

    // Keys must come in time order (equal times allowed); otherwise std::invalid_argument.
    // Rotation keys use only the first value.
    void AddKey(float time, float value, float value2 = 0.0f);
    // An empty name hides the slot's attachment.
    void AddAttachmentKey(float time, std::string attachmentName);

    // Sets the target of pose to the channel's value at time (seconds into the clip).
    void Apply(SkeletonPose& pose, float time) const;

    ChannelKind GetKind() const { return m_kind; }
    int GetTarget() const { return m_target; }
    int GetKeyCount() const { return static_cast<int>(m_times.size()); }
    float GetLastTime() const { return m_times.empty() ? 0.0f : m_times.back(); }

private:
    void CheckOrder(float time) const;
    // Index of the last key at or before time, -1 when time is before the first key.
    int FindKey(float time) const;

    ChannelKind m_kind;
    int m_target;
    std::vector<float> m_times;
    std::vector<float> m_values;  // two per key
    std::vector<std::string> m_names;  // attachment channels
};
}  // namespace rig
