#pragma once
#include <string>

// `tarvish --check-pack DIR`: checks a pack of mazes (app/MazePack.h) as
// the level checker checks a maze (cli/CheckCommand.h), without a window:
// its pack.ini, and every maze it lists: readable, playable by the
// checker's rules, with an exit or a goal cell the start reaches, not the
// same maze as another of the pack, and with a par time that can be beaten
// (no less than the fastest run the shortest way allows: a cell is 6 units,
// running covers one a tick) and is at most an hour. One line a maze, then
// the verdict. Returns the exit status: 0 playable, 1 problems, 2 the pack
// (its pack.ini) or a maze of it cannot be read.
int runCheckPackCommand(const std::string& folder);

// The fastest a maze can be run, in ticks, `steps` cells from the start to
// its nearest way out.
constexpr int fastestRunTicks(long long steps) { return static_cast<int>(steps * 6); }
