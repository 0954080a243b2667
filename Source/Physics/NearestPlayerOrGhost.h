// Where the player or one of its ghosts is nearest to a point: for enemies that go for whichever
// is closest.
#pragma once

#include <glm/vec2.hpp>

// The centre of the bounding box nearest to the point among the "Default" box colliders of the
// current state's "Player" object and its "Ghost" objects. Without a player, or when none of them
// has a box collider, the point itself.
glm::vec2 NearestPlayerOrGhost(const glm::vec2& point);
