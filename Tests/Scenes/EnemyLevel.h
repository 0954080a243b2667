// A level for the enemy tests and benchmarks: an engine of its own (no window) with the game's archetypes, a
// level state, and frames that run the real timed actions, event dispatch, physics step and object
// updates at 60 frames a second. Skeletons are left out of the archetypes unless asked for (their
// boxes fit to them a few frames in, which the movement tests do not want); the enemies work
// without them.
//
// The player is a stand-in built here: an object "Player" with a transform, a dynamic body without
// gravity and a box collider "Default".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Engine.h"

class EngineClock;
class FrameDeque;
class GameObject;
class GameObjectManager;
class GameStateManager;
class ObjectSnapshot;

namespace Scenes::Enemies
{
constexpr float kFrameTime = 1.0f / 60.0f;
// A little under a frame, so that the recorder takes one snapshot in every frame.
constexpr float kRecordInterval = 0.016f;

class Level
{
public:
    struct Options
    {
        // > 0: the recorder thread snapshots the level at that interval.
        float recordInterval = 0.0f;
        // The archetypes keep their skeleton components (loaded from the run folder).
        bool skeletons = false;
        // The graphics system is initialised on the current GL context, updated and rendered in
        // every frame, with the level art loaded (implies skeletons).
        bool graphics = false;
    };

    explicit Level(float recordInterval = 0.0f, bool skeletons = false);
    explicit Level(const Options& options);
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // One frame of the engine: logic, then the drawing side (where the recorder overlaps).
    void RunFrame();
    void RunFrames(int count);
    // Runs frames until the predicate holds or the frames are used up; whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    GameObject* AddPlayer(const glm::vec2& position);
    // A static tile: a box of the given size at the centre, group 2.
    GameObject* AddTile(const glm::vec2& centre, const glm::vec2& size, const std::string& name = "Tile");
    // An initialised object of the archetype at the position.
    GameObject* Spawn(const std::string& archetype, const glm::vec2& position, const std::string& name = "");

    Engine& GetEngine() { return *m_engine; }
    GameObjectManager& Objects();
    GameStateManager& States();
    FrameDeque& History();
    // Runs on the main thread inside the drawing side of every frame, beside the recorder.
    void SetDrawWork(std::function<void()> work);

private:
    Engine* m_previous = nullptr;
    std::unique_ptr<Engine> m_engine;
    std::function<void()> m_drawWork;
};

glm::vec2 PositionOf(const GameObject& object);
void MoveTo(GameObject& object, const glm::vec2& position);
glm::vec2 VelocityOf(const GameObject& object);

// Restores one recorded object the way rewind does: its components through CopyStateFrom, and the
// object back to life when it was alive in the recording but has been destroyed since.
void RewindObject(const ObjectSnapshot& snapshot, GameObjectManager& objects);
// The recorded snapshot of the object in the frame k frames back; null when it was not recorded.
const ObjectSnapshot* FindSnapshot(FrameDeque& history, std::size_t back, const GameObject* object);
} // namespace Scenes::Enemies
