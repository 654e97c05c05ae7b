#pragma once
#include <cstdint>
#include <string>

#include "app/RunFile.h"

// `tarvish --verify RUN [MAZE]`: plays a run file again without a window or
// OpenGL, on the maze named, or else the one the run remembers (a random
// maze by its size and seed, an image by the path it was played from), and
// says in one line the maze, the time and whether it holds. Status 0 when it
// holds; 1 when it does not (the first tick whose state's checksum differs
// from the run's, or the maze changed since); 2 for a file that is not a
// run file, or a maze that cannot be had.
//
// `tarvish --verify DIR`: every run file (*.tvr) in the folder and the
// folders below it, as a table sorted by time, the runs that hold first: a
// leaderboard shared as a folder of files. Its status is the worst of
// theirs.

struct RunVerdict {
  enum class Kind { Holds, DoesNotHold, MazeChanged, NotARun, NoMaze };
  Kind kind = Kind::NotARun;
  std::string maze;  // "Random maze 41 x 41, seed 7", or the image's path
  RunResult result = RunResult::Unfinished;
  uint32_t clockTicks = 0;
  // What is wrong: why it is not a run file, why the maze cannot be had,
  // where the run stops holding.
  std::string why;
};

// The verdict on one run, played again on `maze` (empty: the run's own).
RunVerdict verifyRun(const RunFile& run, const std::string& maze);
RunVerdict verifyRunFile(const std::string& path, const std::string& maze);

int runVerifyCommand(const std::string& target, const std::string& maze);
