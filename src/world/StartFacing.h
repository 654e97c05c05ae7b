#pragma once
#include <glm/glm.hpp>

#include "world/Collision.h"

// Which way the player and the camera face at the start of a run.
//
// The camera starts looking along +z (yaw 0). When the cell in front of the
// start cell that way is floor, that stays. Otherwise the start faces the
// open neighbour (floor in the collision grid) with the longest straight
// run of floor cells, counted from the neighbour on until the first cell
// that is not floor or the maze's edge. Ties go to the first of +z, +x, -z,
// -x, so a maze always starts the same way. With no open neighbour at all,
// yaw 0 stays.
struct StartFacing {
  float cameraYaw = 0.0f;                   // radians; 0 looks along +z
  glm::vec3 direction{0.0f, 0.0f, 1.0f};    // the player's heading
};

StartFacing startFacing(const CollisionGrid& grid, int x, int y);
