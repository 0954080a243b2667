// A synthetic level for the frame history: 250 static tiles (transform, sprite, box collider) and
// 50 moving objects (transform, sprite, box collider, body) whose positions and velocities change
// every frame. The benchmark records 1800 snapshots of it; tests can record a few.
//
// The objects are built directly, never initialised, so nothing reaches the graphics system or
// the physics world. Sprite, collider and body are the game's SpriteComponent, BoxCollider and
// RigidBody once the frame history can compare them (their classes override HasSameRestoredState),
// else stand-ins of their state size; DescribeComponents says which.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

class GameObject;

namespace Scenes
{
class SnapshotScene
{
public:
    static constexpr int kTileCount = 250;
    static constexpr int kMoverCount = 50;

    SnapshotScene();
    ~SnapshotScene();
    SnapshotScene(const SnapshotScene&) = delete;
    SnapshotScene& operator=(const SnapshotScene&) = delete;

    // Every object, in the order a frame records them.
    const std::vector<GameObject*>& GetObjects() const { return m_order; }
    const std::vector<GameObject*>& GetMovers() const { return m_movers; }
    // Puts every mover where it is at the given frame (its position and velocity).
    void Step(int frame);
    // Where mover m stands at the given frame.
    static glm::vec2 MoverPosition(int mover, int frame);
    static glm::vec2 MoverVelocity(int mover, int frame);
    // The velocity a mover's body holds.
    glm::vec2 BodyVelocity(const GameObject& mover) const;
    // Whether restoring a frame puts the bodies' velocities back (the stand-in does; the game's
    // body restores nothing).
    bool BodiesRestoreVelocity() const { return !m_gameBodies; }
    // The class names of the sprite, collider and body components in use, with their sizes.
    std::string DescribeComponents() const;

private:
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_order;
    void AddSprite(GameObject& object, const std::string& texture) const;
    void AddCollider(GameObject& object) const;

    std::vector<GameObject*> m_movers;
    bool m_gameSprites;
    bool m_gameColliders;
    bool m_gameBodies;
};
}  // namespace Scenes
