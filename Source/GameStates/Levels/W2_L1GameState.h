// The level W2_L1, which nothing in the game starts yet (see RecordedLevelGameState.h); its
// victory leads to W2_L2.
#pragma once

#include "GameStates/Levels/RecordedLevelGameState.h"

RECORDED_LEVEL_CLASS(W2_L1)
