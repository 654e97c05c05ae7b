#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/CampaignProgress.h"
#include "app/LevelSource.h"
#include "app/MazePack.h"
#include "app/MenuModel.h"
#include "app/MenuState.h"
#include "app/Notices.h"
#include "overlay/MenuPanel.h"
#include "overlay/OverlayLayout.h"

union ALLEGRO_EVENT;
class Game;

// A maze chosen in the menus, to be played.
struct PlayedMaze {
  enum class Kind : uint8_t { None, Image, Random, Campaign };
  Kind kind = Kind::None;
  std::string path;  // an image's (a campaign maze's too)
  int size = 0;      // a random maze's size and seed
  uint64_t seed = 0;
  bool daily = false;
  size_t pack = 0, maze = 0;  // a campaign maze: its pack in MenuPlay::packs and its place there
  // The level it is played as.
  LevelSource source() const;
};

// The menus that stand in play, and what the title screen's game keeps:
// the pause menu (P, the focus lost, or Escape in a game started from the
// title screen), the result screen of a won run (from the title screen),
// the notices in the window, the first minute's hint, and the mazes the
// menus know (the packs, the campaign's progress, the recent mazes).
//
// A game started as always (`tarvish`, `tarvish MAZE`) plays as it always
// has: Escape quits on release, a won run shows its panel; only the pause
// panel is a menu there too, laid out so that its middle is a gap between
// two lines and a click there goes on playing as before.
struct MenuPlay {
  // Started with --menu: the title screen came first, and play goes back to it.
  bool fromTitle = false;
  PlayedMaze playing;  // what is played now (None: the maze of the command line)
  PlayedMaze asked;    // chosen in a menu, opened by the event loop

  std::vector<MazePack> packs;
  CampaignProgress progress;
  MenuState state;

  MenuModel pause;
  bool pauseControlsShown = false;  // the controls, opened from the pause menu
  // The pointer's last place while paused (-1: not yet known): only its
  // motion over the pause menu chooses a line.
  int pointerX = -1, pointerY = -1;
  MenuModel result;
  std::vector<std::string> resultHeading;
  // The lines the menus in play draw, made again when the keys change (the
  // frame only draws them): the pause menu's heading and foot, the result
  // screen's foot, the controls opened from the pause menu, the hint.
  std::vector<std::string> pauseHeading, pauseFoot, resultFoot;
  std::vector<std::string> pauseControls;
  std::vector<const char*> pauseControlsText;
  float pauseControlsWidest = 0.0f;
  std::string hint[3];

  Notices notices;
  bool settingsSaid = false;  // the settings' complaints are among the notices
  uint32_t hintTicks = 0;     // the first minute's hint, while above 0
  static constexpr uint32_t kHintTicks = 10 * 60;

  MenuPanel panel;  // the menus' rectangles, made at their first draw
};

// The overlay's layout in a window of the game's size at its text size.
OverlayLayout textLayout(const Game& game);

// A line for the player: printed, and shown in the window for a few seconds.
void notify(Game& game, const std::string& line);

// The packs, the progress and the menu's state read (the title screen, once).
void loadMenuData(Game& game);
// The state file written (the recent mazes, the browser's folder).
void saveMenuData(Game& game);

// Asks the event loop to open `maze` (Level::ask): openChosenMaze then reads
// it and, when it reads, plays it, the screen gone.
void chooseMaze(Game& game, const PlayedMaze& maze);
// The loop's part: a random maze is made; an image is read first, and one
// that does not read leaves the level and the menu as they were, with a
// notice.
void openChosenMaze(Game& game);
// From a menu to play: the screen gone, the pointer the camera's again,
// the clock ready, the minimap on (from the title screen), the hint.
void enterPlay(Game& game);
// Back to the title screen from play (the pause menu, the result screen).
void showTitle(Game& game);

// An event in play (no screen up), before the game's own handling: the
// pause menu's keys and pointer, the result screen's keys. True when taken.
bool menuPlayEvent(Game& game, const ALLEGRO_EVENT& event);
// Escape let go in a game from the title screen: the pause menu opens, or
// (open already) goes on playing.
void menuPlayEscape(Game& game);
// The pause menu from its first line again (each pause).
void resetPauseMenu(Game& game);
// A tick, paused or not: the notices, the hint, a progress save retried.
void menuPlayTick(Game& game);
// The tick a run was won: the campaign's progress kept, the result screen
// made (from the title screen).
void menuPlayWon(Game& game);

// The overlay's parts: the pause menu (or the controls opened from it);
// the result screen of a game from the title screen (false when there is
// none, for the game's own panel); the notices and the hint.
void drawPauseMenu(Game& game, const glm::mat4& mvp, const OverlayLayout& layout);
bool drawResultScreen(Game& game, const glm::mat4& mvp, const OverlayLayout& layout);
void drawNoticesAndHint(Game& game, const glm::mat4& mvp, const OverlayLayout& layout);

// The controls' lines as the pause menu and the title screen show them:
// the bindings, then the menus' own keys.
std::vector<std::string> controlsLines(const Game& game);
// The controls' lines made again from the bindings (Panels), Escape's as a
// game from the title screen has it, and the menus' lines in play with them.
void describeControls(Game& game);
// The menus' lines in play (MenuPlay::pauseFoot and the rest) made again.
void makePlayLines(Game& game);
