#pragma once
#include "world/MazeScan.h"

// Ground round the maze: past its border there is grass to stand on, not a
// void, so a player who walks out through an exit stands on something and
// the maze seen from beyond its border sits in a field. Four flat strips
// (two triangles each) just under the floor's height, from the maze's outer
// edge out to `reach` world units beyond it on every side, the texture
// repeating once a cell in the world's own coordinates. Not walked on by the
// simulation (it never was), only drawn.
MeshArrays borderGround(int mazeWidth, int mazeHeight, float cellSize, float reach);
