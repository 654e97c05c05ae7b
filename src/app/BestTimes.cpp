#include "app/BestTimes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unordered_map>

#include "base/AtomicFile.h"
#include "base/SafeFile.h"
#include "base/PrintablePath.h"

namespace {

constexpr const char* kHeader = "tarvish best times";
static_assert(kMaxBestTimesBytes == 1 << 20, "the lines below say 1 MiB");

// What the file at the record's path holds right now.
struct RecordFile {
  enum class State { Missing, Read, Damaged, TooLarge, Unreadable } state = State::Missing;
  std::string text;
  std::vector<std::pair<uint64_t, uint32_t>> entries;
  int badLine = 0;   // Damaged
  std::string why;   // Unreadable
};

// Reads a regular file of at most kMaxBestTimesBytes. Never blocks on a
// FIFO or a device: those are refused like any other file that is not a
// plain file.
RecordFile readRecord(const std::string& file) {
  RecordFile r;
  int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    r.state = errno == ENOENT ? RecordFile::State::Missing : RecordFile::State::Unreadable;
    r.why = std::strerror(errno);
    return r;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r.state = RecordFile::State::Unreadable;
    r.why = "not a regular file";
    close(fd);
    return r;
  }
  if (st.st_size > static_cast<off_t>(kMaxBestTimesBytes)) {
    r.state = RecordFile::State::TooLarge;
    close(fd);
    return r;
  }
  r.text.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < r.text.size()) {
    ssize_t n = read(fd, &r.text[done], r.text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  r.text.resize(done);
  close(fd);
  r.state = BestTimes::parse(r.text, r.entries, r.badLine) ? RecordFile::State::Read
                                                           : RecordFile::State::Damaged;
  if (r.state == RecordFile::State::Damaged) r.entries.clear();
  return r;
}

// The file a path names: a symbolic link is followed, so that the file is
// kept aside and replaced where it is and the link stays.
std::string followLink(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string followed = real;
  std::free(real);
  return followed;
}

// Held while the record is read, merged and written: games that finish at
// the same moment take turns. The lock is only ever tried, for a few
// milliseconds at most, never waited on: another process may hold it for
// good (a game stopped with Ctrl+Z in the middle of its save, or anything
// that opened it), and the game's thread must go on drawing and hearing
// Escape meanwhile. A lock that cannot be had at all (a folder that cannot
// be written, a file system without locks) is gone without: the write says
// what is wrong, if anything is.
class RecordLock {
 public:
  explicit RecordLock(const std::string& file) {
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
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) return;
      if (errno != EWOULDBLOCK && errno != EINTR) return;  // no locks here: gone without
      usleep(kPauseMicroseconds);
    }
    busy = true;
  }
  ~RecordLock() {
    if (fd >= 0) close(fd);  // lets go of the lock
  }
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
std::string keepAside(const std::string& file, std::string& aside) {
  char date[16] = "undated";
  std::time_t now = std::time(nullptr);
  std::tm local {};
  if (localtime_r(&now, &local) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  for (int n = 1; n <= 10000; ++n) {
    aside = file + ".damaged-" + date + "-" + std::to_string(n);
    if (renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return "";
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return std::strerror(errno);
    // A file system that cannot rename without replacing: a second name
    // that must be new, then the first one goes.
    if (link(file.c_str(), aside.c_str()) == 0) {
      unlink(file.c_str());
      return "";
    }
    if (errno != EEXIST) return std::strerror(errno);
  }
  return "every name for a kept copy is taken";
}

// Keeps the better time of a maze; true when `ticks` beat what was there.
bool keepBetter(std::vector<std::pair<uint64_t, uint32_t>>& entries, uint64_t maze,
                uint32_t ticks) {
  for (auto& [hash, best] : entries)
    if (hash == maze) {
      if (ticks >= best) return false;
      best = ticks;
      return true;
    }
  entries.emplace_back(maze, ticks);
  return true;
}

// Keeps the better time of every maze of `from` in `into`; a maze new to
// `into` is added at the end. Linear: a record may hold many mazes.
void mergeBetter(std::vector<std::pair<uint64_t, uint32_t>>& into,
                 const std::vector<std::pair<uint64_t, uint32_t>>& from) {
  std::unordered_map<uint64_t, size_t> at;
  at.reserve(into.size());
  for (size_t i = 0; i < into.size(); ++i) at.emplace(into[i].first, i);
  for (const auto& [hash, ticks] : from) {
    auto [found, added] = at.emplace(hash, into.size());
    if (added)
      into.emplace_back(hash, ticks);
    else if (ticks < into[found->second].second)
      into[found->second].second = ticks;
  }
}

}  // namespace

std::string bestTimesPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return "";
    base = std::string(home) + "/.local/share";
  }
  return base + "/tarvish/best_times.txt";
}

