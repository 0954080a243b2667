// A physics scene for tests and benchmarks: an engine of its own (no window) made the process's
// engine, and objects carrying a transform, a box or circle collider and, for simulated ones, a
// rigid body. Objects are initialised when added and join the world at the next Join (the
// event dispatch), as they would at the engine's dispatch point.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

class BoxCollider;
class CircleCollider;
class Engine;
class GameObject;
class PhysicsWorld;
class RigidBody;
class Transformation;

class PhysicsSceneRig
{
public:
    struct BoxSpec
    {
        std::string name = "Box";
        glm::vec2 position{0.0f, 0.0f};
        glm::vec2 size{64.0f, 64.0f};
        int physType = 0;  // 0: the collider makes its own static body
        std::uint32_t group = 1;
        std::uint32_t mask = 0;
        float rotation = 0.0f;
    };

    PhysicsSceneRig();
    // Shuts every object down, deletes them, then the engine; the previous engine is restored.
    ~PhysicsSceneRig();
    PhysicsSceneRig(const PhysicsSceneRig&) = delete;
    PhysicsSceneRig& operator=(const PhysicsSceneRig&) = delete;

    GameObject* AddBox(const BoxSpec& spec);
    GameObject* AddCircle(const std::string& name, const glm::vec2& position, float radius, int physType,
                          std::uint32_t group = 1);
    // Delivers the queued events: announced colliders and bodies join the world.
    void Join();
    // count engine-style updates with a frame time of 1/60 s (each runs one fixed step).
    void Step(int count = 1);

    Engine& GetEngine() { return *m_engine; }
    PhysicsWorld& World();
    const std::vector<GameObject*>& Objects() const { return m_objects; }

    // FNV-1a over the bit patterns of every object's translation and rotation, in the order the
    // objects were added.
    std::uint64_t HashPositions() const;

    static RigidBody& Body(const GameObject& object);
    static BoxCollider& Box(const GameObject& object);
    static CircleCollider& Circle(const GameObject& object);
    static Transformation& Transform(const GameObject& object);

private:
    GameObject* Adopt(std::unique_ptr<GameObject> object);

    Engine* m_previousEngine;
    std::unique_ptr<Engine> m_engine;
    std::vector<GameObject*> m_objects;  // owned
};
