#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The best time of every maze played, kept across runs in the user's data
// folder, one line a maze keyed by a hash of the maze image's content:
//
//   tarvish best times
//   <16 hex digits of the hash> <ticks at 60 a second>
//
// Several games may share the file. A new time is never written from what
// this game read at start-up alone: under a lock (best_times.txt.lock
// beside the file) the file is read again, each maze keeps the better of
// the file's time and this game's, and the result replaces the file
// atomically (base/AtomicFile.h). So a better time saved meanwhile by
// another game is kept, and a crash never leaves half a file.
//
// A missing, unreadable or damaged file never stops the game: it says so in
// one line and starts a fresh record. A damaged file, or one over the size
// limit, is kept aside when the next time is saved, as
// best_times.txt.damaged-<date>-<n>, under a name no earlier copy has; a
// file that cannot be read is never replaced.
class BestTimes {
 public:
  std::string path;  // "" when there is nowhere to keep them
  std::vector<std::pair<uint64_t, uint32_t>> entries;

  // Reads the record at `file`, printing one line when it cannot.
  void load(const std::string& file);
  std::optional<uint32_t> best(uint64_t maze) const;
  // Keeps `ticks` for the maze when it beats its best, this game's or the
  // file's as it is now, and saves the merged record; the entries then hold
  // the merged record. Returns whether it was a new best. Prints a line when
  // the record cannot be saved, or a damaged one is kept aside. When another
  // process holds the lock the save is not waited for: the time is kept in
  // the entries and among the unsaved (lastSave is Busy), for saveUnsaved
  // to try again later, and nothing is said yet.
  bool record(uint64_t maze, uint32_t ticks);

  enum class SaveResult { Saved, Busy, Failed };
  // One more try at saving what the file lacks; Saved when there is nothing
  // to save. Never waits more than a few milliseconds for the lock.
  SaveResult saveUnsaved();
  bool hasUnsaved() const { return !unsaved.empty(); }
  SaveResult lastSave = SaveResult::Saved;

  // The file's text for the entries, and the entries of a file's text;
  // false (with the 1-based number of the first bad line) when it is damaged.
  std::string serialize() const;
  static bool parse(const std::string& text, std::vector<std::pair<uint64_t, uint32_t>>& out,
                    int& badLine);

 private:
  // Times this game won that the file does not hold yet: kept across a new
  // maze's load, cleared once saved.
  std::vector<std::pair<uint64_t, uint32_t>> unsaved;
  SaveResult save(bool* newBest, uint64_t maze, uint32_t ticks);
};

// The largest record read; a save that would make a larger one is refused,
// so the game never writes a file it would not read back.
constexpr size_t kMaxBestTimesBytes = 1 << 20;

// $XDG_DATA_HOME/tarvish/best_times.txt, else ~/.local/share/tarvish/...;
// "" when neither XDG_DATA_HOME nor HOME is set to an absolute path.
std::string bestTimesPath();
