#pragma once
#include "app/Settings.h"
#include "cli/CommandLine.h"

// `tarvish [--settings FILE] --edit MAZE.png [--size W H]`: the game started
// with the maze editor up (app/EditorScreen.h) on MAZE.png, its level the
// same maze, so a playtest of it unchanged plays at once. A maze that is
// not there is a new one: kNewMazeWidth x kNewMazeHeight cells (or W x H)
// of floor inside a border of wall, written only when it is saved. One that
// is there but cannot be read is the player's mistake, said on standard
// error with its reason before any window opens (status 2), as for a maze
// named to be played. Returns the exit status.
int runEditCommand(const CommandLine& command, Settings settings);
