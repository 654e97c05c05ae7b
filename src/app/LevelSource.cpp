#include "app/LevelSource.h"

#include <unistd.h>

#include <chrono>

#include "world/MazeGenerator.h"

bool LevelSource::preload(const LoadedImage& header, std::string& reason) {
  // A large maze that looks readable is read later, while the window opens.
  if (isLarge(header)) return true;
  // Before start-up: Allegro's clock does not run yet.
  auto t0 = std::chrono::steady_clock::now();
  preloaded = loadMazeCells(path.c_str(), cells);
  readSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  hasPreloaded = preloaded.result == ImageLoadResult::Loaded;
  if (!hasPreloaded) reason = describeMazeLoadFailure(preloaded);
  return hasPreloaded;
}

uint64_t drawRandomSeed() {
  uint64_t now = static_cast<uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count());
  uint64_t ticks = static_cast<uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  MazeRng mix(now ^ (ticks << 17) ^ (static_cast<uint64_t>(getpid()) << 40));
  return mix.next();
}
