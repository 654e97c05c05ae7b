#include "app/LevelSource.h"

#include <chrono>

bool LevelSource::preload(std::string& reason) {
  // Before start-up: Allegro's clock does not run yet.
  auto t0 = std::chrono::steady_clock::now();
  preloaded = loadMazeCells(path.c_str(), cells);
  readSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  hasPreloaded = preloaded.result == ImageLoadResult::Loaded;
  if (!hasPreloaded) reason = describeMazeLoadFailure(preloaded);
  return hasPreloaded;
}
