/*
 * Holds the parts of a skeleton in lists whose positions serve as the indices other parts refer
 * to, so items are only appended, and each addition checks that the bone or slot it points to is
 * already there.
 */
#include "Graphics/Skeleton/Runtime/SkeletonModel.h"

#include <stdexcept>

namespace rig
{
int SkeletonModel::FindBone(const std::string& name) const
{
    for (std::size_t i = 0; i < m_bones.size(); ++i)
        if (m_bones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int SkeletonModel::FindSlot(const std::string& name) const
{
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The pointer leads into the vector, so a later AddClip may invalidate it.
const Clip* SkeletonModel::FindClip(const std::string& name) const
{
    for (const Clip& clip : m_clips)
        if (clip.GetName() == name)
            return &clip;
    return nullptr;
}

const Attachment* SkeletonModel::FindAttachment(int slot, const std::string& name) const
{
    const auto found = m_attachments.find({slot, name});
    return found == m_attachments.end() ? nullptr : found->second.get();
}

void SkeletonModel::AddBone(BoneModel bone)
{
    // The size is cast to int so that a root's -1 is compared as a signed number. Parents
    // therefore come before children, and one pass in index order can pose the skeleton.
    if (bone.parent >= static_cast<int>(m_bones.size()) || bone.parent < -1)
        throw std::invalid_argument("bone '" + bone.name + "' needs its parent added first");
    m_bones.push_back(std::move(bone));
}

void SkeletonModel::AddSlot(SlotModel slot)
{
    if (slot.bone < 0 || slot.bone >= static_cast<int>(m_bones.size()))
        throw std::invalid_argument("slot '" + slot.name + "' has no bone");
    m_slots.push_back(std::move(slot));
}

void SkeletonModel::AddAttachment(int slot, std::unique_ptr<Attachment> attachment)
{
    if (slot < 0 || slot >= static_cast<int>(m_slots.size()))
        throw std::invalid_argument("attachment '" + attachment->GetName() + "' has no slot");
    const std::string name = attachment->GetName();
    // An attachment already stored under the same slot and name is destroyed and replaced.
    m_attachments[{slot, name}] = std::move(attachment);
}

void SkeletonModel::AddClip(Clip clip)
{
    m_clips.push_back(std::move(clip));
}

void SkeletonModel::AddMix(MixModel mix)
{
    m_mixes.push_back(std::move(mix));
}
}  // namespace rig
