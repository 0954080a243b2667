// The screen the game opens on until its intro and menus exist: the first level's scenery
// scrolling past while the player runs through a few of its moves, two enemies idle on the
// floor and sparks fly from the player's feet, under the game's title.
//
// The objects come from the level file "Data/Game/Levels/Showcase.level". The camera drifts to
// the right; the player and its sparks keep pace with it, and floor tiles and enemies that fall
// behind the left edge of the screen are moved on ahead, so the scene never runs out.
#pragma once

#include <cstddef>
#include <string>

#include "Engine/States/GameState.h"

class GameObjectManager;

class ShowcaseGameState : public GameState
{
public:
    GAME_STATE_NAME(ShowcaseGameState)
    ShowcaseGameState();

    // Loads the scenery, skeleton and floor art, then places the level's objects.
    void OnLoad() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

private:
    // Starts the next move of the player's cycle, cross-fading from the one before.
    void StartMove(std::size_t index);
    void UpdatePlayer(float dt, float cameraX);
    // Moves the objects of that name that are wholly left of the screen on by span.
    void WrapObjects(const std::string& name, float cameraX, float halfWidth, float span);

    std::size_t m_move = 0;
    float m_moveTime = 0.0f;
    float m_sparkTime = 0.0f;
    bool m_mixesSet = false;
};
