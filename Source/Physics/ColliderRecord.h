// What the step reads and writes of a collider in its passes, kept apart from the component.
//
// A collider's group and mask, corner bits, shape inputs, world shape, face axes and links to
// its body and transform live in one record. While the collider is outside any world the record
// is part of the collider itself; when the collider joins a world, the world gives it a record
// in its own blocks, where the records of all its colliders lie one after the other, so that the
// refit, the searches' candidate tests and the solver's gathering read a few neighbouring lines
// per collider instead of chasing the component, its body's and its transform's memory. When the
// collider leaves, the record's values go back into the collider. The collider's accessors read
// through the record wherever it is, so gameplay sees one collider either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "Physics/BoxGeometry.h"

class Collider;
class GameObject;
class PhysicsWorld;
class RigidBody;
class Transformation;

struct alignas(64) ColliderRecord
{
    // Corner bits and the collider whose test set them; the first few sources are kept here,
    // any further ones in the collider.
    static constexpr std::size_t kInlineSources = 4;

    // What the box shape is computed from. The shape is computed again only when one of these
    // changes (compared bit for bit), so a box that the step meets many times pays once.
    struct ShapeInputs
    {
        float x, y, rotation, offsetX, offsetY, width, height;
    };

    // First line: what every pair test reads first. The owner is the collider's own (kept here
    // by Collider::SetOwner), so that a test, a clear of corner bits or a look at an owner's life
    // state never has to read the collider component for it.
    Collider* collider = nullptr;
    RigidBody* body = nullptr;
    Transformation* transform = nullptr;
    PhysicsWorld* world = nullptr;
    GameObject* owner = nullptr;
    int shapeKind = 0;
    std::uint32_t group = 0;
    std::uint32_t mask = 0;
    std::uint32_t cornerBits = 0;
    std::uint32_t sourceCount = 0;  // all sources, those here and those in the collider
    bool cornerBitsNoted = false;   // the world has the collider on its list of bit holders
    bool shapeCurrent = false;      // the box geometry was computed from shapeInputs
    bool massCurrent = false;       // and area, inertia from that geometry
    bool hasCallbacks = false;      // the collider's callback list is not empty

    // The box's inputs and mass.
    glm::vec2 offset{0.0f, 0.0f};
    float width = 1.0f;
    float height = 1.0f;
    ShapeInputs shapeInputs{};
    float area = 0.0f;
    float inertia = 0.0f;

    // The world shape. A test of a box reads the record up to the faces and adds its corner
    // sources after them; a shape update writes it up to the rotation: six lines each. The
    // bits come before the sources, so that a box with at most two sources (a tile under one
    // or two movers) is tested within those six lines.
    BoxGeometry geometry;
    BoxFaces faces{};
    glm::vec3 centroid{0.0f, 0.0f, 0.0f};
    glm::vec4 rotation{1.0f, 0.0f, -0.0f, 1.0f};

    std::uint32_t sourceBits[kInlineSources] = {};
    const Collider* sources[kInlineSources] = {};
};

static_assert(offsetof(ColliderRecord, offset) <= 64, "the first line holds what every pair test reads first");
static_assert(offsetof(ColliderRecord, sources) + 2 * sizeof(const Collider*) <= 6 * 64,
              "a box with two corner sources is tested within six lines");

// The records of a world's colliders, in blocks whose addresses never change. A freed record is
// handed out again before a new block is made, lowest address first among those of a block.
class ColliderRecords
{
public:
    ColliderRecords() = default;
    ColliderRecords(const ColliderRecords&) = delete;
    ColliderRecords& operator=(const ColliderRecords&) = delete;

    ColliderRecord* Acquire()
    {
        if (m_free.empty())
        {
            m_blocks.push_back(std::make_unique<ColliderRecord[]>(kBlock));
            ColliderRecord* const block = m_blocks.back().get();
            for (std::size_t i = kBlock; i > 0; --i) m_free.push_back(block + (i - 1));
        }
        ColliderRecord* const record = m_free.back();
        m_free.pop_back();
        return record;
    }
    void Release(ColliderRecord* record)
    {
        *record = ColliderRecord();
        m_free.push_back(record);
    }

private:
    static constexpr std::size_t kBlock = 64;
    std::vector<std::unique_ptr<ColliderRecord[]>> m_blocks;
    std::vector<ColliderRecord*> m_free;
};
