#include "app/BestTimes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kHeader = "tarvish best times";
// A record of every maze anyone could play fits in far less.
constexpr size_t kMaxFileBytes = 1 << 20;

// Reads a regular file of at most kMaxFileBytes. Never blocks on a FIFO or
// a device: those are refused like any other file that is not a plain file.
// `missing` tells a file that is not there from one that cannot be read.
bool readSmallFile(const std::string& file, std::string& text, std::string& why, bool& missing) {
  missing = false;
  int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    close(fd);
    return false;
  }
  if (st.st_size > static_cast<off_t>(kMaxFileBytes)) {
    why = "larger than 1 MiB";
    close(fd);
    return false;
  }
  text.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = read(fd, &text[done], text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  text.resize(done);
  close(fd);
  return true;
}

// Makes every folder of `dir` that is missing.
bool makeFolders(const std::string& dir) {
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i != dir.size() && dir[i] != '/') continue;
    std::string part = dir.substr(0, i);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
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
  damaged = false;
  if (path.empty()) {
    std::printf("Best times are not kept: neither XDG_DATA_HOME nor HOME names a folder.\n");
    return;
  }
  std::string text, why;
  bool missing = false;
  if (!readSmallFile(path, text, why, missing)) {
    if (missing)
      std::printf("Best times: %s does not exist yet; starting a fresh record.\n", path.c_str());
    else
      std::printf("Best times: %s could not be read (%s); starting a fresh record.\n",
                  path.c_str(), why.c_str());
    return;
  }
  int badLine = 0;
  if (!parse(text, entries, badLine)) {
    entries.clear();
    damaged = true;
    std::printf("Best times: %s is damaged (line %d); starting a fresh record, the old file "
                "to be kept as %s.damaged.\n", path.c_str(), badLine, path.c_str());
  }
}

const char* BestTimes::save() {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  if (!makeFolders(folder)) return "its folder could not be made";
  if (damaged) {
    // What could not be read is kept beside the new record, never overwritten.
    std::string aside = path + ".damaged";
    if (std::rename(path.c_str(), aside.c_str()) != 0 && errno != ENOENT)
      return "the damaged file could not be moved aside";
    damaged = false;
  }
  std::string temporary = path + ".tmp." + std::to_string(getpid());
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  bool written = writeAll(fd, serialize()) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && written) written = false, error = errno;
  if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return nullptr;
  if (written) error = errno;
  unlink(temporary.c_str());
  return std::strerror(error);
}

std::optional<uint32_t> BestTimes::best(uint64_t maze) const {
  for (const auto& [hash, ticks] : entries)
    if (hash == maze) return ticks;
  return std::nullopt;
}

bool BestTimes::record(uint64_t maze, uint32_t ticks) {
  bool found = false, better = false;
  for (auto& [hash, best] : entries)
    if (hash == maze) {
      found = true;
      if (ticks < best) best = ticks, better = true;
    }
  if (!found) entries.emplace_back(maze, ticks), better = true;
  if (!better || path.empty()) return better;

  if (const char* failure = save())
    std::printf("Best times could not be saved to %s: %s.\n", path.c_str(), failure);
  return better;
}
