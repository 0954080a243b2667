// The overlay over a lost level: a short picture animation, then "Retry" (a fresh instance of the
// level it holds) or "Quit to Main Menu". Without a level to retry only the way back remains.
#pragma once

#include "Engine/States/GameState.h"

class GameOverGameState : public GameState
{
public:
    // levelToRetry may be null (a death with too little recorded history).
    explicit GameOverGameState(GameState* levelToRetry);
    ~GameOverGameState() override;

    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

    GameState* GetLevelToRetry() const { return m_levelToRetry; }

private:
    GameState* m_levelToRetry;
};
