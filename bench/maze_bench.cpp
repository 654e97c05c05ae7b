// The maze build on generated perfect mazes: reading the pixels, the scan,
// and the upload, with the vertices emitted and the memory the scan takes
// beyond the vertex arrays it makes.
#include <benchmark/benchmark.h>

#include <allegro5/allegro_image.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "BenchSupport.h"
#include "world/MazeImage.h"
#include "world/Scene.h"

namespace {

size_t arrayBytes(const MeshArrays& m) {
  return m.positions.size() * sizeof(glm::vec3) + m.uvs.size() * sizeof(glm::vec2) +
         m.normals.size() * sizeof(glm::vec3);
}

// Decoding a maze's PNG file into its cells, as the game loads a level.
void ReadPixels(benchmark::State& state) {
  benchGame();
  int size = static_cast<int>(state.range(0));
  char path[] = "/tmp/maze_bench_XXXXXX.png";
  int fd = mkstemps(path, 4);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  close(fd);
  ALLEGRO_BITMAP* image = perfectMazeBitmap(size, 7);
  bool saved = al_save_bitmap(path, image);
  al_destroy_bitmap(image);
  if (!saved) {
    unlink(path);
    state.SkipWithError("the maze image could not be written");
    return;
  }
  std::vector<MazeCell> cells;
  for (auto _ : state) {
    loadMazeCells(path, cells);
    benchmark::DoNotOptimize(cells.data());
  }
  unlink(path);
  state.counters["cells/s"] =
      benchmark::Counter(static_cast<double>(size) * size, benchmark::Counter::kIsIterationInvariantRate);
}

// The second argument: 0 the scan as the game runs it (two threads from
// 256 x 256 cells), 1 on one thread.
ScanThreads threadsOf(const benchmark::State& state) {
  return state.range(1) == 1 ? ScanThreads::One : ScanThreads::Auto;
}

void Scan(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  ScanThreads threads = threadsOf(state);
  const std::vector<MazeCell> pristine = perfectMazeCells(size, 7);
  size_t vertices = 0, topVertices = 0, overhead = 0, tables = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<MazeCell> cells = pristine;
    size_t before = heapInUse();
    resetHeapPeak();
    state.ResumeTiming();

    ScannedMaze scan = scanMaze(cells, size, size, 8.0f, 6.0f, ScanOptions{threads, nullptr});

    state.PauseTiming();
    const MazeMeshes& meshes = scan.meshes;
    vertices = meshes.wall.positions.size() + meshes.grass.positions.size() +
               meshes.red.positions.size() + meshes.blue.positions.size() +
               meshes.wallTop.positions.size();
    topVertices = meshes.wallTop.positions.size();
    size_t arrays = arrayBytes(meshes.wall) + arrayBytes(meshes.grass) + arrayBytes(meshes.red) +
                    arrayBytes(meshes.blue) + arrayBytes(meshes.wallTop);
    // The grid, the culling tables and anything else the scan held.
    overhead = heapPeak() - before - arrays;
    tables = meshes.chunks.bytes();
    state.ResumeTiming();
  }
  state.counters["cells/s"] =
      benchmark::Counter(static_cast<double>(size) * size, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["top vertices"] = static_cast<double>(topVertices);
  state.counters["grid+extra MB"] = static_cast<double>(overhead) / 1e6;
  state.counters["culling tables MB"] = static_cast<double>(tables) / 1e6;
}

// The scan's own work, into arrays whose memory was touched before: what is
// left when the first-touch page faults of fresh memory (costly on a virtual
// machine) are taken out.
void ScanWarm(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  ScanThreads threads = threadsOf(state);
  const std::vector<MazeCell> pristine = perfectMazeCells(size, 7);
  std::vector<MazeCell> cells = pristine;
  ScannedMaze scan;
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(pristine.begin(), pristine.end(), cells.begin());
    state.ResumeTiming();
    // Into the arrays of the scan before, whose memory is touched already.
    scan = scanMaze(cells, size, size, 8.0f, 6.0f, ScanOptions{threads, nullptr}, std::move(scan));
    benchmark::DoNotOptimize(scan.meshes.wall.positions.data());
  }
  state.counters["cells/s"] =
      benchmark::Counter(static_cast<double>(size) * size, benchmark::Counter::kIsIterationInvariantRate);
}

// The whole build as the game runs it: pixels, scan, models with textures
// and buffers uploaded, and the GPU finished with it.
void BuildAndUpload(benchmark::State& state) {
  Game& game = benchGame();
  int size = static_cast<int>(state.range(0));
  size_t peakAbove = 0, vertexBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<MazeCell> cells = perfectMazeCells(size, 7);
    size_t before = heapInUse();
    resetHeapPeak();
    std::fflush(stdout);
    state.ResumeTiming();

    Scene scene;
    scene.buildFromCells(cells, size, size, 8.0f, 6.0f, game.textureProgram);
    glFinish();

    state.PauseTiming();
    peakAbove = heapPeak() - before;
    vertexBytes = 0;
    for (const std::unique_ptr<Model>& m : scene.models) vertexBytes += m->vertices.size() * 32;
    state.ResumeTiming();
  }
  state.counters["vertex MB"] = static_cast<double>(vertexBytes) / 1e6;
  state.counters["peak heap MB"] = static_cast<double>(peakAbove) / 1e6;
}

}  // namespace

BENCHMARK(ReadPixels)->Arg(101)->Arg(1001)->Arg(2001)->Unit(benchmark::kMillisecond);
BENCHMARK(Scan)->ArgsProduct({{101, 1001, 2001, 2047}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(ScanWarm)->ArgsProduct({{101, 1001, 2001, 2047}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BuildAndUpload)
    ->Arg(101)
    ->Arg(1001)
    ->Arg(2001)
    ->Arg(2047)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
