#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A pack of mazes: a folder with a small pack.ini and the maze images it
// names. The game ships one (assets/packs/campaign/, made by the asset
// generator), and any folder the player drops into the data folder's
// packs/ ($XDG_DATA_HOME/tarvish/packs/NAME/pack.ini) is a pack too; each
// appears in the title screen's menu. pack.ini is plain INI text, read line
// by line as the settings are (app/SettingsText.h):
//
//   [pack]
//   title = The Tarvish campaign
//   [mazes]
//   # the order of play: <image> = <par time in seconds>, <name>
//   01-first-steps.png = 12, First steps
//   02-the-long-way.png = 25, The long way
//
// The images are PNG or JPEG files in the pack's own folder (a name with a
// slash, or beginning with a dot, is refused: a pack never reaches outside
// its folder). Finishing a maze opens the next; a time at or under par earns
// the gold medal (app/CampaignProgress.h keeps what was finished).
struct PackMaze {
  std::string file;  // as pack.ini names it
  std::string path;  // the pack's folder and the file
  std::string name;  // "First steps"; the file's name when pack.ini gives none
  double parSeconds = 0.0;
  int line = 0;  // of pack.ini
};

struct MazePack {
  std::string folder;     // the pack's folder, as found
  std::string folderName; // its last part ("campaign")
  std::string title;
  bool shipped = false;   // the game's own
  std::vector<PackMaze> mazes;
  // What pack.ini says that cannot be used, a line each ("line 7: ...").
  std::vector<std::string> problems;
  // The pack among the progress's records: its folder's name and title.
  uint64_t key = 0;
};

// The most mazes a pack lists, and the longest par time (an hour).
constexpr size_t kMaxPackMazes = 200;
constexpr double kMaxParSeconds = 3600.0;
// A pack.ini is a few kilobytes; anything much larger is not one.
constexpr size_t kMaxPackIniBytes = 64 * 1024;

// Reads the pack in `folder`. False, with why in `why`, when its pack.ini
// cannot be read at all; lines it cannot use are in `problems` and left out.
bool readMazePack(const std::string& folder, MazePack& out, std::string& why);
// The pack.ini text read as a pack in `folder` (no file is read).
MazePack parseMazePack(const std::string& folder, const std::string& text);

// The shipped campaign's folder (in the game's data folder) and the
// player's packs folder ($XDG_DATA_HOME/tarvish/packs; "" when none).
std::string shippedCampaignFolder();
std::string playerPacksFolder();
// Each of the campaign's files (base/AssetPaths.h) that is not there,
// named on a line as any missing file of the game's own is, at start-up.
void sayMissingCampaignFiles();
// The shipped campaign, then the player's packs sorted by folder name:
// those whose pack.ini reads and names at least one maze.
std::vector<MazePack> findMazePacks();

// The medal of a time against a par: gold at or under par, silver within
// half as long again, bronze within twice par; none beyond.
enum class Medal : uint8_t { None, Bronze, Silver, Gold };
Medal medalFor(uint32_t ticks, double parSeconds);
const char* medalName(Medal medal);  // "gold", "silver", "bronze", ""
