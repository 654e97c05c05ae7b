#pragma once
#include <cstdint>
#include <string>

// `tarvish --random N [--seed S] --save OUT.png`: makes the random maze and
// writes it as a PNG (one pixel a cell, exactly what the game would play)
// instead of playing it. No window, no display needed. Prints the maze's
// line with its seed, then where it went; returns the exit status: 0
// written, 1 not (the reason printed).
int runSaveRandomCommand(int size, uint64_t seed, const std::string& path);
