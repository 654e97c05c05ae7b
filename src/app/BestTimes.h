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
// A missing, unreadable or damaged file never stops the game: it says so in
// one line and starts a fresh record (a damaged file is kept beside the new
// one as <file>.damaged, so nothing is lost). Saving writes a temporary file
// and renames it over the old one, so a crash never leaves half a file.
class BestTimes {
 public:
  std::string path;  // "" when there is nowhere to keep them
  std::vector<std::pair<uint64_t, uint32_t>> entries;
  bool damaged = false;  // the file on disk could not be understood

  // Reads the record at `file`, printing one line when it cannot.
  void load(const std::string& file);
  std::optional<uint32_t> best(uint64_t maze) const;
  // Keeps `ticks` for the maze when it beats its best (or it has none) and
  // saves the record. Returns whether it was a new best.
  bool record(uint64_t maze, uint32_t ticks);

  // The file's text for the entries, and the entries of a file's text;
  // false (with the 1-based number of the first bad line) when it is damaged.
  std::string serialize() const;
  // Writes the record atomically; the reason when it could not, else null.
  const char* save();
  static bool parse(const std::string& text, std::vector<std::pair<uint64_t, uint32_t>>& out,
                    int& badLine);
};

// $XDG_DATA_HOME/tarvish/best_times.txt, else ~/.local/share/tarvish/...;
// "" when neither XDG_DATA_HOME nor HOME is set to an absolute path.
std::string bestTimesPath();
