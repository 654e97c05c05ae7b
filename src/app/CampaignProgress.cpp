/*
 * Holds the finished mazes in memory and merges them into a text file shared with other games.
 * load fills the entries from the file; record puts a finish into both the entries and the unsaved
 * list, then calls save, and saveUnsaved repeats that save later. save reads the file again under
 * the lock, merges it in and writes only when the text would differ. Merges all go through
 * mergeBetter, which can only lower a time, so merging the same finish twice does no harm. The
 * unsaved list is emptied only once a save has succeeded.
 */
#include "app/CampaignProgress.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "app/RecordFiles.h"
#include "base/AtomicFile.h"
#include "base/PrintablePath.h"
#include "base/SafeFile.h"

namespace {

constexpr const char* kHeader = "tarvish campaign progress";

// The outcome of one read. The text is kept beside the entries so that save can compare it with
// what it would write; badLine has a meaning only when Damaged, and why only when Unreadable.
struct ProgressFile {
  enum class State { Missing, Read, Damaged, TooLarge, Unreadable } state = State::Missing;
  std::string text;
  std::vector<CampaignProgress::Entry> entries;
  int badLine = 0;
  std::string why;
};

ProgressFile readProgress(const std::string& file) {
  ProgressFile r;
  RecordBytes bytes = readRecordBytes(file, kMaxProgressBytes);
  switch (bytes.state) {
    case RecordBytes::State::Missing: r.state = ProgressFile::State::Missing; return r;
    case RecordBytes::State::Unreadable:
      r.state = ProgressFile::State::Unreadable;
      r.why = bytes.why;
      return r;
    case RecordBytes::State::TooLarge: r.state = ProgressFile::State::TooLarge; return r;
    case RecordBytes::State::Read: break;
  }
  r.text = std::move(bytes.text);
  r.state = CampaignProgress::parse(r.text, r.entries, r.badLine) ? ProgressFile::State::Read
                                                                 : ProgressFile::State::Damaged;
  // parse leaves the rows before the bad line in its output. They are dropped here because save
  // merges these entries without looking at the state again.
  if (r.state == ProgressFile::State::Damaged) r.entries.clear();
  return r;
}

// Different pairs can share a key: pack 0 with maze 0 gives 0, and so does pack 1 with a maze
// equal to the multiplier. A match is therefore only a candidate until both fields are compared.
uint64_t keyOf(uint64_t pack, uint64_t maze) { return pack * 0x9E3779B97F4A7C15ull ^ maze; }

// Keeps the better time of every (pack, maze) of `from` in `into`.
void mergeBetter(std::vector<CampaignProgress::Entry>& into,
                 const std::vector<CampaignProgress::Entry>& from) {
  // A multimap, so that pairs with colliding keys can stand side by side. It holds indexes rather
  // than pointers because push_back below may move the entries.
  std::unordered_multimap<uint64_t, size_t> at;
  at.reserve(into.size());
  for (size_t i = 0; i < into.size(); ++i) at.emplace(keyOf(into[i].pack, into[i].maze), i);
  for (const CampaignProgress::Entry& e : from) {
    bool found = false;
    auto [a, b] = at.equal_range(keyOf(e.pack, e.maze));
    for (auto it = a; it != b; ++it) {
      CampaignProgress::Entry& kept = into[it->second];
      if (kept.pack != e.pack || kept.maze != e.maze) continue;
      if (e.ticks < kept.ticks) kept.ticks = e.ticks;
      found = true;
      break;
    }
    if (!found) {
      // The index is taken before push_back, so it is the new entry's own place. Adding it here
      // lets a later duplicate in the same list find it: 900 then 700 ticks for one pair ends as
      // one entry of 700.
      at.emplace(keyOf(e.pack, e.maze), into.size());
      into.push_back(e);
    }
  }
}

}  // namespace

std::string campaignProgressPath() { return dataFilePath("progress.txt"); }

// The last line may lack its newline, but an empty line or a carriage return before a newline
// makes the file damaged. On failure the output may hold the rows read so far; on success badLine
// is left untouched.
bool CampaignProgress::parse(const std::string& text, std::vector<Entry>& out, int& badLine) {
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
    // 16 hex digits, a space, 16 hex digits, a space, 1 to 10 decimal digits.
    bool ok = row.size() >= 35 && row.size() <= 44 && row[16] == ' ' && row[33] == ' ';
    // The length test comes first, so index 17 + 15 is in range, and ok ends the loop at the first
    // bad character. The casts matter: isxdigit is undefined for a negative char.
    for (size_t i = 0; ok && i < 16; ++i)
      ok = std::isxdigit(static_cast<unsigned char>(row[i])) &&
           std::isxdigit(static_cast<unsigned char>(row[17 + i]));
    for (size_t i = 34; ok && i < row.size(); ++i) ok = std::isdigit(static_cast<unsigned char>(row[i]));
    if (!ok) return badLine = line, false;
    Entry e;
    e.pack = std::strtoull(row.substr(0, 16).c_str(), nullptr, 16);
    e.maze = std::strtoull(row.substr(17, 16).c_str(), nullptr, 16);
    unsigned long long ticks = std::strtoull(row.c_str() + 34, nullptr, 10);
    // Ten digits can reach 9999999999, above the 32-bit limit of 4294967295, so the range is
    // tested before the narrowing cast.
    if (ticks == 0 || ticks > UINT32_MAX) return badLine = line, false;
    e.ticks = static_cast<uint32_t>(ticks);
    out.push_back(e);
  }
  if (line == 0) return badLine = 1, false;
  // A maze listed twice (two files joined by hand) is one finish, at the
  // better time: each maze counts once towards how far the pack is done.
  std::vector<Entry> once;
  once.reserve(out.size());
  mergeBetter(once, out);
  out = std::move(once);
  return true;
}

