#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How far the player has got in each pack of mazes (app/MazePack.h): the
// mazes finished, each with its best time in the pack, kept in the data
// folder beside the best times and kept the same way (app/BestTimes.h):
//
//   $XDG_DATA_HOME/tarvish/progress.txt  (else ~/.local/share/tarvish/...)
//
//   tarvish campaign progress
//   <16 hex digits: the pack> <16 hex digits: the maze> <ticks at 60 a second>
//
// The pack is named by a hash of its folder's name and its title, the maze
// by the hash of its image's content (the best times' key), so a maze
// re-saved unchanged keeps its place and an edited one is a new maze.
// A new finish is merged under the lock (progress.txt.lock) with whatever
// another game saved meanwhile, and the file replaced whole. A missing,
// unreadable or damaged file never stops the game: one line, and a fresh
// record; a damaged file, or one over 1 MiB, is kept aside as
// progress.txt.damaged-<date>-<n> when the next finish is saved; a file that
// cannot be read at all is never replaced.
class CampaignProgress {
 public:
  struct Entry {
    uint64_t pack = 0, maze = 0;
    uint32_t ticks = 0;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  std::string path;  // "" when there is nowhere to keep it
  std::vector<Entry> entries;

  // Reads the record at `file`. Quiet when it is missing (a new player);
  // one line when it cannot be read or is damaged.
  void load(const std::string& file);
  // The best time the maze was finished in within the pack, if it was.
  std::optional<uint32_t> finished(uint64_t pack, uint64_t maze) const;
  // Keeps a finish (the better time, when the maze was finished already)
  // and saves the record merged with the file. True when it changed what
  // was kept. One line when it cannot be saved; never waits on the lock
  // (lastSave is Busy then, the finish kept for saveUnsaved).
  bool record(uint64_t pack, uint64_t maze, uint32_t ticks);

  enum class SaveResult { Saved, Busy, Failed };
  SaveResult saveUnsaved();
  bool hasUnsaved() const { return !unsaved.empty(); }
  SaveResult lastSave = SaveResult::Saved;

  std::string serialize() const;
  // The entries of a file's text; false (with the 1-based number of the
  // first bad line) when it is damaged.
  static bool parse(const std::string& text, std::vector<Entry>& out, int& badLine);

 private:
  std::vector<Entry> unsaved;
  SaveResult save();
};

constexpr size_t kMaxProgressBytes = 1 << 20;

// $XDG_DATA_HOME/tarvish/progress.txt, else ~/.local/share/tarvish/...; ""
// when neither names an absolute folder.
std::string campaignProgressPath();
