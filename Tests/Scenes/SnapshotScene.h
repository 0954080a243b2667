// A level for the frame history built from the game's own classes only: 250 still tiles
// (transform, sprite, box collider), 50 moving bodies (transform, sprite, box collider, rigid
// body), the skeleton-animated "Player" (transform, skeleton animation, box collider, rigid body)
// and a "Parallax" backdrop with its seven scrolling layers (a transform and a sprite per tile,
// 15 sprites with the background). Every frame the bodies move and change velocity, the player
// runs and its animation advances, and the backdrop's tiles scroll; now and then a mover flips
// its gravity or picture and the player changes animation, so that every restored field changes.
//
// The objects are built directly and never initialised, except the player's skeleton animation
// (its skeleton loads from the run folder, with no graphics system to file it in), so nothing
// reaches the graphics system or the physics world. The benchmark records 1800 snapshots of it;
// tests record a few.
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
    static constexpr int kParallaxLayers = 7;

    SnapshotScene();
    ~SnapshotScene();
    SnapshotScene(const SnapshotScene&) = delete;
    SnapshotScene& operator=(const SnapshotScene&) = delete;

    // Every object, in the order a frame records them.
    const std::vector<GameObject*>& GetObjects() const { return m_order; }
    const std::vector<GameObject*>& GetMovers() const { return m_movers; }
    GameObject& GetPlayer() const { return *m_player; }
    GameObject& GetParallax() const { return *m_parallax; }
    // Puts every moving part where it is at the given frame.
    void Step(int frame);
    // Where mover m stands at the given frame, and its body's velocity.
    static glm::vec2 MoverPosition(int mover, int frame);
    static glm::vec2 MoverVelocity(int mover, int frame);
    // The class names and sizes of the components in use.
    std::string DescribeComponents() const;

private:
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_order;
    std::vector<GameObject*> m_movers;
    GameObject* m_player = nullptr;
    GameObject* m_parallax = nullptr;
};
}  // namespace Scenes
