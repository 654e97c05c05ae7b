#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/MazeGenerator.h"
#include "world/MazeScan.h"

// Random mazes: `tarvish --random N [--seed S]`. A fresh perfect maze of
// N x N cells, the black border included, with the red start in the
// top-left room, (1, 1), and one exit on the border as far from the start
// as the maze allows. The same N and seed give the same maze on every
// machine: the generator's own random numbers and integer arithmetic only.

// N is odd (rooms sit at odd cells, and the border must be wall all round)
// and from 5 (two rooms a side, so there is somewhere to go) to 2047 (the
// largest odd size within the game's 2048 x 2048 cells).
constexpr int kRandomMazeMinSize = 5;
constexpr int kRandomMazeMaxSize = 2047;
constexpr bool randomMazeSizeAllowed(int size) {
  return size >= kRandomMazeMinSize && size <= kRandomMazeMaxSize && size % 2 == 1;
}

// The start room of every random maze.
constexpr int kRandomMazeStartX = 1;
constexpr int kRandomMazeStartY = 1;

// Where a maze's exit was opened, and how far it is from the start.
struct MazeExitCell {
  int x = -1, y = -1;  // the border cell knocked out; -1 when none could be
  int steps = -1;      // cells walked from the start to it
};

// Opens one exit in a perfect maze image (rooms at odd cells, the border
// all wall): the border cell beside the room that is farthest from
// (startX, startY) along the corridors among the rooms next to the border.
// Being a perfect maze, the way there is the only way, so it is the longest
// way to any exit the maze could have. Ties go to the first such room in
// reading order (row by row, left to right); a room in a corner gets its
// exit below it, else to its right, else above, else to its left.
MazeExitCell openFarthestExit(MazeImage& maze, int startX, int startY);

// A random maze of size x size cells from `seed`: generatePerfectMaze, the
// start at (1, 1) made red, and the exit opened by openFarthestExit. The
// size must be allowed (randomMazeSizeAllowed); `exit` gets the exit.
MazeImage generateRandomMaze(int size, uint64_t seed, MazeExitCell* exit = nullptr);

// A maze image's pixels as the builder's cells, row by row from the top,
// exactly as the loader reads the PNG that --save writes of it (opaque).
std::vector<MazeCell> mazeCellsOf(const MazeImage& maze);

// "Random maze 41 x 41, seed 7": said whenever a random maze is made, so
// that a good one can be played again and shared.
std::string randomMazeLine(int size, uint64_t seed);
