#include "Physics/BoxGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace
{
// The corners of the unit box centred on the origin, in corner order.
constexpr float kUnitCorners[BoxGeometry::kCorners][2] = {
    {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
}  // namespace

BoxGeometry MakeBoxGeometry(const glm::vec2& translation, float rotation, const glm::vec2& offset,
                            float width, float height)
{
    BoxGeometry box;
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    const glm::vec2 centre = translation + offset;
    glm::vec3 sum(0.0f);
    for (int i = 0; i < BoxGeometry::kCorners; ++i)
    {
        const float x = width * kUnitCorners[i][0];
        const float y = height * kUnitCorners[i][1];
        box.vertices[i] = glm::vec3(centre.x + c * x - s * y, centre.y + s * x + c * y, 1.0f);
        sum += box.vertices[i];
    }
    box.centroid = sum / static_cast<float>(BoxGeometry::kCorners);
    if (width != 0.0f && height != 0.0f)
    {
        // Each face's normal is the neighbouring edge that runs along the other axis, divided by
        // that edge's length: a unit vector pointing out of the face.
        box.normals[0] = (box.vertices[0] - box.vertices[3]) / width;
        box.normals[1] = (box.vertices[1] - box.vertices[0]) / height;
        box.normals[2] = (box.vertices[2] - box.vertices[1]) / width;
        box.normals[3] = (box.vertices[3] - box.vertices[2]) / height;
    }
    else
    {
        // A box without width or height (a beam that has not grown yet) has no edge to divide:
        // its faces still point along its turned axes.
        box.normals[0] = glm::vec3(-c, -s, 0.0f);
        box.normals[1] = glm::vec3(-s, c, 0.0f);
        box.normals[2] = glm::vec3(c, s, 0.0f);
        box.normals[3] = glm::vec3(s, -c, 0.0f);
    }
    return box;
}

BoxFaces MakeBoxFaces(const BoxGeometry& box)
{
    BoxFaces faces;
    for (int face = 0; face < BoxGeometry::kCorners; ++face)
    {
        const glm::vec3& normal = box.normals[face];
        const glm::vec2 axis(normal);
        const float lengthSquared = glm::dot(axis, axis);
        // Dividing by exactly 1 changes nothing: unit normals skip the divisions.
        const bool unit = lengthSquared == 1.0f;
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        for (const glm::vec3& vertex : box.vertices)
        {
            const float along = glm::dot(axis, glm::vec2(vertex));
            const float projection = unit ? along : along / lengthSquared;
            low = std::min(low, projection);
            high = std::max(high, projection);
        }
        faces.axis[face] = axis;
        faces.lengthSquared[face] = lengthSquared;
        faces.unit[face] = unit;
        faces.planeOffset[face] = -glm::dot(normal, box.vertices[face]);
        faces.low[face] = low;
        faces.high[face] = high;
    }
    return faces;
}
