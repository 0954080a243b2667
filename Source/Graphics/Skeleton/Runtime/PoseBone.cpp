/*
 * Resets a bone to its model's setup pose and combines its local transform with its parent's into
 * a world transform, which needs parents updated before their children.
 */
#include "Graphics/Skeleton/Runtime/PoseBone.h"

#include <cmath>

#include "Graphics/Skeleton/Runtime/SkeletonModel.h"

namespace rig
{
namespace
{
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
}

void PoseBone::SetToSetupPose()
{
    x = model->x;
    y = model->y;
    rotation = model->rotation;
    scaleX = model->scaleX;
    scaleY = model->scaleY;
}

void PoseBone::UpdateWorldTransform(const PoseBone* parentBone, float rootX, float rootY)
{
    const float radians = rotation * kDegreesToRadians;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const float la = cosine * scaleX;
    const float lb = -sine * scaleY;
    const float lc = sine * scaleX;
    const float ld = cosine * scaleY;
    // The root offset moves a root bone without turning or scaling it. Children ignore rootX and
    // rootY, since they inherit the shift through the parent's worldX and worldY.
    if (!parentBone)
    {
        a = la;
        b = lb;
        c = lc;
        d = ld;
        worldX = x + rootX;
        worldY = y + rootY;
        return;
    }
    // Parent matrix times local matrix, so a parent's rotation and scale also act on its
    // children's offsets.
    const PoseBone& p = *parentBone;
    a = p.a * la + p.b * lc;
    b = p.a * lb + p.b * ld;
    c = p.c * la + p.d * lc;
    d = p.c * lb + p.d * ld;
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
}
}  // namespace rig
