// The enemy tests run in the shared enemy level (Tests/Scenes/EnemyLevel.h).
#pragma once

#include "Scenes/EnemyLevel.h"

namespace AITest = Scenes::Enemies;
