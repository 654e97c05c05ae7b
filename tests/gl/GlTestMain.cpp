/*
 * Runs the OpenGL test binary around a single game object that lives from before the first test
 * until after the last. The entry point initialises it, snapshots its state and then hands over to
 * GoogleTest. Tests share that object, so whatever one changes stays changed for the next unless
 * it is put back.
 */
#include "GlTestMain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "TempFiles.h"
#include "world/MazeGenerator.h"

namespace {
// Null until main creates it, so testGame() must not be called from static initialisers.
Game* game = nullptr;
std::string startup;
StartupState state;
}  // namespace

Game& testGame() { return *game; }
const std::string& startupOutput() { return startup; }
const StartupState& startupState() { return state; }

void releaseLevel(Game& game) {
  game.sceneStack.clear();
  game.mazeGrid.clear();
  game.skyboxModel.release();
  game.particles.release();
  game.gui.release();
  game.player.position = glm::vec3(0);
  game.player.boxCenter = glm::vec3(0, 1, 0);
}

Scene* buildMazeLevel(Game& game, MazeImage& maze, float wallHeight, float cell) {
  // Only green and blue are cleared; the cell comes out red because its red byte is already high,
  // as on a white floor pixel.
  maze.pixel(1, 1)[1] = 0;  // the start: red
  maze.pixel(1, 1)[2] = 0;
  // The generator's pixels are four bytes each, as a maze's cells are.
  std::vector<MazeCell> cells(static_cast<size_t>(maze.width) * static_cast<size_t>(maze.height));
  std::memcpy(cells.data(), maze.rgba.data(), maze.rgba.size());
  // Replacing slot 1 destroys the scene a previous call left there.
  game.sceneStack.resize(9);
  game.sceneStack[1] = std::make_unique<Scene>();
  Scene* scene = game.sceneStack[1].get();
  captureStdout([&] {
    MazeLayout layout = scene->buildFromCells(cells, maze.width, maze.height, wallHeight, cell,
                                              game.textureProgram);
    game.mazeGrid = std::move(layout.grid);
    game.player.position = layout.start;
  });
  return scene;
}

std::vector<GLenum> glErrors() {
  std::vector<GLenum> errors;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) errors.push_back(e);
  return errors;
}

std::string beginCapture() {
  // Text still in stdio's buffer would otherwise land in the capture.
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  return {};
}

std::string endCapture() {
  // Pushes buffered output into the capture before standard output is restored.
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Best times go to the test's scratch folder, never the user's.
  setenv("XDG_DATA_HOME", (scratchDir() / "data").c_str(), 1);
  game = new Game(NoRun{});
  int status = 0;
  startup = captureStdout([&] { status = game->initialize(); });
  if (status != 0) {
    std::fprintf(stderr, "could not initialise the game:\n%s\n", startup.c_str());
    return 1;
  }
  captureStdout([&] { game->setDefaults(); });
  state.depthTest = glIsEnabled(GL_DEPTH_TEST);
  state.cullFace = glIsEnabled(GL_CULL_FACE);
  glGetIntegerv(GL_DEPTH_FUNC, &state.depthFunc);
  state.mouseX = game->mouseX;
  state.mouseY = game->mouseY;
  state.frameCount = game->frameCount;
  state.redraw = game->redraw;
  state.quit = game->quit;
  state.cameraPitch = game->cameraPitch;
  state.fieldOfView = game->fieldOfView;
  state.zoom = game->zoom;
  int result = RUN_ALL_TESTS();
  // Fails the run even when each test passed; a test that raises an error on purpose must restore
  // the counter.
  if (game->counters.openglErrors != 0) {
    std::fprintf(stderr, "the game's own frames raised %llu OpenGL errors\n",
                 static_cast<unsigned long long>(game->counters.openglErrors));
    result = 1;
  }
  delete game;
  return result;
}
