/*
 * Moves maze images between files and a vector of cells, and words the failures. Loading hands the
 * decoder a sink that sizes the caller's vector, so pixels land in the cells themselves; writing
 * passes that same memory layout to the PNG writer. Both directions rely on a cell being exactly
 * four bytes, red first. The result in the returned LoadedImage later picks the failure text.
 */
#include "world/MazeImage.h"

#include <climits>
#include <cstdio>

#include "base/PrintablePath.h"
#include "gfx/ImageEncode.h"
#include "world/MazeScan.h"

namespace {

// Rows of the image straight into rows of cells: a cell is the four bytes
// the decoder writes for a pixel.
class CellSink : public PixelSink {
 public:
  explicit CellSink(std::vector<MazeCell>& cells) : cells(cells) {}
  uint8_t* allocate(int width, int height, ptrdiff_t& pitch) override {
    cells.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Rows follow each other without padding, so cell (x, y) sits at y * width + x; a width of 3
    // gives 12 bytes.
    pitch = static_cast<ptrdiff_t>(width) * static_cast<ptrdiff_t>(sizeof(MazeCell));
    return reinterpret_cast<uint8_t*>(cells.data());
  }

 private:
  std::vector<MazeCell>& cells;
};

std::string tooLargeText(const LoadedImage& image) {
  char text[160];
  // The cast makes the 64-bit limit match %lld on platforms where int64_t is a plain long.
  std::snprintf(text, sizeof text, "%d x %d pixels, more than the %lld cells a maze may have "
                "(2048 x 2048)", image.size.width, image.size.height,
                static_cast<long long>(kMaxMazeCells));
  return text;
}

}  // namespace

// Any shape, 4,194,304 x 1 included: only the number of cells is limited.
ImageLimits mazeImageLimits() { return ImageLimits{INT_MAX, kMaxMazeCells}; }

LoadedImage loadMazeCells(const char* path, std::vector<MazeCell>& cells) {
  cells.clear();
  CellSink sink(cells);
  LoadedImage image = loadImagePixels(path, PixelLayout::Rgba, mazeImageLimits(), sink);
  // Swapping with an empty vector also gives the memory back, up to 16 MiB at the limit, which
  // clear() would keep.
  if (image.result != ImageLoadResult::Loaded) std::vector<MazeCell>().swap(cells);  // half decoded
  return image;
}

std::string writeMazeCells(const std::string& path, const std::vector<MazeCell>& cells, int width,
                           int height) {
  // The sign tests come first, since a negative size cast to size_t would turn huge; the count
  // test keeps the writer's raw pointer within the cells.
  if (width <= 0 || height <= 0 || cells.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return "there is no image to write";
  // Four bytes a cell in, red, green and blue out.
  return writePngFile(path, RgbRows{reinterpret_cast<const uint8_t*>(cells.data()), width, height,
                                    static_cast<ptrdiff_t>(width) * 4, 4});
}

std::string describeMazeLoadFailure(const LoadedImage& image) {
  if (image.result == ImageLoadResult::TooLarge) return tooLargeText(image);
  return imageLoadReason(image);
}

void reportMazeImageFailure(const char* path, const LoadedImage& image) {
  std::string shown = printablePath(path);
  // This case returns after one line; the other failures print two.
  if (image.result == ImageLoadResult::TooLarge) {
    std::printf("Maze image %s is %s; the level is left empty.\n", shown.c_str(),
                tooLargeText(image).c_str());
    return;
  }
  std::printf("Maze image %s: %s.\n", shown.c_str(), imageLoadReason(image).c_str());
  std::printf("Could not load scene from image file: %s\n", shown.c_str());
}
