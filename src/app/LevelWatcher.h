#pragma once
#include <sys/stat.h>

#include <string>

// Watches the maze image being played, so a level designer sees each save
// without restarting the game.
//
// Every kCheckTicks ticks (a quarter of a second) the file's identity is
// read with one stat(): its device and inode, size, and modification and
// change times. Nothing is allocated and nothing is read. A change counts
// once the file has stood still for one more check: an editor that writes
// in place is then seldom caught half-way, and one that saves by renaming a
// new file over the old shows a new inode. A change that reads broken is
// the caller's to report; the file is not tried again until it changes
// again, so the next good save is taken.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  bool operator==(const FileIdentity& other) const;
};
// The identity of the file at `path` (following links) now.
FileIdentity identityOf(const char* path);

class LevelWatcher {
 public:
  static constexpr int kCheckTicks = 15;

  // Watches `path` from the file as it is now.
  void watch(const std::string& path);
  // Nothing to watch (a random maze lives in memory only).
  void stop();
  bool watching() const { return active; }
  const std::string& path() const { return watched; }

  // One tick. True once the file has changed and stood still since.
  bool poll();

 private:
  std::string watched;
  bool active = false;
  int ticksToCheck = kCheckTicks;
  FileIdentity known;     // the file the level was last read from (or tried)
  FileIdentity changing;  // a change seen at the last check, not yet still
  bool settling = false;
};
