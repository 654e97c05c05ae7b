#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the title screen remembers between games: the folder the maze
// browser was last in and the last ten mazes played, kept as state (not a
// setting, not a record) in
//
//   $XDG_STATE_HOME/tarvish/menu.txt  (else ~/.local/state/tarvish/menu.txt)
//
//   tarvish menu state
//   folder <path>
//   image <16 hex digits: the maze's hash> <path>
//   random <size> <seed> <16 hex digits: the maze's hash>
//
// the mazes most recent first. The file is written whole through the one
// atomic writer. It is only a convenience: a file that is missing, damaged
// or hostile is never an obstacle; a line that does not read is passed
// over, a path that could not be written on one line (a newline in it) is
// not kept.
struct RecentMaze {
  enum class Kind : uint8_t { Image, Random } kind = Kind::Image;
  std::string path;  // an image's, absolute
  int size = 0;      // a random maze's
  uint64_t seed = 0;
  uint64_t hash = 0;  // the maze's content, for its best time
  friend bool operator==(const RecentMaze&, const RecentMaze&) = default;
  // The same maze to play (the hash aside).
  bool samePlace(const RecentMaze& other) const;
};

struct MenuState {
  static constexpr size_t kRecent = 10;
  static constexpr size_t kMaxBytes = 64 * 1024;
  std::string folder;
  std::vector<RecentMaze> recent;

  // The state's text, and the state of a text (bad lines passed over).
  std::string serialize() const;
  static MenuState parse(const std::string& text);
  // `maze` first, once; the list kept to kRecent.
  void played(const RecentMaze& maze);
};

// $XDG_STATE_HOME/tarvish/menu.txt, else ~/.local/state/tarvish/menu.txt;
// "" when neither names an absolute folder.
std::string menuStatePath();
// The state at `path` (empty when it cannot be read, silently).
MenuState loadMenuState(const std::string& path);
// Writes it; "" on success, else why not.
std::string saveMenuState(const std::string& path, const MenuState& state);
