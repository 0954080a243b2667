// A level for the tests of the level components: an engine without a window whose current state
// is a level with a player, objects with boxes and bodies built in it, and frames that run the
// object pass, the timed actions, the event dispatch and one physics step, as the engine does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

class Engine;
class GameObject;
class GameState;
class GameObjectManager;

class LevelTestWorld
{
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // How often the level's victory and defeat hooks ran.
    struct HookCounts
    {
        int victories = 0;
        int defeats = 0;
    };

    struct BoxSpec
    {
        std::string name = "Box";
        glm::vec2 position{0.0f, 0.0f};
        glm::vec2 size{64.0f, 64.0f};
        int physType = 0;  // 0: static
        std::uint32_t group = 1;
        bool gravity = true;
    };

    LevelTestWorld();
    ~LevelTestWorld();
    LevelTestWorld(const LevelTestWorld&) = delete;
    LevelTestWorld& operator=(const LevelTestWorld&) = delete;

    // An object with a "Default" transform, box and (for physType != 0) body. Like every object
    // made in a state, it is initialised at once, and so is each component added to it later.
    GameObject* AddBox(const BoxSpec& spec);
    // Initialises the object and lets its colliders join the world.
    void Start(GameObject* object);
    // count frames of kFrame seconds.
    void Run(int count = 1, float dt = kFrame);

    Engine& GetEngine() { return *m_engine; }
    GameObjectManager& Objects();
    // How many live (not shut down) objects bear the name.
    int CountLive(const std::string& name);
    const HookCounts& GetHookCounts() const { return m_counts; }
    // Another level of the same kind, sharing the counts.
    GameState* NewLevel();

private:
    HookCounts m_counts;
    Engine* m_previousEngine;
    std::unique_ptr<Engine> m_engine;
};
