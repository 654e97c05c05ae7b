/*
 * Replaces the global operator new and delete so that heap use can be read while benchmarks run,
 * and supplies a shared game and maze cells. Allocations update three atomic counters, which the
 * heap functions read; resetting the peak before a measured step makes it cover that step alone.
 */
#include "BenchSupport.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "world/MazeGenerator.h"

namespace {
std::atomic<size_t> inUse{0}, peak{0}, allocations{0};

void* counted(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  // The usable size, not the requested one, is added, so that a delete without a size subtracts
  // the same amount.
  size_t now = inUse += malloc_usable_size(p);
  ++allocations;
  size_t old = peak.load();
  // A failed exchange reloads old, so the loop ends once another thread has stored a peak at least
  // as high.
  while (now > old && !peak.compare_exchange_weak(old, now)) {}
  return p;
}
void uncounted(void* p) {
  if (!p) return;
  inUse -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

void* operator new(size_t size) { return counted(size); }
void* operator new[](size_t size) { return counted(size); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, size_t) noexcept { uncounted(p); }
void operator delete[](void* p, size_t) noexcept { uncounted(p); }

size_t heapInUse() { return inUse; }
size_t heapPeak() { return peak; }
void resetHeapPeak() { peak = inUse.load(); }
size_t heapAllocations() { return allocations; }

Game& benchGame() {
  static Game* game = [] {
    Game* g = new Game(NoRun{});
    // Start-up prints a good deal; keep the benchmark's report readable.
    std::fflush(stdout);
    // Keeps the real standard output on a spare descriptor, to be put back under stdout after
    // start-up.
    int saved = dup(1);
    FILE* null = std::freopen("/dev/null", "w", stdout);
    (void)null;
    int status = g->initialize();
    if (status == 0) g->setDefaults();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    if (status != 0) {
      std::fprintf(stderr, "benchmark: no OpenGL display (run it under xvfb-run -a)\n");
      std::exit(1);
    }
    return g;
  }();
  return *game;
}

std::vector<MazeCell> perfectMazeCells(int size, unsigned seed) {
  MazeImage maze = generatePerfectMaze(size, size, seed);
  std::vector<MazeCell> cells(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      MazeCell& c = cells[static_cast<size_t>(y) * size + x];
      c.red = maze.pixel(x, y)[0];
      c.green = maze.pixel(x, y)[1];
      c.blue = maze.pixel(x, y)[2];
    }
  // Row 1, column 1: index 42 when size is 41. Red keeps its corridor value.
  cells[static_cast<size_t>(size) + 1].green = 0;  // the start: red
  cells[static_cast<size_t>(size) + 1].blue = 0;
  return cells;
}
