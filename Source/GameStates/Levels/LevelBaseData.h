// The data of a level state: the state's objects and camera (GameStateBaseData), the level's
// player object and its countdown. LoadLevel loads the level's art and its level file and points
// the camera at the player; CreateHUD puts the time gauge, the ability icons and the timer bar
// on screen.
//
// Level states name themselves with LEVEL_STATE_TYPE, which gives each its "class X" type name;
// the level's name (and so its level file and its art folder) is that name without "class " and
// without "GameState": W1_L1GameState plays "Data/Game/Levels/W1_L1.level".
#pragma once

#include <string>

#include "Engine/States/GameStateBaseData.h"
#include "Graphics/Hud/LevelTimer.h"

class GameObject;
class GameState;

// The "class X" type name of a level state, as the level data and the HUD read it.
class NamedLevelState
{
public:
    virtual ~NamedLevelState() = default;
    virtual const std::string& GetStateTypeName() const = 0;
};

#define LEVEL_STATE_TYPE(T)                                                        \
public:                                                                            \
    static const std::string& StateTypeName()                                      \
    {                                                                              \
        static const std::string name("class " #T);                                \
        return name;                                                               \
    }                                                                              \
    const std::string& GetStateTypeName() const override { return StateTypeName(); } \
    const char* GetStateName() const override { return #T; }

class LevelBaseData : public GameStateBaseData
{
public:
    // The folder the level states load their level files from.
    static constexpr const char* kLevelFolder = "Data/Game/Levels/";
    // The texture folders every level loads after its own, in this order.
    static const char* const kSharedTextureFolders[5];

    explicit LevelBaseData(unsigned timeLimitSeconds);
    // Switches bloom off unless the level already did when it was unloaded, then deletes the
    // objects.
    ~LevelBaseData() override;

    // "class W1_L1GameState" gives "W1_L1"; a name without "GameState" is kept whole after the
    // first space.
    static std::string LevelNameFromTypeName(const std::string& typeName);

    // Input suspended while it runs; the level's and the shared art, the level file's objects,
    // the player ("Player", null when the file has none), the camera following it, bloom on.
    // A missing level file raises the data-file error naming it.
    void LoadLevel(const std::string& stateTypeName, const std::string& folder);
    // The time gauge, dash and slam icons and the timer bar with its glow, in screen space. On a
    // second call (the level initialised again after a resize or a pop) the objects that exist
    // are only fitted to the window again: no second set is made.
    void CreateHUD();
    // Bloom off as the level leaves the screen. The level states call it when they unload: the
    // data itself is deleted only after the next state has loaded and may have switched bloom on
    // for itself.
    void ReleaseBloom();

    GameObject* GetPlayer() const override { return m_player; }
    LevelTimer& GetTimer() { return m_timer; }
    const std::string& GetLevelName() const { return m_levelName; }

private:
    GameObject* m_player = nullptr;
    LevelTimer m_timer;
    bool m_bloomReleased = false;
    std::string m_stateTypeName;
    std::string m_levelName;
};

// The "class X" type name of the current state when it is a level state; empty otherwise.
std::string CurrentLevelStateTypeName();
