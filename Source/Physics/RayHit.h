// One object a ray met and the points where the ray crosses its collider's outline, nearest first.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

class GameObject;

struct RayHit
{
    GameObject* object = nullptr;
    std::vector<glm::vec3> points;
};
