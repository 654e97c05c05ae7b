#include "gfx/AssetPreload.h"

#include <cstring>

#include "base/Threads.h"

namespace {

AssetPreload* active = nullptr;

// Pixels into a plain array, four bytes a pixel, rows packed.
class VectorSink : public PixelSink {
 public:
  explicit VectorSink(std::vector<uint8_t>& pixels) : pixels(pixels) {}
  uint8_t* allocate(int width, int height, ptrdiff_t& pitch) override {
    // Widened before multiplying, so the product is not taken in int. A 3 x 2 image takes 24
    // bytes, with a pitch of 12.
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    pitch = static_cast<ptrdiff_t>(width) * 4;
    return pixels.data();
  }

 private:
  std::vector<uint8_t>& pixels;
};

}  // namespace

AssetPreload* activeAssetPreload() { return active; }
void setActiveAssetPreload(AssetPreload* preload) { active = preload; }

AssetPreload::~AssetPreload() { stop(); }

void AssetPreload::start(const std::string& model, const std::vector<std::string>& images,
                         const ImageLimits& limits) {
  if (worker.joinable()) return;
  modelPath = model;
  modelDone = model.empty();
  for (const std::string& path : images) {
    entries.push_back(std::make_unique<Entry>());
    entries.back()->path = path;
  }
  // With no thread to be had nothing is read ahead: takeModel and image
  // answer nothing, and each loader reads its own file, as without a preload.
  startThread(worker, [this, limits] { run(limits); });
}

void AssetPreload::run(ImageLimits limits) {
  if (!modelPath.empty()) {
    ModelFileData read = readModelFile(modelPath.c_str());
    std::lock_guard<std::mutex> lock(mutex);
    // The textures join the list before modelDone is set, so a caller woken by it finds the list
    // complete.
    for (const std::string& texture : read.materialTextures) {
      if (texture.empty()) continue;
      entries.push_back(std::make_unique<Entry>());
      entries.back()->path = texture;
    }
    model = std::move(read);
    modelDone = true;
    finished.notify_all();
  }
  decodeAll(limits);
}

void AssetPreload::decodeAll(const ImageLimits& limits) {
  for (size_t i = 0;; ++i) {
    std::string path;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Stopping is looked at between images only; a decode already under way is finished.
      if (stopping || i >= entries.size()) break;
      path = entries[i]->path;
    }
    // A name asked for twice is decoded once: the later entry finds the
    // earlier one (image() returns the first match).
    PreloadedImage decoded;
    VectorSink sink(decoded.pixels);
    decoded.load = loadImagePixels(path.c_str(), PixelLayout::RgbaPremultiplied, limits, sink);
    // Swapping with an empty vector gives the memory back, which clear would not do.
    if (decoded.load.result != ImageLoadResult::Loaded) std::vector<uint8_t>().swap(decoded.pixels);
    std::lock_guard<std::mutex> lock(mutex);
    entries[i]->image = std::move(decoded);
    entries[i]->decoded = true;
    entries[i]->done = true;
    finished.notify_all();
  }
  // Whatever was left undone is marked done, so no one waits for it.
  std::lock_guard<std::mutex> lock(mutex);
  for (auto& entry : entries) entry->done = true;
  finished.notify_all();
}

bool AssetPreload::takeModel(const std::string& path, ModelFileData& out) {
  std::unique_lock<std::mutex> lock(mutex);
  if (!worker.joinable() || modelTaken || path != modelPath || modelPath.empty()) return false;
  finished.wait(lock, [this] { return modelDone; });
  out = std::move(model);
  // The model has been moved from, so a second request must get false.
  modelTaken = true;
  return true;
}

const PreloadedImage* AssetPreload::image(const std::string& path) {
  std::unique_lock<std::mutex> lock(mutex);
  if (!worker.joinable()) return nullptr;
  // The model's textures are named only once it is read.
  if (!modelPath.empty()) finished.wait(lock, [this] { return modelDone; });
  for (auto& entry : entries) {
    if (entry->path != path) continue;
    Entry* found = entry.get();
    finished.wait(lock, [found] { return found->done; });
    // Left undone by a stop: the loader reads the file itself.
    return found->decoded ? &found->image : nullptr;
  }
  return nullptr;
}

void AssetPreload::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  // Joined with the lock released, because the worker needs it to finish.
  if (worker.joinable()) worker.join();
  // Another preload made active since is left in place.
  if (active == this) active = nullptr;
  entries.clear();
  model = ModelFileData{};
}
