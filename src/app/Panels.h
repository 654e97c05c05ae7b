#pragma once
#include <array>
#include <string>

#include "app/KeyBindings.h"

// The panels the player opens: the pause (P, or the focus going to another
// window) and the controls (F1). While paused nothing moves and the clock
// stands; P or a click in the window goes on.
struct Panels {
  bool paused = false;
  bool controlsShown = false;

  // The controls, one line each, from the live key bindings: made once when
  // the bindings are set, so drawing them allocates nothing.
  static constexpr int kControlLines = 16;
  std::array<std::string, kControlLines> controls;
  std::string runAgain;  // "R: run again"
  std::string race;      // "R: race the best run's ghost"
  std::string nextMaze;  // "N: next maze"
  std::string goOn;      // "P or a click: go on"
  void describeControls(const KeyBindings& keys);
};

// The same lines for --help, each ending in a newline.
std::string controlsText(const KeyBindings& keys);
