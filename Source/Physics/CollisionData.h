// The record that the narrow phase fills for a pair of colliders and that every collision
// callback receives.
//
// A and B follow the bodies' order (the body registered first is A), not the order in which the
// colliders were found or which component registered a callback: a handler finds "the other
// side" by comparing its own owner with objectA.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>

#include "Physics/Contact.h"

class Collider;
class GameObject;

struct CollisionData
{
    static constexpr int kMaxContacts = 10;

    GameObject* objectA = nullptr;
    GameObject* objectB = nullptr;
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    // Unit contact normal, never pointing away from B's centre as seen from A's.
    glm::vec3 normal{0.0f, 0.0f, 0.0f};
    // The negated overlap depth, 0 or less.
    float penetration = 0.0f;
    // The first count contacts are valid; at most 8 for two boxes.
    int count = 0;
    // Last, so that a record's head and its first contacts share the first cache lines.
    Contact contacts[kMaxContacts];
};

// A collision handler: a component's member function bound with the component's pointer.
// Returning false means no physical response for this pair in this step.
using CollisionCallback = std::function<bool(CollisionData&)>;
