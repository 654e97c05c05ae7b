/*
 * Works out where record files live, reads them within a limit, follows links to them, locks them
 * between processes and moves damaged ones aside. Failures come back as values, and an empty
 * string differs in meaning: from the path functions it means no folder was found, from
 * keepRecordAside it means success. A RecordLock holds its descriptor, and with it the lock, until
 * it is destroyed.
 */
#include "app/RecordFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

std::string homeFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  // A relative value is passed over as if unset, so the result never depends on the working
  // directory.
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + fallback;
}

}  // namespace

std::string dataFilePath(const std::string& name) {
  std::string base = homeFolder("XDG_DATA_HOME", "/.local/share");
  return base.empty() ? "" : base + "/tarvish/" + name;
}

std::string stateFilePath(const std::string& name) {
  std::string base = homeFolder("XDG_STATE_HOME", "/.local/state");
  return base.empty() ? "" : base + "/tarvish/" + name;
}

std::string recordFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // "a" gives ".", "/a" gives "/" rather than an empty string, and "/a/b" gives "/a".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

RecordBytes readRecordBytes(const std::string& file, size_t limit) {
  RecordBytes r;
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before its type can be
  // checked.
  int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    r.state = errno == ENOENT ? RecordBytes::State::Missing : RecordBytes::State::Unreadable;
    r.why = std::strerror(errno);
    return r;
  }
  struct stat st {};
  // Asks the open descriptor, not the path, so the file checked is the one read even if the name
  // is replaced meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r.state = RecordBytes::State::Unreadable;
    r.why = "not a regular file";
    close(fd);
    return r;
  }
  // Tested before the buffer is sized, so a huge file costs no memory.
  if (st.st_size > static_cast<off_t>(limit)) {
    r.state = RecordBytes::State::TooLarge;
    close(fd);
    return r;
  }
  r.text.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < r.text.size()) {
    ssize_t n = read(fd, &r.text[done], r.text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // The file may have shrunk since its size was taken; the text is then cut to the bytes that
    // came.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  r.text.resize(done);
  close(fd);
  r.state = RecordBytes::State::Read;
  return r;
}

std::string followRecordLink(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  // A link whose target does not exist cannot be resolved, and the link's own path is used.
  if (real == nullptr) return path;
  std::string followed = real;
  std::free(real);
  return followed;
}

RecordLock::RecordLock(const std::string& file) {
  // Not readable by others: any reader could hold a lock and stall a save.
  fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  struct stat st {};
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    fd = -1;
  }
  if (fd < 0) return;
  // Another game's save takes a few milliseconds: a moment is given.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // Each try returns at once; five of them with 1 ms pauses give the other process about 5 ms
    // before busy is set.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) return;  // no locks here: gone without
    usleep(kPauseMicroseconds);
  }
  busy = true;
}

RecordLock::~RecordLock() {
  if (fd >= 0) close(fd);  // lets go of the lock
}

std::string keepRecordAside(const std::string& file, std::string& aside) {
  char date[16] = "undated";
  std::time_t now = std::time(nullptr);
  std::tm local {};
  if (localtime_r(&now, &local) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  for (int n = 1; n <= 10000; ++n) {
    aside = file + ".damaged-" + date + "-" + std::to_string(n);
    // The kernel refuses a taken name in the same step as the rename, so two games cannot both
    // claim one n.
    if (renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return "";
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return std::strerror(errno);
    // A file system that cannot rename without replacing: a second name
    // that must be new, then the first one goes.
    if (link(file.c_str(), aside.c_str()) == 0) {
      // The link comes first, so the record has at least one name throughout.
      unlink(file.c_str());
      return "";
    }
    // A taken name goes on to the next n; other errors would only repeat, so they end the search.
    if (errno != EEXIST) return std::strerror(errno);
  }
  return "every name for a kept copy is taken";
}
