#pragma once
#include <cstdint>
#include <string>

#include "world/MazeCheck.h"

// What the maze editor says in words, from the live check's report and the
// editor's own cells: the lines of its status bar. No OpenGL; the verdict
// is the checker's own line (cli/CheckCommand.h), word for word.

// The nearest way out the report found from where the player starts: an
// exit or a goal cell, whichever is fewer steps away (the exit on a tie,
// as the checker lists it first).
struct WayOut {
  bool reachable = false;
  bool goal = false;  // a goal cell, else an exit on the border
  CellPos cell;
  int64_t steps = 0;
};
WayOut nearestWayOut(const MazeReport& report);

// "Verdict: playable." as --check prints it, without its newline.
std::string verdictText(const MazeReport& report);
// "Way out: 23 steps from the start to the goal (14, 10). Out of reach:
// none." The steps and the count are the checker's own figures.
std::string wayText(const MazeReport& report);
// Said as soon as a paint makes it so, before any check: "" for one red
// cell, else what none or several mean.
std::string startText(int64_t redCells);
// The cell under the pointer: "(3, 4) wall", "(6, 6) (0, 255, 0): means
// nothing (empty, solid)", with a near miss and an alpha below 255 named.
std::string cellText(int x, int y, const MazeCell& cell);
// What the checker's --fix would mend ("" for nothing): near misses set to
// their colours, alphas to 255, offered with its key.
std::string mendText(const MazeReport& report);

// A status line too wide for `width` overlay pixels (as overlay/TextLayout.h
// lays it out), split at its last space that leaves a head that fits:
// `head` that much, `tail` the rest indented by two spaces. One that fits,
// or has no such space, is all head and an empty tail.
void splitToFit(const std::string& line, float width, std::string& head, std::string& tail);
