// The overlay over a won level: the score, the way on to the next level (or the credits after
// the last one), and the score entered into the high-score list.
#pragma once

#include "Engine/States/GameState.h"

class VictoryGameState : public GameState
{
public:
    // nextLevel: the state whose fresh instance the advance request starts; score: shown and
    // recorded; lastLevel: the won level was the game's last.
    VictoryGameState(GameState* nextLevel, int score, bool lastLevel);
    ~VictoryGameState() override;

    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

    int GetScore() const { return m_score; }
    bool IsLastLevel() const { return m_lastLevel; }
    GameState* GetNextLevel() const { return m_nextLevel; }

private:
    GameState* m_nextLevel;
    int m_score;
    bool m_lastLevel;
};
