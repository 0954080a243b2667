// Creates frequently needed objects in a given game state's object manager.
#pragma once

#include <string>

class GameObject;
class GameState;

// An initialised object named "Default" built from the archetype, its "Default" transform moved
// to (x, y). Every object made this way is named "Default", whatever its archetype.
GameObject* SpawnArchetypeAt(GameState* state, const std::string& archetype, float x, float y);
