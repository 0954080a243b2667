// One bone of a posed skeleton: its current local transform and the world transform made from it.
//
// The world transform is a 2 by 2 matrix (a b / c d) and a translation: a point (x, y) in the
// bone's space lies at (a x + b y + worldX, c x + d y + worldY) in skeleton space.
#pragma once

namespace rig
{
struct BoneModel;

struct PoseBone
{
    const BoneModel* model = nullptr;
    int parent = -1;

    // Local transform, relative to the parent (degrees for the rotation).
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;

    void SetToSetupPose();
    // parent is null for a root bone, which is placed at (rootX, rootY) in skeleton space.
    void UpdateWorldTransform(const PoseBone* parentBone, float rootX, float rootY);
    void LocalToWorld(float localX, float localY, float& outX, float& outY) const
    {
        outX = a * localX + b * localY + worldX;
        outY = c * localX + d * localY + worldY;
    }
};
}  // namespace rig
