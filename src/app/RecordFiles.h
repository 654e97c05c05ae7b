#pragma once
#include <string>

// What the game's record files share (the best times, the campaign's
// progress, the menu's state): where they live, how one is read without
// ever blocking or swallowing a device, the lock games that save at the same
// moment take turns with, and the way a damaged file is kept aside. Each is
// written whole or not at all through base/AtomicFile.h.

// $XDG_DATA_HOME/tarvish/<name>, else ~/.local/share/tarvish/<name>; "" when
// neither XDG_DATA_HOME nor HOME is an absolute path.
std::string dataFilePath(const std::string& name);
// $XDG_STATE_HOME/tarvish/<name>, else ~/.local/state/tarvish/<name>; "" the same way.
std::string stateFilePath(const std::string& name);

// The bytes of a record file, read as the best times are: only a regular
// file of at most `limit` bytes, opened without blocking.
struct RecordBytes {
  enum class State { Missing, Read, TooLarge, Unreadable } state = State::Missing;
  std::string text;
  std::string why;  // Unreadable: the reason
};
RecordBytes readRecordBytes(const std::string& file, size_t limit);

// The file a path names: a symbolic link is followed, so that the file is
// kept aside and replaced where it is and the link stays.
std::string followRecordLink(const std::string& path);

// Held while a record is read, merged and written: games that finish at the
// same moment take turns. Only ever tried, for a few milliseconds, never
// waited on (another process may hold it for good: a game stopped with
// Ctrl+Z in the middle of its save). A lock that cannot be had at all (a
// folder that cannot be written, a file system without locks) is gone
// without: the write says what is wrong, if anything is.
class RecordLock {
 public:
  explicit RecordLock(const std::string& file);
  ~RecordLock();
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;
  // Another process holds it.
  bool held() const { return busy; }

 private:
  static constexpr int kAttempts = 5, kPauseMicroseconds = 1000;
  int fd = -1;
  bool busy = false;
};

// Moves `file` aside as <file>.damaged-<date>-<n>, the first n that is not
// taken, never replacing an earlier copy. "" on success (with the new name
// in `aside`), else why not.
std::string keepRecordAside(const std::string& file, std::string& aside);

// The folder of a file's path ("." for a bare name).
std::string recordFolderOf(const std::string& path);
