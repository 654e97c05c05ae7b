#pragma once
#include <string>
#include <vector>

#include "app/Game.h"

// The one Game of this test binary: initialised (window, OpenGL context,
// shader programs, timer and queue) but never run.
Game& testGame();
// What standard output received while the game was initialised.
const std::string& startupOutput();

// Drains OpenGL's error flags; empty when no error was raised.
std::vector<GLenum> glErrors();

// Runs fn with standard output captured and returns what it printed.
template <typename Fn>
std::string captureStdout(Fn fn);

std::string beginCapture();
std::string endCapture();

template <typename Fn>
std::string captureStdout(Fn fn) {
  beginCapture();
  fn();
  return endCapture();
}
