#pragma once
#include <string>
#include <vector>

#include "app/Camera.h"
#include "app/Game.h"

inline glm::mat4 perspectiveMatrixForTest(float fov) { return perspectiveMatrix(fov); }

// The one Game of this test binary: initialised (window, OpenGL context,
// shader programs, timer and queue) but never run.
Game& testGame();
// What standard output received while the game was initialised.
const std::string& startupOutput();

// The game and OpenGL state right after start-up, before any test ran.
struct StartupState {
  bool depthTest, cullFace;
  GLint depthFunc;
  int32_t mouseX, mouseY, frameCount;
  bool redraw, quit;
  float cameraPitch, fieldOfView, zoom;
};
const StartupState& startupState();

// Lets go of a test's level: its scenes, grid, sky, particles and overlay,
// and puts the player back at the origin, so the next test starts empty.
void releaseLevel(Game& game);

// A generated maze with its cell (1, 1) made the red start, built into the
// game's scene 1 (and grid) at these measures, the player on its start;
// what building printed is dropped. Returns the scene.
struct MazeImage;
Scene* buildMazeLevel(Game& game, MazeImage& maze, float wallHeight, float cell);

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
