#pragma once
#include <cstdint>
#include <string>

#include "app/RunFile.h"

// The runs a player has won, kept as run files beside the best times:
//
//   <data folder>/tarvish/runs/<maze's hash, 16 hex digits>/last.tvr
//   <data folder>/tarvish/runs/<maze's hash, 16 hex digits>/best.tvr
//
// last.tvr is the latest won run of the maze; best.tvr the run of its best
// time, written when a run sets a new best (never over a better one another
// game wrote meanwhile). Each is written whole or not at all.

// The folder of a maze's runs; "" when there is nowhere to keep them.
std::string mazeRunsFolder(uint64_t mazeHash);

// Keeps a won run: last.tvr, and best.tvr when `newBest`. One line for a
// file that could not be written.
void keepWonRun(const RunFile& run, bool newBest);

// This maze's best run, when it has one that agrees with its best time
// (`bestTicks`): false otherwise (none kept, unreadable, another maze's,
// another time: the best time stands without a ghost).
bool bestRunOf(uint64_t mazeHash, uint32_t bestTicks, RunFile& out);
