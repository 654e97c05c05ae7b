#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ScratchFolder.h"
#include "app/LevelWatcher.h"

namespace {

void write(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// The ticks up to and including the next check; whether any of them said
// the file changed, and whether the last one did.
struct Checked {
  int fired = 0;
  bool last = false;
};
Checked nextCheck(LevelWatcher& watcher) {
  Checked c;
  for (int i = 0; i < LevelWatcher::kCheckTicks; ++i) {
    c.last = watcher.poll();
    c.fired += c.last;
  }
  return c;
}

}  // namespace

// A change is told once, at the check after the one that saw it, if the
// file has stood still in between: written in place, renamed over, gone,
// back again. Until then, and after, nothing.
TEST(LevelWatcher, TellsEachChangeOnceTheFileStandsStill) {
  ScratchFolder s;
  const std::string maze = s.path("maze.png");
  write(maze, "first");
  LevelWatcher watcher;
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(watcher.poll());  // watching nothing
  watcher.watch(maze);
  EXPECT_TRUE(watcher.watching());
  EXPECT_EQ(nextCheck(watcher).fired, 0);

  struct Step {
    const char* name;
    void (*change)(const std::string& maze, const std::string& beside);
  } steps[] = {
      {"written in place", [](const std::string& m, const std::string&) { write(m, "second!"); }},
      {"a new file renamed over it",
       [](const std::string& m, const std::string& b) {
         write(b, "third!!");  // the same size as before: the inode tells
         std::filesystem::rename(b, m);
       }},
      {"removed", [](const std::string& m, const std::string&) { std::filesystem::remove(m); }},
      {"back again", [](const std::string& m, const std::string&) { write(m, "fourth"); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(maze, s.path("maze.png.new"));
    EXPECT_EQ(nextCheck(watcher).fired, 0);  // seen, not yet still
    Checked told = nextCheck(watcher);
    EXPECT_EQ(told.fired, 1);
    EXPECT_TRUE(told.last);  // on the check's own tick
    EXPECT_EQ(nextCheck(watcher).fired, 0);  // and only once
  }

  // Still being written at the next check: told only once it stops.
  write(maze, "a");
  EXPECT_EQ(nextCheck(watcher).fired, 0);
  write(maze, "ab");
  EXPECT_EQ(nextCheck(watcher).fired, 0);
  EXPECT_EQ(nextCheck(watcher).fired, 1);

  watcher.stop();
  write(maze, "after the watch");
  EXPECT_EQ(nextCheck(watcher).fired + nextCheck(watcher).fired, 0);
}
