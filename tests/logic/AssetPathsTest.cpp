#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "base/AssetPaths.h"

namespace fs = std::filesystem;

// The data folder is found from the working directory first, then beside
// the executable, above it (a build tree) and in <prefix>/share/tarvish.
TEST(AssetPaths, DataFolderIsFoundWhereverTheGameStarts) {
  fs::path back = fs::current_path();
  fs::path base = fs::temp_directory_path() / ("tarvish_assets_" + std::to_string(::getpid()));
  struct Case {
    const char* name;
    const char* assetsAt;  // where assets/ lies, below the case's folder
    const char* executable;
    const char* expected;  // below the case's folder; "" for the working directory
  } cases[] = {
      {"beside the executable", "game", "game/tarvish", "game/"},
      {"a build tree", "src", "src/build/tarvish", "src/"},
      {"installed", "usr/share/tarvish", "usr/bin/tarvish", "usr/share/tarvish/"},
      {"nowhere", "elsewhere", "bin/tarvish", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path dir = base / c.name;
    fs::create_directories(dir / c.assetsAt / "assets");
    fs::create_directories(dir / "cwd");
    fs::current_path(dir / "cwd");  // started from a folder without assets/
    std::string found = findAssetRoot((dir / c.executable).string());
    EXPECT_EQ(found, c.expected ? (dir / c.expected).string() : std::string());
    fs::create_directories(dir / "cwd" / "assets");  // the working directory wins
    EXPECT_EQ(findAssetRoot((dir / c.executable).string()), "");
  }
  fs::current_path(back);
  fs::remove_all(base);

  setAssetRoot("/opt/game");
  EXPECT_EQ(assetPath(asset::kMaze), "/opt/game/assets/mazes/maze_02.png");
  setAssetRoot("");
  EXPECT_EQ(assetPath(asset::kMaze), "assets/mazes/maze_02.png");
}
