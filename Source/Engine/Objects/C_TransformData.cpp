/*
 * Describes a transformation for the editor as nested groups of fields that point straight at the
 * component's own floats, so a write through a field changes the component at once and the
 * description must not outlive it.
 */
#include "Engine/Objects/C_TransformData.h"

#include <limits>
#include <utility>

namespace
{
// One turn, in radians, and one degree as the rotation's step.
constexpr float kTurn = 6.2831855f;
const char* const kDegreeStep = "0.017453292";

PropertyField FloatField(float* value, const char* label, float lower, float upper, const char* step)
{
    PropertyField field;
    field.value = value;
    field.kind = kPropertyFloat;
    field.label = label;
    field.range.lower = PropertyValue::FromFloat(lower);
    field.range.upper = PropertyValue::FromFloat(upper);
    field.number = step;
    return field;
}

PropertyGroup PairGroup(const char* name, glm::vec3& values)
{
    // The lowest value is written as -kMax because numeric_limits<float>::min() is the smallest
    // positive normal number, which would shut out zero and negatives.
    constexpr float kMax = std::numeric_limits<float>::max();
    PropertyGroup group(name);
    group.AddField(FloatField(&values.x, "X", -kMax, kMax, "1"));
    group.AddField(FloatField(&values.y, "Y", -kMax, kMax, "1"));
    return group;
}
}  // namespace

PropertyGroup C_TransformData::DescribeTransformation(std::string groupName)
{
    PropertyGroup group(std::move(groupName));
    group.AddGroup(PairGroup("Translation", EditTranslation()));
    group.AddField(FloatField(&EditRotation(), "Rotation", -kTurn, kTurn, kDegreeStep));
    group.AddGroup(PairGroup("Scale", EditScale()));
    return group;
}
