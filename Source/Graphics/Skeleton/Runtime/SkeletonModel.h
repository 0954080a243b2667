// The shared, read-only description of one skeleton: its bones, slots, attachments, clips and the
// cross-fade times stored with it. A SkeletonPose poses it; ModelReader builds it from a file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Graphics/Skeleton/Runtime/Attachment.h"
#include "Graphics/Skeleton/Runtime/Clip.h"

namespace rig
{
enum class BlendMode
{
    Normal,
    Additive,
    Multiply,
    Screen,
};

// A bone's setup pose, relative to its parent (rotation in degrees, counter-clockwise).
struct BoneModel
{
    std::string name;
    int parent = -1;  // index of the parent bone, always lower than this bone's; -1 for a root
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float length = 0.0f;  // for tools; the pose does not use it
};

// A slot holds at most one attachment of its bone at a time; slots draw in their order.
struct SlotModel
{
    std::string name;
    int bone = 0;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // red, green, blue, alpha
    std::string attachment;  // shown in the setup pose; empty for none
    BlendMode blend = BlendMode::Normal;
};

struct MixModel
{
    std::string from;
    std::string to;
    float seconds = 0.0f;
};

class SkeletonModel
{
public:
    SkeletonModel() = default;
    SkeletonModel(const SkeletonModel&) = delete;
    SkeletonModel& operator=(const SkeletonModel&) = delete;

    // Indices by name, or -1 / null when there is none.
    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
    const Clip* FindClip(const std::string& name) const;
    const Attachment* FindAttachment(int slot, const std::string& name) const;

    const std::vector<BoneModel>& GetBones() const { return m_bones; }
    const std::vector<SlotModel>& GetSlots() const { return m_slots; }
    const std::vector<Clip>& GetClips() const { return m_clips; }
    const std::vector<MixModel>& GetMixes() const { return m_mixes; }

    // Building; used by ModelReader and by tests that make a model in code. A bone's parent must
    // already be present, and so must a slot's bone and an attachment's slot.
    void AddBone(BoneModel bone);
    void AddSlot(SlotModel slot);
    void AddAttachment(int slot, std::unique_ptr<Attachment> attachment);
    void AddClip(Clip clip);
    void AddMix(MixModel mix);

private:
    std::vector<BoneModel> m_bones;
    std::vector<SlotModel> m_slots;
    // Keyed by slot index and attachment name: the one skin of the skeleton.
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> m_attachments;
    std::vector<Clip> m_clips;
    std::vector<MixModel> m_mixes;
};
}  // namespace rig
