#include "world/MazeImage.h"

#include <climits>
#include <cstdio>

#include "world/MazeScan.h"

namespace {

// Rows of the image straight into rows of cells: a cell is the four bytes
// the decoder writes for a pixel.
class CellSink : public PixelSink {
 public:
  explicit CellSink(std::vector<MazeCell>& cells) : cells(cells) {}
  uint8_t* allocate(int width, int height, ptrdiff_t& pitch) override {
    cells.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    pitch = static_cast<ptrdiff_t>(width) * static_cast<ptrdiff_t>(sizeof(MazeCell));
    return reinterpret_cast<uint8_t*>(cells.data());
  }

 private:
  std::vector<MazeCell>& cells;
};

}  // namespace

MazeImageLoad loadMazeCells(const char* path, std::vector<MazeCell>& cells) {
  cells.clear();
  // Any shape, 4,194,304 x 1 included: only the number of cells is limited.
  ImageLimits limits{INT_MAX, kMaxMazeCells};
  CellSink sink(cells);
  ImageSize size;
  MazeImageLoad load;
  load.result = loadImagePixels(path, PixelLayout::Rgba, limits, sink, size);
  load.width = size.width;
  load.height = size.height;
  if (!load.loaded()) std::vector<MazeCell>().swap(cells);  // half decoded: let it go
  return load;
}

std::string describeMazeLoadFailure(const MazeImageLoad& load) {
  switch (load.result) {
    case ImageLoadResult::Loaded: return "read";
    case ImageLoadResult::CannotRead:
      return "cannot be read (no such file, not a regular file, or no permission)";
    case ImageLoadResult::NotAnImage: return "not a PNG or JPEG image";
    case ImageLoadResult::TooLarge: {
      char text[160];
      std::snprintf(text, sizeof text,
                    "%d x %d pixels, more than the %lld cells a maze may have (2048 x 2048)",
                    load.width, load.height, static_cast<long long>(kMaxMazeCells));
      return text;
    }
    case ImageLoadResult::Broken: return "the image is broken or cut short";
  }
  return "cannot be read";
}

void reportMazeLoadFailure(const char* path, const MazeImageLoad& load) {
  if (load.result == ImageLoadResult::TooLarge) {
    std::printf(
        "Maze image %s is %d x %d pixels, more than the %lld cells a maze may have "
        "(2048 x 2048); the level is left empty.\n",
        path, load.width, load.height, static_cast<long long>(kMaxMazeCells));
    return;
  }
  std::printf("Could not load scene from image file: %s\n", path);
}
