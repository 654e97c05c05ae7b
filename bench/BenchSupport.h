#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "MazeBitmap.h"
#include "app/Game.h"
#include "world/MazeScan.h"

// Heap bytes in use and their peak since the last reset, counted by the
// benchmark binary's own operator new and delete.
size_t heapInUse();
size_t heapPeak();
void resetHeapPeak();
size_t heapAllocations();  // calls of operator new so far

// A game with its window and shader programs, made once per benchmark
// binary (needs an X display). Start-up's printing is silenced.
Game& benchGame();


// The same maze as the builder's work array.
std::vector<MazeCell> perfectMazeCells(int size, unsigned seed);
