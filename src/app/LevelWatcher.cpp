/*
 * Compares stat snapshots taken every 15 polls. The last reported version is kept apart from a
 * candidate, and poll returns true only when two checks in a row find the same candidate, so a
 * finished save is reported 15 to 30 ticks later.
 */
#include "app/LevelWatcher.h"

bool FileIdentity::operator==(const FileIdentity& o) const {
  if (exists != o.exists) return false;
  if (!exists) return true;  // gone is gone, however it went
  return device == o.device && inode == o.inode && size == o.size &&
         modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
         changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
}

FileIdentity identityOf(const char* path) {
  FileIdentity id;
  struct stat st;
  // Any failure of stat, not only a missing file, reads as not existing.
  if (::stat(path, &st) != 0) return id;
  id.exists = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modified = st.st_mtim;
  id.changed = st.st_ctim;
  return id;
}

void LevelWatcher::watch(const std::string& path) {
  watched = path;
  active = true;
  ticksToCheck = kCheckTicks;
  known = identityOf(watched.c_str());
  settling = false;
}

void LevelWatcher::stop() {
  active = false;
  settling = false;
}

bool LevelWatcher::poll() {
  if (!active || --ticksToCheck > 0) return false;
  ticksToCheck = kCheckTicks;
  FileIdentity now = identityOf(watched.c_str());
  if (now == known) {
    settling = false;  // changed and changed back: nothing to do
    return false;
  }
  // A different identity restarts the wait: A, then B, then B again is reported at the third
  // check. A deletion that lasts settles the same way.
  if (!settling || !(now == changing)) {
    settling = true;  // still being written, perhaps: look again next time
    changing = now;
    return false;
  }
  settling = false;
  known = now;
  return true;
}
