#pragma once
#include <string>

#include "base/Palette.h"
#include "world/MazeCheck.h"
#include "world/MazeFix.h"

// `tarvish --check MAZE [--picture OUT.png] [--fix FIXED.png]`: reads the
// maze image as the game does, prints what the game will make of it and, if
// asked, draws it. With a fix path it first writes a mended copy there
// (world/MazeFix.h), says what it changed, and checks and draws the copy,
// read back from disk. Nothing of Allegro or OpenGL: no display needed.
// Returns the exit status: 0 playable, 1 problems, 2 the image cannot be
// read or is too large, or the picture or the copy cannot be written.
// The picture is drawn in `palette` (the settings' [view] palette).
int runCheckCommand(const std::string& maze, const std::string& picture, const std::string& fix,
                    Palette palette = Palette::Standard);

// The report's findings, every line ending in a newline; the verdict line
// comes apart, as the command prints it last, after the picture's line.
std::string formatMazeReport(const MazeReport& report);
std::string formatVerdict(const MazeReport& report);
// What a fix changed ("Fixed: 12 cells made red (255, 0, 0), 3 made white
// (255, 255, 255); 40 alphas set to 255."), and what it left.
std::string formatFix(const MazeFixCounts& counts);
