// One posed instance of a SkeletonModel: the current transform of every bone, the colour and
// attachment of every slot, the draw order and the skeleton's own colour, position and clock.
//
// Bones are stored parents first, so world transforms are made in one pass in index order.
#pragma once

#include <string>
#include <vector>

#include "Graphics/Skeleton/Runtime/PoseBone.h"
#include "Graphics/Skeleton/Runtime/SkeletonModel.h"

namespace rig
{
struct PoseSlot
{
    const SlotModel* model = nullptr;
    int bone = 0;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const Attachment* attachment = nullptr;
};

class SkeletonPose
{
public:
    // Starts in the setup pose with its world transforms made. The model must outlive the pose.
    explicit SkeletonPose(const SkeletonModel& model);
    SkeletonPose(const SkeletonPose&) = delete;
    SkeletonPose& operator=(const SkeletonPose&) = delete;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

    // Advances the skeleton's own clock (seconds; may go backwards).
    void Update(float dt) { m_time += dt; }
    float GetTime() const { return m_time; }

    // Shows the slot's attachment of that name (empty: none). An unknown slot or name changes
    // nothing and returns false.
    bool ShowAttachment(int slot, const std::string& attachmentName);

    const SkeletonModel& GetModel() const { return m_model; }
    std::vector<PoseBone>& GetBones() { return m_bones; }
    const std::vector<PoseBone>& GetBones() const { return m_bones; }
    std::vector<PoseSlot>& GetSlots() { return m_slots; }
    const std::vector<PoseSlot>& GetSlots() const { return m_slots; }
    // Slot indices, first drawn first.
    const std::vector<int>& GetDrawOrder() const { return m_drawOrder; }

    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Where the root bones sit in skeleton space.
    float x = 0.0f;
    float y = 0.0f;

private:
    const SkeletonModel& m_model;
    std::vector<PoseBone> m_bones;
    std::vector<PoseSlot> m_slots;
    std::vector<int> m_drawOrder;
    float m_time = 0.0f;
};
}  // namespace rig
