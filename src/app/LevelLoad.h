#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "world/MazeImage.h"
#include "world/MazeScan.h"
#include "world/Scene.h"

// What a level's load hands over: how the reading went and, when it was
// read and scanned, the scene (its models not yet made) with the collision
// grid and the start.
struct LoadedLevel {
  LoadedImage read;
  double readSeconds = 0.0;  // reading (or making) the pixels
  std::unique_ptr<Scene> scene;
  MazeLayout layout;
};

// A level made ready on a second thread: the maze's pixels read from its
// file (or a random maze made), then scanned into a Scene's meshes, grid
// and goals, while the game's own thread keeps the window alive and draws
// the loading screen. What needs OpenGL (the models' upload) is left to the
// game's thread (Scene::makeModels, Scene::uploadPiece). With no thread to
// be had, the work is done at once on the caller's.
class LevelLoad {
 public:
  // Where the work stands, for the loading screen.
  enum class Stage { Reading, Scanning, Done };

  LevelLoad() = default;
  LevelLoad(const LevelLoad&) = delete;
  LevelLoad& operator=(const LevelLoad&) = delete;
  ~LevelLoad();

  // Starts on a file, on cells already read from it (`read` says how the
  // reading went, `seconds` how long it took), or on a random maze.
  void startFile(const std::string& path, float wallHeight, float cellSize);
  void startCells(std::vector<MazeCell>&& cells, const LoadedImage& read, double seconds,
                  float wallHeight, float cellSize);
  void startRandom(int size, uint64_t seed, float wallHeight, float cellSize);
  // A file's reading alone; startScan then scans the cells it kept. So a
  // reload can keep the level it has until it knows the new one reads, and
  // let it go before the new one is built.
  void startRead(const std::string& path);
  void startScan(float wallHeight, float cellSize);
  // Off for a level that is simulated and never drawn: the scan makes its
  // layout alone, no meshes (Scene::scanLayout). For the loads started after.
  void makeMeshes(bool on) { meshes = on; }

  // Work started and not yet taken or abandoned.
  bool busy() const { return started; }
  // Whether the work has finished; waits up to `seconds` for it.
  bool waitFor(double seconds);
  Stage stage() const { return currentStage.load(); }
  // How far the scan is, 0 to 1 (0 before it begins).
  double scanned() const;
  // When the work began, on steadyNow's clock: a load that began before
  // the window opened has been going that long when the wait begins.
  double beganAt() const { return began; }
  // Seconds on the steady clock, which runs before Allegro's does.
  static double steadyNow();

  // The finished work, handed over once (waiting for it if need be); empty
  // when nothing was started or it was taken already. A reading alone
  // keeps its cells for startScan.
  std::optional<LoadedLevel> take();
  // Waits for the work and throws it away (the game is ending).
  void abandon();

 private:
  void begin(float wallHeight, float cellSize);
  void run(float wallHeight, float cellSize);

  // The work's input, set before it starts.
  std::string path;
  std::vector<MazeCell> cells;
  bool haveCells = false;
  bool scanAfterRead = true;
  bool meshes = true;
  int randomSize = 0;
  uint64_t seed = 0;
  LoadedImage cellsRead;  // how the cells in hand were read
  double cellsReadSeconds = 0.0;

  double began = 0.0;
  bool started = false;  // the game's thread's own: begun, not yet taken
  std::thread worker;
  std::atomic<Stage> currentStage{Stage::Done};
  std::atomic<int> rowsPassed{0};  // by the scan, twice per row
  std::atomic<int> rowsToPass{0};
  std::mutex mutex;
  std::condition_variable done;
  bool finishedWork = false;
  // What the work made, until take() hands it over; written by the work
  // under the mutex, read once it has finished.
  std::optional<LoadedLevel> result;
};
