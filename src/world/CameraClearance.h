#pragma once
#include <glm/glm.hpp>

#include "world/Collision.h"

// How far behind the player's head the third-person camera may sit without
// any part of its view starting inside a wall or under the floor.
//
// The camera looks from head - direction * distance. Solid cells of the
// collision grid stand as boxes from the floor up to wallHeight; the floor
// is the plane y = 0; outside the grid nothing stands. Every one of them is
// kept `margin` away, so the near plane (0.1 in front of the eye, wider at
// its corners) never cuts into a wall. Returns `distance` when the whole
// line from the head is clear, else the distance along it to the first
// solid thing (0 when that is the head itself). A box the head already
// stands in (the player squeezed into a wall's corner) is not counted.
//
// Looks only at the cells the line can reach, so its cost does not depend
// on the size of the maze; allocates nothing.
float clearCameraDistance(const CollisionGrid& grid, float cellSize, float wallHeight,
                          const glm::vec3& head, const glm::vec3& direction, float distance,
                          float margin);
