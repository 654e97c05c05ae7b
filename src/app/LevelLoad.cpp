#include "app/LevelLoad.h"

#include <chrono>
#include <utility>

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

void LevelLoad::startScan(float wallHeight, float cellSize) {
  finish();  // the reading's thread; its cells and result stay
  haveCells = true;
  randomSize = 0;
  scanAfterRead = true;
  begin(wallHeight, cellSize);
}

void LevelLoad::startCells(std::vector<MazeCell>&& given, const LoadedImage& how, double seconds,
                           float wallHeight, float cellSize) {
  abandon();
  cells = std::move(given);
  read = how;
  readSeconds = seconds;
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
  scene.reset();
  std::vector<std::vector<uint8_t>>().swap(grid);
  start = glm::vec3(0.0f);
  finishedWork = false;
  rowsPassed = 0;
  rowsToPass = 0;
  began = steadyNow();
  currentStage = Stage::Reading;
  worker = std::thread([this, wallHeight, cellSize] { run(wallHeight, cellSize); });
}

void LevelLoad::run(float wallHeight, float cellSize) {
  if (randomSize > 0) {
    // Made in memory, never written to a file.
    double t0 = steadyNow();
    cells = mazeCellsOf(generateRandomMaze(randomSize, seed));
    read = LoadedImage{};
    read.result = ImageLoadResult::Loaded;
    read.size.width = read.size.height = randomSize;
    readSeconds = steadyNow() - t0;
  } else if (!haveCells) {
    double t0 = steadyNow();
    read = loadMazeCells(path.c_str(), cells);
    readSeconds = steadyNow() - t0;
  }
  if (read.result == ImageLoadResult::Loaded && scanAfterRead) {
    rowsToPass = 2 * read.size.height;
    currentStage = Stage::Scanning;
    auto built = std::make_unique<Scene>();
    MazeLayout layout =
        built->scanCells(cells, read.size.width, read.size.height, wallHeight, cellSize, &rowsPassed);
    grid = std::move(layout.grid);
    start = layout.start;
    scene = std::move(built);
  }
  // The level is scanned: the pixels are done with (a reading alone keeps
  // them for its scan).
  if (scanAfterRead || read.result != ImageLoadResult::Loaded) std::vector<MazeCell>().swap(cells);
  currentStage = Stage::Done;
  std::lock_guard<std::mutex> lock(mutex);
  finishedWork = true;
  done.notify_all();
}

double LevelLoad::scanned() const {
  const int total = rowsToPass.load();
  return total > 0 ? static_cast<double>(rowsPassed.load()) / total : 0.0;
}

bool LevelLoad::waitFor(double seconds) {
  std::unique_lock<std::mutex> lock(mutex);
  return done.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return finishedWork; });
}

void LevelLoad::finish() {
  if (worker.joinable()) worker.join();
}

void LevelLoad::abandon() {
  finish();
  scene.reset();
  std::vector<std::vector<uint8_t>>().swap(grid);
  std::vector<MazeCell>().swap(cells);
}
