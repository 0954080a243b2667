// The played levels of the first world (W1_L1, W1_L2, W1_L3): the shared behaviour of a level
// state, which each level class configures with its rules.
//
// A level loads its level file, stands still until the player's first input, plays the level
// music, shows the tutorial billboard for the player's device, counts down and shows the score
// (the square of the time left). Touching the "VictoryBox" wins: the vortex opens, the player
// becomes immune to enemies, and 1.5 s later the time left is scored and the victory overlay
// shows the score and leads on to the next level. Running out of time or touching a "DeathBox"
// loses: the game-over overlay offers a fresh instance of the level. Whichever of the two starts
// first is the only one that ever starts.
//
// The level file must hold the objects "Billboard" (a sprite) and "Parallax" (the backdrop);
// a file without either raises MissingLevelObject naming the file.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Tracer.h"
#include "Engine/States/GameState.h"
#include "GameStates/Levels/LevelBaseData.h"
#include "GameStates/Levels/Statistics.h"

class GameObject;

// Gives the object the level music as a sound component that plays it when the object
// initialises and stops it when the object shuts down: under the name "Default", or "LevelMusic"
// when the object has a sound component of that name already.
void AddLevelMusic(GameObject& object);

// How one level differs from the others.
struct LevelRules
{
    const char* billboardController;  // the billboard's picture with a pad connected
    const char* billboardKeyboard;    // and without
    // The level music also rides on the player: a sound component that plays it once more when
    // the player initialises and stops it when the player shuts down.
    bool playerMusic = false;
    // The update tests the first death box before the countdown, and the victory there instead
    // of in the always hook.
    bool deathFirst = false;
    // The backdrop uses the second scenery.
    bool secondScenery = false;
    // The victory overlay offers the credits instead of a next level.
    bool lastLevel = false;
};

class LevelGameState : public GameState, public NamedLevelState
{
public:
    class MissingLevelObject : public Tracer::Exception
    {
    public:
        MissingLevelObject(const std::string& file, const std::string& object)
            : Tracer::Exception("The level file '" + file + "' has no object named '" + object + "'")
        {
        }
    };

    static constexpr float kRecordInterval = 1.0f / 60.0f;
    static constexpr float kVictoryDelay = 1.5f;  // seconds from the touch to the overlay
    static constexpr const char* kMusic = "music/music_level1";
    static constexpr const char* kVictoryStinger = "SFX/Misc/stinger_level_complete";

    void OnLoad() override;
    void OnInitialize() override;
    void OnUpdate(float* dt) override;
    void OnUpdateAlways(float* dt) override;
    void DrawUI() override;
    void OnVictory() override;
    void OnDefeat() override;
    void OnShutdown() override;
    void OnUnload() override;

    bool IsVictoryHandled() const { return m_victoryHandled; }
    bool IsDefeatHandled() const { return m_defeatHandled; }
    const Statistics& GetStatistics() const { return m_statistics; }
    LevelBaseData& GetLevelData() const { return *m_levelData; }
    const std::vector<GameObject*>& GetDeathBoxes() const { return m_deathBoxes; }
    // The score the HUD showed last ("Score: %i").
    int GetShownScore() const { return m_shownScore; }

protected:
    // Takes ownership of data, as the state's data.
    LevelGameState(LevelBaseData* data, const LevelRules& rules);
    // A fresh state of the level that follows this one.
    virtual GameState* NewNextLevel() const = 0;

private:
    // The player touched a death box (the first one only, or any); calls OnDefeat then.
    bool CheckFirstDeathBox();
    void CheckDeathBoxes();
    void CheckVictoryBox();
    // Asks the death boxes and the victory box whether the player overlaps them (each frame the
    // physics runs, before the flags are read).
    void CheckOverlaps();
    // Destroys what has fallen below the lowest death box: every box lets everything but the
    // player through, so an enemy or a piece that falls into a pit would otherwise fall for ever
    // (and a fallen Jumper would still count among the Moros's summons).
    void RemoveFallenObjects();
    void ShowScore();
    void ScoreVictory();
    GameObject& RequireObject(const char* name);

    LevelBaseData* m_levelData;
    LevelRules m_rules;
    bool m_victoryHandled = false;
    bool m_godModeByVictory = false;  // the victory turned god mode on; it ends with the level
    bool m_defeatHandled = false;
    std::vector<GameObject*> m_deathBoxes;
    bool m_hasFallLine = false;
    float m_fallLine = 0.0f;  // the lowest death box's bottom edge
    Statistics m_statistics;
    int m_shownScore = 0;
};
