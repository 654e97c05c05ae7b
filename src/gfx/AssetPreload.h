#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gfx/ImageFile.h"
#include "gfx/ModelImport.h"

// Start-up's files, read ahead. Opening the window takes the main thread
// most of a second it can do nothing else with; meanwhile a second thread
// reads the player's model and decodes the images the first frame draws.
// Texture::load and Model::importFile ask the active preload first, and
// wait only for what is not ready yet; nothing is read twice. A file that
// failed is reported by the loader that asks for it, when it asks, with
// the line it would print without the preload, so the output is the same.
// Whatever nobody asked for is dropped when the preload stops.

// One image decoded ahead: what the reader learnt (the result, the size,
// why it could not be opened; never a bitmap), and for a loaded image its
// pixels, rows top first, width x 4 bytes each, red, green, blue, alpha,
// the colours multiplied by alpha (what a drawn texture is made from).
struct PreloadedImage {
  LoadedImage load;
  std::vector<uint8_t> pixels;
};

class AssetPreload {
 public:
  AssetPreload() = default;
  AssetPreload(const AssetPreload&) = delete;
  AssetPreload& operator=(const AssetPreload&) = delete;
  ~AssetPreload();

  // Starts the thread: the model at modelPath first (unless empty), whose
  // materials' textures join the images, then the images in order, each
  // decoded within limits. Once only.
  void start(const std::string& modelPath, const std::vector<std::string>& images,
             const ImageLimits& limits);
  // The model read ahead for exactly this path, moved into out, waiting
  // for it if need be; false when it was not asked for or already taken.
  bool takeModel(const std::string& path, ModelFileData& out);
  // The image decoded ahead for exactly this path, waiting for it if need
  // be; null when it was not asked for. Valid until stop.
  const PreloadedImage* image(const std::string& path);
  // Tells the thread to leave what it has not begun, waits for it and
  // frees everything it made. Safe to repeat.
  void stop();

 private:
  struct Entry {
    std::string path;
    bool done = false;     // nothing more will happen to it
    bool decoded = false;  // read (loaded or not); false when a stop left it
    PreloadedImage image;
  };
  void run(ImageLimits limits);
  void decodeAll(const ImageLimits& limits);

  std::mutex mutex;
  std::condition_variable finished;  // an entry or the model is done
  std::thread worker;
  bool stopping = false;
  std::string modelPath;
  bool modelDone = false;
  bool modelTaken = false;
  ModelFileData model;
  std::vector<std::unique_ptr<Entry>> entries;
};

// The preload the loaders ask, or null (the default: every load reads its
// file then and there). The game sets it for its start-up only.
AssetPreload* activeAssetPreload();
void setActiveAssetPreload(AssetPreload* preload);
