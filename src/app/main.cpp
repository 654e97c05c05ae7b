#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "app/Game.h"
#include "base/AssetPaths.h"

namespace {

// The running program's own path, for finding its data folder.
std::string executablePath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace

int main() {
  // Line by line, so a log piped to a file or another program keeps up.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  setAssetRoot(findAssetRoot(executablePath()));
  Game game;  // runs the whole game
  if (!game.started) return 1;  // start-up has printed why
  std::printf("Game successfully ended\n");
  std::fflush(stdout);
  return 0;
}
