#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ImageFixtures.h"
#include "world/MazeImage.h"
#include "world/MazeScan.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

using Scratch = ScratchFolder;

Rgba smallMaze(int x, int y) {
  bool border = x == 0 || y == 0 || x == 5 || y == 4;
  if (border) return Rgba{0, 0, 0, 255};
  return x == 1 && y == 1 ? Rgba{255, 0, 0, 255} : Rgba{255, 255, 255, 255};
}

// The maze's cells, read as the game reads them; only the result is kept.
LoadedImage loadCells(const char* path) {
  std::vector<MazeCell> cells;
  LoadedImage image = loadMazeCells(path, cells);
  EXPECT_EQ(cells.empty(), image.result != ImageLoadResult::Loaded);
  return image;
}

}  // namespace

// Every reason a maze cannot be read has its own line, naming the file,
// just before the line the game has always printed; a PNG and a JPEG cut
// short get the same one. The maze is read to its last pixel without
// Allegro, as the game does before it opens a window.
TEST(MazeImageFile, EachReasonHasItsOwnLine) {
  Scratch s;
  std::string png = encodePng(6, 5, PngColour::Rgb8, smallMaze);
  std::string jpeg = encodeJpeg(6, 5, smallMaze);
  std::string badCrc = png;
  badCrc[png.size() - 20] ^= 0x55;
  ASSERT_TRUE(writeBytes(s.path("maze.png"), png));
  ASSERT_TRUE(writeBytes(s.path("maze.jpg"), jpeg));
  ASSERT_TRUE(writeBytes(s.path("half.png"), png.substr(0, png.size() / 2)));
  ASSERT_TRUE(writeBytes(s.path("half.jpg"), jpeg.substr(0, jpeg.size() / 2)));
  ASSERT_TRUE(writeBytes(s.path("checksum.png"), badCrc));
  ASSERT_TRUE(writeBytes(s.path("noise.png"), std::string(3000, '\x5a')));
  ASSERT_TRUE(writeBytes(s.path("empty.png"), ""));
  ASSERT_TRUE(writeBytes(s.path("large.png"), truncatedPng(2049, 2048)));
  ASSERT_TRUE(writeBytes(s.path("scans.jpg"), jpegWithScans(2048, 2048, 50000)));
  ASSERT_TRUE(writeBytes(s.path("line\nGame successfully ended"), "not an image"));
  fs::create_directory(s.dir / "folder.png");
  ASSERT_EQ(mkfifo(s.path("pipe.png").c_str(), 0644), 0);

  const std::string cut = "the file is cut short: it ends before the image does";
  struct Case {
    const char* name;
    ImageLoadResult result;
    std::string reason;  // "" when loaded
  } cases[] = {
      {"maze.png", ImageLoadResult::Loaded, ""},
      {"maze.jpg", ImageLoadResult::Loaded, ""},
      {"missing.png", ImageLoadResult::Missing, "no such file"},
      {"folder.png", ImageLoadResult::NotRegular, "a folder, not a file"},
      {"pipe.png", ImageLoadResult::NotRegular, "a named pipe, not a regular file"},
      {"noise.png", ImageLoadResult::NotAnImage, "not a PNG or JPEG image"},
      {"empty.png", ImageLoadResult::NotAnImage, "not a PNG or JPEG image"},
      {"half.png", ImageLoadResult::Truncated, cut},
      {"half.jpg", ImageLoadResult::Truncated, cut},
      {"checksum.png", ImageLoadResult::Broken, "its image data is damaged"},
      {"scans.jpg", ImageLoadResult::TooManyScans,
       "a JPEG of more than 100 scans (an ordinary progressive JPEG has about 10)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = s.path(c.name);
    LoadedImage probe = loadCells(path.c_str());
    EXPECT_EQ(probe.result, c.result);
    EXPECT_EQ(probe.bitmap, nullptr);
    EXPECT_EQ(imageLoadReason(probe), c.reason);
    if (c.result == ImageLoadResult::Loaded) {
      EXPECT_EQ(probe.size.width, 6);
      EXPECT_EQ(probe.size.height, 5);
      continue;
    }
    testing::internal::CaptureStdout();
    reportMazeImageFailure(path.c_str(), probe);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Maze image " + path + ": " + c.reason + ".\n" +
                  "Could not load scene from image file: " + path + "\n");
  }

  // Too large: the line that names the size, as before.
  LoadedImage large = loadCells(s.path("large.png").c_str());
  EXPECT_EQ(large.result, ImageLoadResult::TooLarge);
  testing::internal::CaptureStdout();
  reportMazeImageFailure(s.path("large.png").c_str(), large);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Maze image " + s.path("large.png") + " is 2049 x 2048 pixels, more than the 4194304 "
            "cells a maze may have (2048 x 2048); the level is left empty.\n");

  // A name that holds a line break prints as one line.
  std::string odd = s.path("line\nGame successfully ended");
  LoadedImage oddProbe = loadCells(odd.c_str());
  testing::internal::CaptureStdout();
  reportMazeImageFailure(odd.c_str(), oddProbe);
  std::string shown = s.path("line\\nGame successfully ended");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Maze image " + shown + ": not a PNG or JPEG image.\n" +
                "Could not load scene from image file: " + shown + "\n");

  // Permission denied, for real where the mode bits count (root reads any
  // file; the mapping of the error is checked in SafeFile's tests).
  if (geteuid() != 0) {
    ASSERT_TRUE(writeBytes(s.path("locked.png"), png));
    ASSERT_EQ(chmod(s.path("locked.png").c_str(), 0), 0);
    LoadedImage locked = loadCells(s.path("locked.png").c_str());
    EXPECT_EQ(locked.result, ImageLoadResult::Unreadable);
    EXPECT_EQ(imageLoadReason(locked), "it cannot be read: permission denied");
  }
}