bool BestTimes::parse(const std::string& text, std::vector<std::pair<uint64_t, uint32_t>>& out,
                      int& badLine) {
  out.clear();
  size_t pos = 0;
  int line = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(pos, end - pos);
    pos = end + 1;
    ++line;
    if (line == 1) {
      if (row != kHeader) return badLine = line, false;
      continue;
    }
    // 16 hex digits, one space, 1 to 10 decimal digits.
    bool ok = row.size() >= 18 && row.size() <= 27 && row[16] == ' ';
    for (size_t i = 0; ok && i < 16; ++i) ok = std::isxdigit(static_cast<unsigned char>(row[i]));
    for (size_t i = 17; ok && i < row.size(); ++i) ok = std::isdigit(static_cast<unsigned char>(row[i]));
    if (!ok) return badLine = line, false;
    uint64_t hash = std::strtoull(row.substr(0, 16).c_str(), nullptr, 16);
    unsigned long long ticks = std::strtoull(row.c_str() + 17, nullptr, 10);
    if (ticks == 0 || ticks > UINT32_MAX) return badLine = line, false;
    out.emplace_back(hash, static_cast<uint32_t>(ticks));
  }
  if (line == 0) return badLine = 1, false;  // not even the header
  return true;
}

std::string BestTimes::serialize() const {
  std::string text = std::string(kHeader) + "\n";
  char row[40];
  for (const auto& [hash, ticks] : entries) {
    std::snprintf(row, sizeof row, "%016" PRIx64 " %" PRIu32 "\n", hash, ticks);
    text += row;
  }
  return text;
}

void BestTimes::load(const std::string& file) {
  path = file;
  entries.clear();
  if (path.empty()) {
    std::printf("Best times are not kept: neither XDG_DATA_HOME nor HOME names a folder.\n");
    return;
  }
  const std::string shown = printablePath(path);
  RecordFile r = readRecord(path);
  switch (r.state) {
    case RecordFile::State::Missing:
      std::printf("Best times: %s does not exist yet; starting a fresh record.\n", shown.c_str());
      break;
    case RecordFile::State::Unreadable:
      std::printf("Best times: %s could not be read (%s); starting a fresh record.\n",
                  shown.c_str(), r.why.c_str());
      break;
    case RecordFile::State::TooLarge:
      std::printf("Best times: %s is larger than 1 MiB; starting a fresh record, the old file "
                  "to be kept beside it.\n", shown.c_str());
      break;
    case RecordFile::State::Damaged:
      std::printf("Best times: %s is damaged (line %d); starting a fresh record, the old file "
                  "to be kept beside it.\n", shown.c_str(), r.badLine);
      break;
    case RecordFile::State::Read:
      entries = std::move(r.entries);
      break;
  }
  // Times won earlier that the file does not hold yet stay this game's.
  mergeBetter(entries, unsaved);
}

std::optional<uint32_t> BestTimes::best(uint64_t maze) const {
  for (const auto& [hash, ticks] : entries)
    if (hash == maze) return ticks;
  return std::nullopt;
}

bool BestTimes::record(uint64_t maze, uint32_t ticks) {
  if (path.empty()) return keepBetter(entries, maze, ticks);
  keepBetter(unsaved, maze, ticks);
  bool better = false;
  lastSave = save(&better, maze, ticks);
  return better;
}

BestTimes::SaveResult BestTimes::saveUnsaved() {
  if (path.empty() || unsaved.empty()) return SaveResult::Saved;
  lastSave = save(nullptr, 0, 0);
  return lastSave;
}

BestTimes::SaveResult BestTimes::save(bool* newBest, uint64_t maze, uint32_t ticks) {
  std::string failure;
  bool merged = false;
  size_t slash = path.rfind('/');
  if (!makeFolders(slash == std::string::npos ? "." : path.substr(0, slash))) {
    failure = "its folder could not be made";
  } else {
    RecordLock lock(path + ".lock");
    if (lock.held()) {
      // Kept in memory, in the entries and among the unsaved, for a later try.
      if (newBest != nullptr) *newBest = keepBetter(entries, maze, ticks);
      return SaveResult::Busy;
    }
    std::string file = followLink(path);
    RecordFile now = readRecord(file);
    if (now.state == RecordFile::State::Unreadable) {
      failure = "it could not be read (" + now.why + "), and saving would lose it";
    } else {
      // Another game may have saved since this one read the file.
      mergeBetter(entries, now.entries);
      if (newBest != nullptr) *newBest = keepBetter(entries, maze, ticks);
      mergeBetter(entries, unsaved);
      merged = true;
      std::string text = serialize();
      if (text.size() > kMaxBestTimesBytes) {
        failure = "the record would be larger than 1 MiB, more than the game reads back";
      } else if (!(now.state == RecordFile::State::Read && text == now.text)) {
        if (now.state == RecordFile::State::Damaged || now.state == RecordFile::State::TooLarge) {
          std::string aside;
          failure = keepAside(file, aside);
          if (failure.empty())
            std::printf("Best times: the old record %s was kept as %s.\n",
                        printablePath(file).c_str(), printablePath(aside).c_str());
          else
            failure = "the old record could not be kept aside (" + failure + ")";
        }
        if (failure.empty()) failure = writeFileAtomically(file, text);
      }
    }
  }
  if (newBest != nullptr && !merged) *newBest = keepBetter(entries, maze, ticks);
  if (!failure.empty()) {
    std::printf("Best times could not be saved to %s: %s.\n", printablePath(path).c_str(),
                failure.c_str());
    return SaveResult::Failed;
  }
  unsaved.clear();
  return SaveResult::Saved;
}
