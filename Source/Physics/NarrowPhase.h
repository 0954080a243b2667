// The narrow phase: the contacts between two colliders, dispatched on their shape kinds.
//
// Box-box is a separating-axis test over the eight face normals that puts contacts at the box
// corners lying inside or on the other box, and sets the corner bits gameplay reads. A box and
// a circle touch at the box point nearest to the circle's centre. Two circles never touch.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "Physics/BoxGeometry.h"

class Collider;
struct ColliderRecord;
struct CollisionData;

// What the box-box test finds for a pair of box shapes, before it is written into colliders.
struct BoxBoxResult
{
    static constexpr int kMaxContacts = 8;

    glm::vec3 normal{0.0f, 0.0f, 0.0f};  // unit, from A toward B
    float penetration = 0.0f;            // the negated smallest overlap, 0 or less
    int count = 0;
    glm::vec3 positions[kMaxContacts];
    std::uint32_t features[kMaxContacts] = {};  // 0..3 corners of A, 4..7 corners of B
    std::uint32_t bitsA = 0;                    // corner bits the test gives A
    std::uint32_t bitsB = 0;                    // and B
};

// The box-box test on plain shapes. False when an axis separates them (projections that only
// touch do not separate). A touching pair may still have no contacts (crossing boxes).
bool CollideBoxGeometry(const BoxGeometry& a, const BoxGeometry& b, BoxBoxResult& result);
// The same with the two boxes' face axes already measured (MakeBoxFaces of each geometry).
bool CollideBoxGeometry(const BoxGeometry& a, const BoxFaces& facesA, const BoxGeometry& b, const BoxFaces& facesB,
                        BoxBoxResult& result);

// The box-circle test on plain shapes: false when they are apart; otherwise one contact at the
// box point nearest to the centre (on the nearest face when the centre lies inside), with the
// normal from the box toward the circle and the separation distance minus radius (0 or less).
bool CollideBoxCircleGeometry(const BoxGeometry& box, const glm::vec3& centre, float radius,
                              glm::vec3& position, glm::vec3& normal, float& separation);

// Fills the record for colliders a and b (objects, colliders, contacts, normal, penetration,
// count) and reports whether they touch. Box-box also refreshes both shapes and masses first
// and ORs the corner bits into both colliders.
bool Collide(Collider* a, Collider* b, CollisionData& data);
// The same on the colliders' records (the world's passes hold records).
bool Collide(ColliderRecord& a, ColliderRecord& b, CollisionData& data);
bool CollideBoxBox(CollisionData& data);
bool CollideBoxBox(ColliderRecord& a, ColliderRecord& b, CollisionData& data);
// For a record holding a box and a circle in either order; the normal points from A toward B.
bool CollideBoxCircle(CollisionData& data);
