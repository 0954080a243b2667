/*
 * Turns a model's static data into one changeable pose. Construction ties each pose bone and slot
 * to its model record by index, then runs the setup reset and the world pass. The resets only
 * restore setup state, so UpdateWorldTransform has to follow any later change to the bones or to x
 * and y.
 */
#include "Graphics/Skeleton/Runtime/SkeletonPose.h"

namespace rig
{
SkeletonPose::SkeletonPose(const SkeletonModel& model) : m_model(model)
{
    const std::vector<BoneModel>& bones = model.GetBones();
    m_bones.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i)
    {
        // Points into the model's own vector, so that vector must not be resized while the pose
        // lives.
        m_bones[i].model = &bones[i];
        m_bones[i].parent = bones[i].parent;
    }
    const std::vector<SlotModel>& slots = model.GetSlots();
    m_slots.resize(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        m_slots[i].model = &slots[i];
        m_slots[i].bone = slots[i].bone;
        m_drawOrder.push_back(static_cast<int>(i));
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

void SkeletonPose::SetToSetupPose()
{
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void SkeletonPose::SetBonesToSetupPose()
{
    for (PoseBone& bone : m_bones)
        bone.SetToSetupPose();
}

void SkeletonPose::SetSlotsToSetupPose()
{
    for (std::size_t i = 0; i < m_slots.size(); ++i)
    {
        PoseSlot& slot = m_slots[i];
        for (int channel = 0; channel < 4; ++channel)
            slot.color[channel] = slot.model->color[channel];
        // An empty name means the slot starts bare, so no lookup is made.
        slot.attachment = slot.model->attachment.empty()
                              ? nullptr
                              : m_model.FindAttachment(static_cast<int>(i), slot.model->attachment);
    }
    for (std::size_t i = 0; i < m_drawOrder.size(); ++i)
        m_drawOrder[i] = static_cast<int>(i);
}

void SkeletonPose::UpdateWorldTransform()
{
    // A parent index below zero marks a root, which gets null. For any other bone the parent's
    // entry must already be updated in this pass.
    for (PoseBone& bone : m_bones)
        bone.UpdateWorldTransform(bone.parent < 0 ? nullptr : &m_bones[bone.parent], x, y);
}

bool SkeletonPose::ShowAttachment(int slot, const std::string& attachmentName)
{
    if (slot < 0 || slot >= static_cast<int>(m_slots.size()))
        return false;
    if (attachmentName.empty())
    {
        m_slots[slot].attachment = nullptr;
        return true;
    }
    // Looked up before the slot is touched, so a failed lookup keeps the current attachment.
    const Attachment* attachment = m_model.FindAttachment(slot, attachmentName);
    if (!attachment)
        return false;
    m_slots[slot].attachment = attachment;
    return true;
}
}  // namespace rig
