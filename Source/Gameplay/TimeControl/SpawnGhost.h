// Creates the ghost that replays a rewound span: the object "Ghost" from the archetype "Ghost" at
// the given place, initialised, its skeleton on render layer 10 (the ghosts' layer, drawn through
// the tape-rewind effect), replaying the given player parts (newest first). The name keeps the
// ghost out of the recorded frames.
#pragma once

#include <vector>

#include "Gameplay/TimeControl/ObjectSnapshot.h"

class GameObject;
class GameState;
class Transformation;

constexpr int kGhostLayer = 10;

// std::out_of_range when the archetype has no C_SpineAnimation "Default".
GameObject* SpawnGhost(GameState& state, std::vector<ObjectSnapshot> parts, const Transformation& at);
