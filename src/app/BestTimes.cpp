/*
 * Keeps the fewest ticks for each maze hash in a text file that several running games may share. A
 * new time goes first among the unsaved ones, then through save, which under a lock reads the file
 * again, merges it with the times in memory and replaces it. Unsaved times are dropped only once a
 * save succeeds, so a busy or failed one can be tried again. load comes first, as it sets the
 * path; while that is empty, times live in memory only.
 */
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

#include "app/RecordFiles.h"
#include "base/AtomicFile.h"
#include "base/SafeFile.h"
#include "base/PrintablePath.h"

namespace {

// Must match the file's first line exactly: with another text here, records already on disk would
// count as damaged and be set aside at the next save.
constexpr const char* kHeader = "tarvish best times";
static_assert(kMaxBestTimesBytes == 1 << 20, "the lines below say 1 MiB");

// What the file at the record's path holds right now.
struct RecordFile {
  // The state decides what save may do: Damaged and TooLarge files are moved aside before writing,
  // while an Unreadable one stops the save.
  enum class State { Missing, Read, Damaged, TooLarge, Unreadable } state = State::Missing;
  // Kept as read, so that save can tell whether the file would change at all.
  std::string text;
  std::vector<std::pair<uint64_t, uint32_t>> entries;
  int badLine = 0;   // Damaged
  std::string why;   // Unreadable
};

// Reads a regular file of at most kMaxBestTimesBytes (app/RecordFiles.h:
// never blocks on a FIFO or a device, which are refused like any other file
// that is not a plain file).
RecordFile readRecord(const std::string& file) {
  RecordFile r;
  RecordBytes bytes = readRecordBytes(file, kMaxBestTimesBytes);
  switch (bytes.state) {
    case RecordBytes::State::Missing: r.state = RecordFile::State::Missing; r.why = bytes.why; return r;
    case RecordBytes::State::Unreadable: r.state = RecordFile::State::Unreadable; r.why = bytes.why; return r;
    case RecordBytes::State::TooLarge: r.state = RecordFile::State::TooLarge; return r;
    case RecordBytes::State::Read: break;
  }
  r.text = std::move(bytes.text);
  r.state = BestTimes::parse(r.text, r.entries, r.badLine) ? RecordFile::State::Read
                                                           : RecordFile::State::Damaged;
  // parse leaves the rows before the bad line in place; without this, save would merge part of a
  // damaged file.
  if (r.state == RecordFile::State::Damaged) r.entries.clear();
  return r;
}

std::string followLink(const std::string& path) { return followRecordLink(path); }

// Returns why it failed, or an empty string on success, with the new name in `aside`.
std::string keepAside(const std::string& file, std::string& aside) {
  return keepRecordAside(file, aside);
}

// Keeps the better time of a maze; true when `ticks` beat what was there.
bool keepBetter(std::vector<std::pair<uint64_t, uint32_t>>& entries, uint64_t maze,
                uint32_t ticks) {
  for (auto& [hash, best] : entries)
    if (hash == maze) {
      // Equalling the best time is not beating it; save's order of steps depends on this.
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
  // For a hash listed twice, emplace keeps the first position, the same entry that best and
  // keepBetter find.
  for (size_t i = 0; i < into.size(); ++i) at.emplace(into[i].first, i);
  for (const auto& [hash, ticks] : from) {
    // A new maze is indexed at the size before the append, which is where it lands, so a repeat in
    // `from` finds it: {A 500} merged with {A 450, B 300, B 280} gives {A 450, B 280}.
    auto [found, added] = at.emplace(hash, into.size());
    if (added)
      into.emplace_back(hash, ticks);
    else if (ticks < into[found->second].second)
      into[found->second].second = ticks;
  }
}

}  // namespace

std::string bestTimesPath() { return dataFilePath("best_times.txt"); }

// Strict: one bad row refuses the whole text. `badLine` counts from 1 and is set only on failure,
// when `out` may still hold the rows before it.
bool BestTimes::parse(const std::string& text, std::vector<std::pair<uint64_t, uint32_t>>& out,
                      int& badLine) {
  out.clear();
  size_t pos = 0;
  int line = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // The last row may lack its newline.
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
    // Ten digits cannot overflow the 64-bit value but can exceed 32 bits: 4294967295 passes,
    // 4294967296 is refused.
    if (ticks == 0 || ticks > UINT32_MAX) return badLine = line, false;
    out.emplace_back(hash, static_cast<uint32_t>(ticks));
  }
  if (line == 0) return badLine = 1, false;  // not even the header
  return true;
}

// Rows keep the order of the entries, so an unchanged record gives the same text again and save
// can skip the write.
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

// True only if the time also beats what other games have saved: with 3600 in memory and 3300 in
// the file, 3400 returns false.
bool BestTimes::record(uint64_t maze, uint32_t ticks) {
  if (path.empty()) return keepBetter(entries, maze, ticks);
  keepBetter(unsaved, maze, ticks);
  bool better = false;
  lastSave = save(&better, maze, ticks);
  return better;
}

// Having nothing to save counts as Saved and leaves lastSave as it was.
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
    // In scope from the reading to the writing; otherwise another game could save in between and
    // have its times overwritten.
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
      // After the file's times, to be judged against them, but before the unsaved ones: record has
      // already put this time there, and merging it first would make it a tie, never a new best.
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
  // For the failures before the merge, judged by memory alone. Asking again after a merge would
  // find the time already in the entries and turn a true into false.
  if (newBest != nullptr && !merged) *newBest = keepBetter(entries, maze, ticks);
  if (!failure.empty()) {
    std::printf("Best times could not be saved to %s: %s.\n", printablePath(path).c_str(),
                failure.c_str());
    return SaveResult::Failed;
  }
  unsaved.clear();
  return SaveResult::Saved;
}
