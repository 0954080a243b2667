/*
 * Checks that a transformation's bounding box comes from its position and size alone, whatever its
 * rotation.
 */
#include "Physics/AABB.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Objects/Transformation.h"

namespace
{
constexpr float kPi = 3.14159265358979f;

TEST(BoundingBoxOf, TransformationBoxIgnoresRotation)
{
    Transformation t(glm::vec2(100.0f, 50.0f), 0.0f, glm::vec2(64.0f, 32.0f));
    for (float rotation : {0.0f, 1.0f, kPi})
    {
        t.SetRotation(rotation);
        const AABB box = BoundingBoxOf(t);
        // Half the size lies on each side of the centre: 100 - 32 = 68 and 50 - 16 = 34.
        EXPECT_EQ(box.GetMin(), glm::vec3(68.0f, 34.0f, 1.0f));
        EXPECT_EQ(box.GetMax(), glm::vec3(132.0f, 66.0f, 1.0f));
    }
}
}  // namespace
