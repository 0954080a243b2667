/*
 * Configures LevelGameState for W1_L3, with more rules switched on than in W1_L1 and W1_L2.
 */
#include "GameStates/Levels/W1_L3GameState.h"

#include "GameStates/Levels/W1_L1GameState.h"

namespace
{
LevelRules Rules()
{
    LevelRules rules;
    rules.billboardController = "Slam_Tutorial_Controller.png";
    rules.billboardKeyboard = "Slam_Tutorial_Keyboard.png";
    rules.playerMusic = true;
    rules.deathFirst = true;
    rules.secondScenery = true;
    rules.lastLevel = true;
    return rules;
}
}  // namespace

W1_L3GameState::W1_L3GameState() : LevelGameState(new W1_L3Data(), Rules()) {}

GameState* W1_L3GameState::NewInstance() { return new W1_L3GameState(); }

// Closes the ring back to W1_L1. Each successor is created only when asked for, so the ring does
// not recurse.
GameState* W1_L3GameState::NewNextLevel() const { return new W1_L1GameState(); }
