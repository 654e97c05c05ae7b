#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The game's command line, parsed into plain data before anything of
// Allegro or OpenGL starts:
//
//   tarvish [--settings FILE] [MAZE]            play MAZE, or the shipped maze
//   tarvish [--settings FILE] --menu            the title screen and its menus
//   tarvish --check-pack DIR                    check a pack of mazes, no window
//   tarvish [--settings FILE] --random N [--seed S]
//                                               play a fresh random maze
//   tarvish --random N [--seed S] --save OUT.png  write it instead, no window
//   tarvish --check MAZE [--picture OUT.png] [--fix FIXED.png]
//                                               check a maze image, no window;
//                                               mend a copy of it
//   tarvish [--settings FILE] --edit MAZE.png [--size W H]
//                                               edit a maze image (a new one
//                                               if it is not there)
//   tarvish [--settings FILE] --write-settings  write a file of the defaults
//   tarvish --verify RUN|DIR [MAZE]             play run files again, no
//                                               window: do they hold?
//   tarvish [--settings FILE] --replay RUN [MAZE] [--seek T] [--screenshot OUT.png]
//                                               watch a run file played
//   tarvish --help | --version
//
// A maze path is relative to the working directory, as any file named on a
// command line; it is not one of the game's assets.

constexpr const char* kTarvishVersion = "1.0";

struct CommandLine {
  enum class Action {
    Play, Menu, Check, CheckPack, SaveRandom, Help, Version, WriteSettings, Verify, Replay, Edit, Error
  };
  Action action = Action::Play;
  std::string maze;     // empty: the shipped maze (playing only)
  std::string picture;  // --picture: where the checker draws the maze; empty for none
  std::string settings; // --settings: the settings file; empty for the usual one
  std::string fix;      // --fix: where the checker writes a mended copy; empty for none
  std::string error;    // Action::Error: the one line that says what is wrong
  // --random N: a random maze of N x N cells instead of a maze image; 0 for
  // none. --seed S: its seed (without one, the game draws a seed).
  int randomSize = 0;
  bool seedGiven = false;
  uint64_t seed = 0;
  std::string save;  // --save: where the random maze is written instead of played
  // --verify RUN, --replay RUN: the run file (or, to verify, a folder of
  // them); MAZE then names the maze to play it on, else its own.
  std::string run;
  // --seek T: the tick a replay starts at; --screenshot OUT.png: where the
  // replay's frame at that tick (or at the run's end) is written.
  bool seekGiven = false;
  uint32_t seek = 0;
  std::string screenshot;
  // --check-pack DIR: the pack's folder.
  std::string pack;
  // --edit MAZE.png: the maze opened in the editor (in `maze`); --size W H:
  // the size of a new one, when MAZE.png is not there.
  bool sizeGiven = false;
  int newWidth = 0, newHeight = 0;
};

// `args` are the arguments after the program's name. Options and the maze
// may come in any order; "--" ends the options, so a maze whose name begins
// with "-" can be given after it. --help and --version win over anything
// after them; the first mistake found ends the parse.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The usage lines, each ending in a newline.
const char* usageText();
// Usage and what each option does, for --help; the controls are listed
// after it, from the bindings the settings give.
const char* helpText();
