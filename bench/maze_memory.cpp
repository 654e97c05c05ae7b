// Builds a maze into a scene the way the game builds a level behind its
// loading screen (the scan, the models, the upload in pieces of 8 MB) and
// reports what it took: the heap of the game's own code and the process's
// peak resident size (which counts the renderer's copy of the buffers too).
// For measuring from outside as well:
//   /usr/bin/time -v tests/support/with_xvfb.sh build/bench/maze_memory 2047
//
//   maze_memory SIZE               a generated perfect maze of SIZE x SIZE (3 to 2048)
//   maze_memory stripes W H        a line W x H cells (one of them 1), wall and
//                                  floor in turn along it, the start at one end:
//                                  every wall with its faces, every floor an exit
//   maze_memory checkerboard SIZE  every wall with four faces
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchSupport.h"
#include "world/Scene.h"

namespace {

MazeCell colour(uint8_t r, uint8_t g, uint8_t b) {
  MazeCell c;
  c.red = r, c.green = g, c.blue = b;
  return c;
}

int usage() {
  std::fprintf(stderr,
               "usage: maze_memory SIZE | stripes W H | checkerboard SIZE "
               "(at most 4194304 cells)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0;
  std::vector<MazeCell> cells;
  std::string kind = argc > 1 ? argv[1] : "1001";
  if (kind == "stripes" && argc == 4) {
    width = std::atoi(argv[2]);
    height = std::atoi(argv[3]);
    if (width < 1 || height < 1 || (width != 1 && height != 1) || !mazeSizeAllowed(width, height))
      return usage();
    cells.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < cells.size(); ++i)
      cells[i] = i == 0 ? colour(255, 0, 0) : i % 2 ? colour(255, 255, 255) : colour(0, 0, 0);
  } else if (kind == "checkerboard" && argc == 3) {
    width = height = std::atoi(argv[2]);
    if (width < 2 || !mazeSizeAllowed(width, height)) return usage();
    cells.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        cells[static_cast<size_t>(y) * width + x] =
            (x + y) % 2 ? colour(0, 0, 0) : colour(255, 255, 255);
    cells[1] = colour(255, 0, 0);
  } else if (argc == 2 && std::atoi(argv[1]) >= 3 && std::atoi(argv[1]) <= 2048) {
    width = height = std::atoi(argv[1]);
    cells = perfectMazeCells(width, 7);
  } else {
    return usage();
  }
  Game& game = benchGame();
  const size_t before = heapInUse();  // the pixels included: the scan's starting point
  resetHeapPeak();
  size_t vertices = 0;
  {
    Scene scene;
    scene.scanCells(cells, width, height, 8.0f, 6.0f);
    std::vector<MazeCell>().swap(cells);  // the game lets the pixels go once scanned
    scene.makeModels(game.textureProgram, true);
    while (!scene.uploadPiece(size_t{8} << 20)) {
    }
    glFinish();
    for (const std::unique_ptr<Model>& m : scene.models) vertices += m->vertexCount();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s %d x %d: %zu vertices (%.1f MB of vertex arrays), %d lights; our heap %.1f MB "
                "after the build, peak %.1f MB; peak resident %.1f MB\n",
                kind == "stripes" || kind == "checkerboard" ? kind.c_str() : "perfect", width,
                height, vertices, vertices * 32 / 1e6, scene.markers.count(),
                (static_cast<double>(heapInUse()) - static_cast<double>(before)) / 1e6,
                (static_cast<double>(heapPeak()) - static_cast<double>(before)) / 1e6,
                usage.ru_maxrss * 1024 / 1e6);
  }
  return 0;
}
