#pragma once
#include <string>

#include "world/MazeCheck.h"

// `tarvish --check MAZE [--picture OUT.png]`: reads the maze image as the
// game does, prints what the game will make of it and, if asked, draws it.
// Starts Allegro's system and image add-on only: no window, no OpenGL, no
// display needed. Returns the exit status: 0 playable, 1 problems, 2 the
// image cannot be read or is too large, or the picture cannot be written.
int runCheckCommand(const std::string& maze, const std::string& picture);

// The report's findings, every line ending in a newline; the verdict line
// comes apart, as the command prints it last, after the picture's line.
std::string formatMazeReport(const MazeReport& report);
std::string formatVerdict(const MazeReport& report);
