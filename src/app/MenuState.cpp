/*
 * Turns the title screen's memory, a browser folder and the recent mazes, into lines of text and
 * back. Loading reads a limited number of bytes and parses them row by row; saving serializes the
 * state, compares it with what the file holds and writes only when they differ. The same path
 * check guards writing, reading and adding, so a path that would break the line format does not
 * get through. Reading fails silently into an empty state, while saving returns its reason as
 * text.
 */
#include "app/MenuState.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "app/RecordFiles.h"
#include "base/AtomicFile.h"
#include "base/SafeFile.h"

namespace {

constexpr const char* kHeader = "tarvish menu state";

bool hex16(const std::string& text, uint64_t& out) {
  // The fixed length and the digit check come first, since strtoull alone would also take a sign,
  // leading blanks or a "0x".
  if (text.size() != 16) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  out = std::strtoull(text.c_str(), nullptr, 16);
  return true;
}

bool decimal(const std::string& text, uint64_t& out) {
  if (text.empty() || text.size() > 20) return false;
  out = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    uint64_t d = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, so `out` cannot wrap: 18446744073709551615 passes, and the same
    // number ending in 6 is refused.
    if (out > (UINT64_MAX - d) / 10) return false;
    out = out * 10 + d;
  }
  return true;
}

// A path that can be kept on one line and found again: absolute, with no
// line end or NUL in it.
bool keepablePath(const std::string& path) {
  if (path.empty() || path[0] != '/' || path.size() > 4096) return false;
  for (char c : path)
    if (c == '\n' || c == '\r' || c == '\0') return false;
  return true;
}

std::string hexText(uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

}  // namespace

bool RecentMaze::samePlace(const RecentMaze& o) const {
  if (kind != o.kind) return false;
  // The hash is left out, so an image edited since it was last played is still the same entry.
  return kind == Kind::Image ? path == o.path : size == o.size && seed == o.seed;
}

std::string MenuState::serialize() const {
  std::string text = std::string(kHeader) + "\n";
  if (keepablePath(folder)) text += "folder " + folder + "\n";
  for (const RecentMaze& m : recent) {
    if (m.kind == RecentMaze::Kind::Image) {
      if (keepablePath(m.path)) text += "image " + hexText(m.hash) + " " + m.path + "\n";
    } else {
      text += "random " + std::to_string(m.size) + " " + std::to_string(m.seed) + " " +
              hexText(m.hash) + "\n";
    }
  }
  return text;
}

// Rows are judged one by one, and a bad one costs only itself; a wrong first row discards the
// whole text. A last row without a line end is still read.
MenuState MenuState::parse(const std::string& text) {
  MenuState state;
  size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(pos, end - pos);
    pos = end + 1;
    if (first) {
      first = false;
      if (row != kHeader) return MenuState{};  // not this game's state: nothing of it
      continue;
    }
    if (row.rfind("folder ", 0) == 0) {
      std::string path = row.substr(7);
      if (keepablePath(path)) state.folder = path;
    } else if (row.rfind("image ", 0) == 0 && row.size() > 6 + 17) {
      RecentMaze m;
      m.kind = RecentMaze::Kind::Image;
      if (!hex16(row.substr(6, 16), m.hash) || row[22] != ' ') continue;
      m.path = row.substr(23);
      if (!keepablePath(m.path) || state.recent.size() >= kRecent) continue;
      state.recent.push_back(m);
    } else if (row.rfind("random ", 0) == 0) {
      // random <size> <seed> <hash>
      size_t a = row.find(' ', 7), b = a == std::string::npos ? a : row.find(' ', a + 1);
      if (b == std::string::npos) continue;
      uint64_t size = 0, seed = 0;
      RecentMaze m;
      m.kind = RecentMaze::Kind::Random;
      // The size is checked while still 64 bits wide, so the cast to int below cannot lose
      // anything. Only odd sizes from 5 to 2047 are kept.
      if (!decimal(row.substr(7, a - 7), size) || !decimal(row.substr(a + 1, b - a - 1), seed) ||
          !hex16(row.substr(b + 1), m.hash) || size < 5 || size > 2047 || size % 2 == 0 ||
          state.recent.size() >= kRecent)
        continue;
      m.size = static_cast<int>(size);
      m.seed = seed;
      state.recent.push_back(m);
    }
  }
  return state;
}

void MenuState::played(const RecentMaze& maze) {
  if (maze.kind == RecentMaze::Kind::Image && !keepablePath(maze.path)) return;
  // An older entry for the same maze is removed first, so a replayed one moves to the front with
  // its new hash and pushes no other out.
  for (size_t i = 0; i < recent.size(); ++i)
    if (recent[i].samePlace(maze)) {
      recent.erase(recent.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  recent.insert(recent.begin(), maze);
  if (recent.size() > kRecent) recent.resize(kRecent);
}

std::string menuStatePath() { return stateFilePath("menu.txt"); }

MenuState loadMenuState(const std::string& path) {
  if (path.empty()) return MenuState{};
  RecordBytes bytes = readRecordBytes(path, MenuState::kMaxBytes);
  if (bytes.state != RecordBytes::State::Read) return MenuState{};
  return MenuState::parse(bytes.text);
}

std::string saveMenuState(const std::string& path, const MenuState& state) {
  if (path.empty()) return "neither XDG_STATE_HOME nor HOME names a folder for it";
  if (!makeFolders(recordFolderOf(path))) return "its folder could not be made";
  RecordBytes now = readRecordBytes(path, MenuState::kMaxBytes);
  const std::string text = state.serialize();
  // An unchanged state is not written again. A file that is there but cannot be read is left alone
  // and reported, not replaced.
  if (now.state == RecordBytes::State::Read && now.text == text) return "";
  if (now.state == RecordBytes::State::Unreadable) return "it is there but cannot be read (" + now.why + ")";
  return writeFileAtomically(followRecordLink(path), text);
}
