/*
 * Runs a level's reading and scanning on a worker thread and hands the outcome to the caller's
 * thread once. Each start function waits out the previous worker, sets the inputs and calls begin,
 * which launches run; take then joins the worker and moves the result out. The inputs need no lock
 * because they are written only while no worker runs, while progress passes through atomics and
 * the result is stored under the mutex.
 */
#include "app/LevelLoad.h"

#include <chrono>
#include <utility>

#include "base/Threads.h"
#include "world/RandomMaze.h"

double LevelLoad::steadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

LevelLoad::~LevelLoad() { abandon(); }

void LevelLoad::startFile(const std::string& file, float wallHeight, float cellSize) {
  abandon();
  path = file;
  haveCells = false;
  randomSize = 0;
  scanAfterRead = true;
  begin(wallHeight, cellSize);
}

void LevelLoad::startRead(const std::string& file) {
  abandon();
  path = file;
  haveCells = false;
  randomSize = 0;
  scanAfterRead = false;
  begin(0.0f, 0.0f);
}

// Joins instead of calling abandon, which would free the cells this scan needs. If the reading
// failed, cellsRead still says so and run skips the scan.
void LevelLoad::startScan(float wallHeight, float cellSize) {
  // On the cells the reading kept (none when it did not read).
  if (worker.joinable()) worker.join();
  result.reset();
  haveCells = true;
  randomSize = 0;
  scanAfterRead = true;
  begin(wallHeight, cellSize);
}

void LevelLoad::startCells(std::vector<MazeCell>&& given, const LoadedImage& how, double seconds,
                           float wallHeight, float cellSize) {
  abandon();
  cells = std::move(given);
  cellsRead = how;
  cellsReadSeconds = seconds;
  haveCells = true;
  randomSize = 0;
  scanAfterRead = true;
  begin(wallHeight, cellSize);
}

void LevelLoad::startRandom(int size, uint64_t randomSeed, float wallHeight, float cellSize) {
  abandon();
  randomSize = size;
  seed = randomSeed;
  haveCells = false;
  scanAfterRead = true;
  begin(wallHeight, cellSize);
}

void LevelLoad::begin(float wallHeight, float cellSize) {
  // Reset before the thread exists: a true left from the last load would make waitFor report the
  // new one finished at once.
  finishedWork = false;
  rowsPassed = 0;
  rowsToPass = 0;
  began = steadyNow();
  currentStage = Stage::Reading;
  started = true;
  if (!startThread(worker, [this, wallHeight, cellSize] { run(wallHeight, cellSize); }))
    run(wallHeight, cellSize);  // no thread to be had: here and now
}

void LevelLoad::run(float wallHeight, float cellSize) {
  LoadedLevel level;
  if (randomSize > 0) {
    // Made in memory, never written to a file.
    double t0 = steadyNow();
    cells = mazeCellsOf(generateRandomMaze(randomSize, seed));
    cellsRead = LoadedImage{};
    cellsRead.result = ImageLoadResult::Loaded;
    cellsRead.size.width = cellsRead.size.height = randomSize;
    cellsReadSeconds = steadyNow() - t0;
  } else if (!haveCells) {
    double t0 = steadyNow();
    cellsRead = loadMazeCells(path.c_str(), cells);
    cellsReadSeconds = steadyNow() - t0;
  }
  level.read = cellsRead;
  level.readSeconds = cellsReadSeconds;
  const bool readable = cellsRead.result == ImageLoadResult::Loaded;
  if (readable && scanAfterRead) {
    // With 100 rows the total is 200, so 50 passed reads as 0.25 in scanned().
    rowsToPass = 2 * cellsRead.size.height;
    currentStage = Stage::Scanning;
    level.scene = std::make_unique<Scene>();
    const int width = cellsRead.size.width, height = cellsRead.size.height;
    level.layout = meshes ? level.scene->scanCells(cells, width, height, wallHeight, cellSize, &rowsPassed)
                          : level.scene->scanLayout(cells, width, height, cellSize);
  }
  // The level is scanned: the pixels are done with (a reading alone keeps
  // them for its scan).
  if (scanAfterRead || !readable) std::vector<MazeCell>().swap(cells);
  currentStage = Stage::Done;
  std::lock_guard<std::mutex> lock(mutex);
  result = std::move(level);
  finishedWork = true;
  done.notify_all();
}

double LevelLoad::scanned() const {
  const int total = rowsToPass.load();
  return total > 0 ? static_cast<double>(rowsPassed.load()) / total : 0.0;
}

bool LevelLoad::waitFor(double seconds) {
  std::unique_lock<std::mutex> lock(mutex);
  // The predicate covers work that finished before the wait began as well as spurious wake-ups; on
  // a timeout its value is what is returned.
  return done.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return finishedWork; });
}

std::optional<LoadedLevel> LevelLoad::take() {
  if (!started) return std::nullopt;
  if (worker.joinable()) worker.join();
  started = false;
  // Moving from an optional leaves it engaged with an emptied level, hence the reset that follows.
  std::optional<LoadedLevel> taken = std::move(result);
  result.reset();
  return taken;
}

void LevelLoad::abandon() {
  // There is no cancelling: this blocks until the work has run to its end.
  if (worker.joinable()) worker.join();
  started = false;
  result.reset();
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<MazeCell>().swap(cells);
}
