#pragma once
#include <string>

#include "app/MazeSource.h"

// `tarvish --random N [--seed S] --save OUT.png`: makes the random maze and
// writes it as a PNG (one pixel a cell, exactly what the game would play)
// instead of playing it. No window, no display needed. Prints the maze's
// line with its seed, then where it went; returns the exit status: 0
// written, 1 not (the reason printed).
int runSaveRandomCommand(const MazeSource& source, const std::string& path);
