// Builds a generated perfect maze into a scene as the game does (pixels,
// scan, models, upload) and reports the heap it took, for measuring peak
// memory from outside:
//   /usr/bin/time -v xvfb-run -a build/bench/maze_memory 2047
#include <cstdio>
#include <cstdlib>

#include "BenchSupport.h"
#include "world/Scene.h"

int main(int argc, char** argv) {
  int size = argc > 1 ? std::atoi(argv[1]) : 1001;
  if (size < 3 || size > 2048) {
    std::fprintf(stderr, "usage: maze_memory SIZE (3 to 2048)\n");
    return 2;
  }
  Game& game = benchGame();
  std::vector<MazeCell> cells = perfectMazeCells(size, 7);
  size_t before = heapInUse();
  resetHeapPeak();
  size_t vertices = 0;
  {
    Scene scene;
    scene.buildFromCells(cells, size, size, 8.0f, 6.0f, game.textureProgram);
    glFinish();
    for (const std::unique_ptr<Model>& m : scene.models) vertices += m->vertices.size();
    std::printf("%d x %d: %zu vertices, %.1f MB of vertex arrays, %.1f MB of heap after the build, "
                "peak %.1f MB\n",
                size, size, vertices, vertices * 32 / 1e6, (heapInUse() - before) / 1e6,
                (heapPeak() - before) / 1e6);
  }
  return 0;
}