std::string CampaignProgress::serialize() const {
  std::string text = std::string(kHeader) + "\n";
  // The longest row is 16 + 1 + 16 + 1 + 10 digits and spaces, a newline and the terminator: 46
  // bytes.
  char row[64];
  for (const Entry& e : entries) {
    std::snprintf(row, sizeof row, "%016" PRIx64 " %016" PRIx64 " %" PRIu32 "\n", e.pack, e.maze,
                  e.ticks);
    text += row;
  }
  return text;
}

void CampaignProgress::load(const std::string& file) {
  path = file;
  entries.clear();
  if (path.empty()) {
    std::printf("Campaign progress is not kept: neither XDG_DATA_HOME nor HOME names a folder.\n");
    return;
  }
  const std::string shown = printablePath(path);
  ProgressFile r = readProgress(path);
  switch (r.state) {
    case ProgressFile::State::Missing:
      break;
    case ProgressFile::State::Unreadable:
      std::printf("Campaign progress: %s could not be read (%s); starting a fresh record.\n",
                  shown.c_str(), r.why.c_str());
      break;
    case ProgressFile::State::TooLarge:
      std::printf("Campaign progress: %s is larger than 1 MiB; starting a fresh record, the old "
                  "file to be kept beside it.\n", shown.c_str());
      break;
    case ProgressFile::State::Damaged:
      std::printf("Campaign progress: %s is damaged (line %d); starting a fresh record, the old "
                  "file to be kept beside it.\n", shown.c_str(), r.badLine);
      break;
    case ProgressFile::State::Read:
      entries = std::move(r.entries);
      break;
  }
  // Finishes still waiting to be saved are put back whatever the read gave, so loading again does
  // not hide them.
  mergeBetter(entries, unsaved);
}

std::optional<uint32_t> CampaignProgress::finished(uint64_t pack, uint64_t maze) const {
  for (const Entry& e : entries)
    if (e.pack == pack && e.maze == maze) return e.ticks;
  return std::nullopt;
}

bool CampaignProgress::record(uint64_t pack, uint64_t maze, uint32_t ticks) {
  // parse refuses a row of 0 ticks and calls the whole file damaged, so a zero must never be
  // stored.
  if (ticks == 0) ticks = 1;
  // Has to be read before the merge, which would overwrite the earlier time it is compared with.
  std::optional<uint32_t> before = finished(pack, maze);
  const bool changed = !before || ticks < *before;
  std::vector<Entry> one = {Entry{pack, maze, ticks}};
  mergeBetter(entries, one);
  mergeBetter(unsaved, one);
  if (!path.empty()) lastSave = save();
  return changed;
}

CampaignProgress::SaveResult CampaignProgress::saveUnsaved() {
  if (path.empty() || unsaved.empty()) return SaveResult::Saved;
  lastSave = save();
  return lastSave;
}

CampaignProgress::SaveResult CampaignProgress::save() {
  std::string failure;
  if (!makeFolders(recordFolderOf(path))) {
    failure = "its folder could not be made";
  } else {
    RecordLock lock(path + ".lock");
    // Returns with nothing printed and the unsaved list intact, so a later saveUnsaved can try
    // again.
    if (lock.held()) return SaveResult::Busy;
    // The lock is named after the path itself, while reading, setting aside and writing all use
    // the file this returns.
    std::string file = followRecordLink(path);
    ProgressFile now = readProgress(file);
    if (now.state == ProgressFile::State::Unreadable) {
      failure = "it could not be read (" + now.why + "), and saving would lose it";
    } else {
      // Another game may have saved since this one read the file.
      mergeBetter(entries, now.entries);
      mergeBetter(entries, unsaved);
      // When a valid file already holds this exact text, nothing is written and the save still
      // succeeds. That is the usual case for a finish of 900 ticks where 700 is on record.
      std::string text = serialize();
      if (text.size() > kMaxProgressBytes) {
        failure = "the record would be larger than 1 MiB, more than the game reads back";
      } else if (!(now.state == ProgressFile::State::Read && text == now.text)) {
        if (now.state == ProgressFile::State::Damaged || now.state == ProgressFile::State::TooLarge) {
          std::string aside;
          // Must come before the write, which would replace the old record. If it fails, the
          // failure text makes the write below be skipped.
          failure = keepRecordAside(file, aside);
          if (failure.empty())
            std::printf("Campaign progress: the old record %s was kept as %s.\n",
                        printablePath(file).c_str(), printablePath(aside).c_str());
          else
            failure = "the old record could not be kept aside (" + failure + ")";
        }
        if (failure.empty()) failure = writeFileAtomically(file, text);
      }
    }
  }
  if (!failure.empty()) {
    std::printf("Campaign progress could not be saved to %s: %s.\n", printablePath(path).c_str(),
                failure.c_str());
    return SaveResult::Failed;
  }
  unsaved.clear();
  return SaveResult::Saved;
}
