// The world shape of a box: its four corners and the outward normals of its faces.
//
// Corners are numbered from the unrotated box's bottom left, clockwise: 0 bottom left, 1 top
// left, 2 top right, 3 bottom right. Face i is the face that starts at corner i going back to
// the previous corner: 0 left, 1 top, 2 right, 3 bottom. Points carry a third component 1 so
// that a face plane (n.x, n.y, d) measures a point with one dot product.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct BoxGeometry
{
    static constexpr int kCorners = 4;

    glm::vec3 vertices[kCorners];
    glm::vec3 normals[kCorners];
    glm::vec3 centroid{0.0f, 0.0f, 1.0f};
};

// The box of the given width and height whose centre is translation + offset, turned by
// rotation radians about that centre. The offset itself is not rotated.
BoxGeometry MakeBoxGeometry(const glm::vec2& translation, float rotation, const glm::vec2& offset,
                            float width, float height);

// The face axes of a box as the box-box test measures them: each face normal's x and y, their
// squared length, the face plane's offset and the span of the box's own corners along the axis.
// They depend only on the shape, so a box whose shape did not change keeps them.
struct BoxFaces
{
    glm::vec2 axis[BoxGeometry::kCorners];
    float lengthSquared[BoxGeometry::kCorners];
    bool unit[BoxGeometry::kCorners];  // lengthSquared is exactly 1: projections need no division
    float planeOffset[BoxGeometry::kCorners];
    float low[BoxGeometry::kCorners];
    float high[BoxGeometry::kCorners];
};

BoxFaces MakeBoxFaces(const BoxGeometry& box);
