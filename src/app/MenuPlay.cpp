// The menus in play: the pause menu, the result screen of a game from the
// title screen, the notices and the first minute's hint; and the way from a
// menu into play and back (app/MenuPlay.h).
#include "app/MenuPlay.h"

#include <allegro5/allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/Camera.h"
#include "app/Game.h"
#include "app/MenuView.h"
#include "app/TitleScreen.h"
#include "base/PrintablePath.h"
#include "overlay/TextLayout.h"
#include "world/MazeRun.h"

namespace {

// These ids tie the menu lines to the switches in choosePause and chooseResult. They start at 1,
// so 0 belongs to no line. kSpacer has no case of its own and falls to the default, which does
// nothing.
enum PauseLine { kResume = 1, kRestart, kSettings, kControls, kTitle, kQuit, kSpacer };
enum ResultLine { kNext = 1, kAgain, kResultTitle, kResultQuit };

std::string timeText(uint32_t ticks) {
  char text[24];
  formatRunTime(ticks, text, sizeof text);
  return text;
}

// Three sets of lines are possible: a playtest with a screen up, a replay, and an ordinary game. A
// replay leaves out restart and settings, which gives four lines, still an even count.
void buildPauseMenu(Game& game) {
  std::vector<MenuItem> items;
  const bool replay = game.replay.active;
  if (game.screens.up() != nullptr) {
    // A playtest of the editor's, which its own key or Escape ends: no line
    // that would leave the editor behind, its maze unsaved.
    items.push_back({"Resume", "", kResume});
    items.push_back({"Restart the run", "", kRestart});
    items.push_back({"Controls", "", kControls});
    game.menu.pause.setItems(std::move(items), kResume);
    makePlayLines(game);
    return;
  }
  items.push_back({"Resume", "", kResume});
  if (!replay) items.push_back({"Restart the run", "", kRestart});
  if (!replay) items.push_back({"Settings", "", kSettings});
  items.push_back({"Controls", "", kControls});
  // Six lines either way, so that the window's middle falls between two of
  // them (a click there goes on playing, as on the old pause panel).
  if (game.menu.fromTitle)
    items.push_back({"Back to the title screen", "", kTitle});
  else
    items.push_back({"", "", kSpacer, false});
  items.push_back({"Quit", "", kQuit});
  game.menu.pause.setItems(std::move(items), kResume);
  makePlayLines(game);
}

// Both the event handling and the drawing take their rows from here, so a click is tested against
// the same places the lines are drawn at. The result screen's pair below works the same way.
MenuGeometry pauseGeometry(const Game& game, const OverlayLayout& layout) {
  return menuGeometry(layout.width, layout.height, 0.0f, game.menu.pause, game.menu.pauseHeading,
                      game.menu.pauseFoot);
}

MenuGeometry resultGeometry(const Game& game, const OverlayLayout& layout) {
  return menuGeometry(layout.width, layout.height, 60.0f, game.menu.result, game.menu.resultHeading,
                      game.menu.resultFoot);
}

// The items are the last condition because menuPlayWon fills them and enterPlay clears them. A won
// run that keeps no records makes no items and so shows no result screen.
bool resultShowing(const Game& game) {
  return game.menu.fromTitle && game.screens.up() == nullptr && !game.replay.active && game.session.run.won() &&
         !game.menu.result.items.empty();
}

void choosePause(Game& game, int id) {
  switch (id) {
    case kResume:
      game.resumeGame();
      break;
    case kRestart:
      // The run goes on first, then the restart is left as a press, the same request chooseResult
      // makes. Nothing is reset inside the event handler itself.
      game.resumeGame();
      game.presses.restart = true;  // the next tick starts again
      break;
    case kSettings:
      game.showScreen(makeSettingsScreen(game));
      break;
    case kControls:
      game.menu.pauseControlsShown = true;
      break;
    case kTitle:
      showTitle(game);
      break;
    case kQuit:
      game.quit = true;
      break;
    default:
      break;
  }
  game.redraw = true;
}

// The next maze of the campaign after the one played, when there is one.
bool nextCampaignMaze(const Game& game, PlayedMaze& next) {
  const PlayedMaze& now = game.menu.playing;
  // The pack is an index into MenuPlay::packs, so it is checked against the list before use. On
  // any false return `next` is left untouched.
  if (now.kind != PlayedMaze::Kind::Campaign || now.pack >= game.menu.packs.size()) return false;
  const MazePack& pack = game.menu.packs[now.pack];
  // With ten mazes in a pack, the last has index 9: 9 + 1 >= 10, so there is no next one.
  if (now.maze + 1 >= pack.mazes.size()) return false;
  // Kind and pack carry over from the maze played; only the place in the pack and the path differ.
  next = now;
  next.maze = now.maze + 1;
  next.path = pack.mazes[next.maze].path;
  return true;
}

void chooseResult(Game& game, int id) {
  PlayedMaze next;
  switch (id) {
    case kNext:
      // The next maze is worked out afresh from what is being played, not stored with the menu
      // line. chooseMaze only asks for it, and the event loop opens it later.
      if (nextCampaignMaze(game, next)) chooseMaze(game, next);
      break;
    case kAgain:
      game.presses.restart = true;
      break;
    case kResultTitle:
      showTitle(game);
      break;
    case kResultQuit:
      game.quit = true;
      break;
    default:
      break;
  }
  game.redraw = true;
}

// Null for anything but a campaign maze whose pack and place are both in range. The pointer leads
// into MenuPlay::packs, so it must not be kept across a reload of the packs.
const PackMaze* playedPackMaze(const Game& game) {
  const PlayedMaze& p = game.menu.playing;
  if (p.kind != PlayedMaze::Kind::Campaign || p.pack >= game.menu.packs.size()) return nullptr;
  const MazePack& pack = game.menu.packs[p.pack];
  return p.maze < pack.mazes.size() ? &pack.mazes[p.maze] : nullptr;
}

}  // namespace

// An image and a campaign maze are both played by path; only a random one uses size and seed.
LevelSource PlayedMaze::source() const {
  LevelSource s;
  if (kind == Kind::Random) {
    s.randomSize = size;
    s.seed = seed;
  } else {
    s.path = path;
  }
  return s;
}

// The setting is a percentage: a text size of 150 gives a scale of 1.5.
OverlayLayout textLayout(const Game& game) {
  return overlayLayout(game.windowWidth, game.windowHeight,
                       static_cast<float>(game.settings.textSize) / 100.0f);
}

void notify(Game& game, const std::string& line) {
  // The line goes through "%s" because it may hold a path, and a percent sign in it must not be
  // read as a format.
  std::printf("%s\n", line.c_str());
  game.menu.notices.add(line);
  game.redraw = true;
}

void loadMenuData(Game& game) {
  MenuPlay& m = game.menu;
  m.packs = findMazePacks();
  m.progress.load(campaignProgressPath());
  m.state = loadMenuState(menuStatePath());
}

// A failed save is only printed, so play goes on without the recent mazes being kept.
void saveMenuData(Game& game) {
  std::string failure = saveMenuState(menuStatePath(), game.menu.state);
  if (!failure.empty())
    std::printf("The menu's state (the recent mazes) could not be kept in %s: %s.\n",
                printablePath(menuStatePath()).c_str(), failure.c_str());
}

// Only the wish is stored here. The level stays as it is until the event loop calls
// openChosenMaze, so a menu can call this from its own event handler.
void chooseMaze(Game& game, const PlayedMaze& maze) {
  game.menu.asked = maze;
  game.level.ask(LevelChange::Open);
}

void openChosenMaze(Game& game) {
  MenuPlay& m = game.menu;
  // The wish is copied and then cleared before any work, so each early return below leaves nothing
  // asked for. It has to be a copy, since the member is reset on the next line.
  const PlayedMaze want = m.asked;
  m.asked = PlayedMaze{};
  if (want.kind == PlayedMaze::Kind::None) return;
  const LevelSource source = want.source();
  if (source.isRandom()) {
    game.level.source = source;
    game.loadLevel();  // says the maze's size and seed, as --random does
  } else {
    // Read first: an image that does not read leaves the level (and the
    // menu) as they were.
    game.level.load.startRead(source.path);
    // An empty result means the wait ended without a level, and nothing of the current one has
    // been replaced yet.
    std::optional<LoadedLevel> read = game.waitForLevel();
    if (!read) return;  // the game is ending
    if (read->read.result != ImageLoadResult::Loaded) {
      // The failed read is dropped before the notice. The level's source has not been assigned at
      // this point, so it still names the maze that was there before.
      game.level.load.abandon();
      notify(game, "Maze image " + printablePath(source.path) + " could not be played: " +
                       describeMazeLoadFailure(read->read) + ".");
      return;
    }
    // From here the image is known to read, so the source, the file watch and the meshes may move
    // over to it.
    game.level.source = source;
    std::printf("\nLoading scene from image: %s...\n", printablePath(source.path).c_str());
    std::printf("Time taken to create scene array: %f seconds\n\n", read->readSeconds);
    game.level.watcher.watch(source.path);
    // The stack may hold a single scene, so its size is checked before index 1 is touched.
    if (game.sceneStack.size() > 1) game.sceneStack[1].reset();
    game.level.load.makeMeshes(game.level.drawn);
    game.level.load.startScan(Game::kWallHeight, Game::kCellSize);
    // This is the second wait, now for the meshes and the scan started above. Its result is moved
    // into installLevel and must not be used afterwards.
    std::optional<LoadedLevel> loaded = game.waitForLevel();
    if (!loaded) return;
    game.installLevel(source.path, std::move(*loaded));
  }
  // Quitting may have been asked for during the load. Then the maze is neither started nor put
  // among the recent ones.
  if (game.quit) return;
  game.restartRun();  // the start pose, the camera as at the start, the clock at zero
  // This must be set before enterPlay, which looks at it to decide whether the hint is due.
  m.playing = want;
  // Remembered among the recent mazes, with its content's hash for its best.
  RecentMaze recent;
  // The hash is taken from the session, so it can be read only once the new level is in place.
  recent.hash = game.session.mazeHash;
  if (want.kind == PlayedMaze::Kind::Random) {
    recent.kind = RecentMaze::Kind::Random;
    recent.size = want.size;
    recent.seed = want.seed;
  } else {
    std::error_code ignored;
    // The path is made absolute because MenuState refuses relative ones, and normalized so that
    // /a/./b and /a/b count as one maze. If absolute() fails it gives an empty path, which
    // played() passes over. Campaign mazes come this way too and are kept as plain images.
    recent.path = std::filesystem::absolute(want.path, ignored).lexically_normal().string();
  }
  m.state.played(recent);
  saveMenuData(game);
  enterPlay(game);
}

// The screen goes first, then the flags, old results and input left from the menu are cleared, and
// only then is the pointer taken. showTitle is the way back.
void enterPlay(Game& game) {
  MenuPlay& m = game.menu;
  game.showScreen(nullptr);
  game.carryOutScreenChange();
  game.panels.paused = false;
  game.panels.controlsShown = false;
  m.pauseControlsShown = false;
  // Without items resultShowing is false, so the last run's result cannot appear over the new one.
  m.result.items.clear();
  m.resultHeading.clear();
  game.releaseHeldInput();
  game.windowState.pointer.forget();
  game.mouseX = game.windowWidth / 2;
  game.mouseY = game.windowHeight / 2;
  game.particles.restartClock();
  // Without a display there is nothing to grab, and without the focus the pointer belongs to
  // another window.
  if (game.display != nullptr && game.windowState.focused) {
    al_grab_mouse(game.display);
    al_hide_mouse_cursor(game.display);
  }
  if (m.fromTitle) game.mapView.shown = true;  // where to go, from the start
  makePlayLines(game);
  // A new player (no best time yet, anywhere) and the campaign's first
  // maze are told what to do.
  const bool first = (m.playing.kind == PlayedMaze::Kind::Campaign && m.playing.maze == 0) ||
                     game.session.bestTimes.entries.empty();
  // kHintTicks is 10 * 60 = 600 ticks, ten seconds at the 60 ticks a second that the par times are
  // reckoned with. A maze without a goal gets no hint, as its text is about finding one.
  m.hintTicks = m.fromTitle && first && game.session.run.hasGoal() ? MenuPlay::kHintTicks : 0;
  game.redraw = true;
}

// Undoes what enterPlay set up: pause and hint are ended, the loop sound stops, held keys are let
// go and the pointer is given back to the menus.
void showTitle(Game& game) {
  game.panels.paused = false;
  game.panels.controlsShown = false;
  game.menu.pauseControlsShown = false;
  game.menu.hintTicks = 0;
  game.sound.setLoop(false);
  game.releaseHeldInput();
  game.showScreen(makeTitleScreen(game));
  if (game.display != nullptr) {
    al_ungrab_mouse();
    al_show_mouse_cursor(game.display);
  }
}

void resetPauseMenu(Game& game) {
  // The lines are built anew at each pause, since a replay, a playtest or the title screen may
  // have changed which ones belong there.
  buildPauseMenu(game);
  game.menu.pause.select(0);
  game.menu.pauseControlsShown = false;
  // With -1 the first motion event after the pause only records where the pointer is, so a resting
  // mouse does not move the choice off the first line.
  game.menu.pointerX = game.menu.pointerY = -1;
}

bool menuPlayEvent(Game& game, const ALLEGRO_EVENT& event) {
  MenuPlay& m = game.menu;
  const OverlayLayout layout = textLayout(game);
  if (game.panels.paused) {
    // The lines may not have been built yet when the first event comes; drawPauseMenu makes the
    // same check.
    if (m.pause.items.empty()) buildPauseMenu(game);
    const MenuGeometry g = pauseGeometry(game, layout);
    // The rows are refreshed at each event because the window or the text size may have changed
    // since the last one.
    m.pause.setRows(g.rows);
    switch (event.type) {
      case ALLEGRO_EVENT_KEY_CHAR: {
        const int key = event.keyboard.keycode;
        // While the controls are open these keys close them and other characters are swallowed, so
        // nothing is chosen in the menu behind. Escape is dealt with in menuPlayEscape.
        if (m.pauseControlsShown) {
          if (key == ALLEGRO_KEY_ENTER || key == ALLEGRO_KEY_PAD_ENTER || key == ALLEGRO_KEY_BACKSPACE)
            m.pauseControlsShown = false;
          game.redraw = true;
          return true;
        }
        const MenuAction action = m.pause.press(key);
        if (action == MenuAction::Chosen) choosePause(game, m.pause.currentId());
        game.redraw = true;
        return true;
      }
      case ALLEGRO_EVENT_MOUSE_AXES:
      case ALLEGRO_EVENT_MOUSE_WARPED: {
        // For example, from -1 an event at (400, 300) counts as no motion and is only recorded;
        // the next at (402, 300) counts as motion.
        const bool moved = m.pointerX >= 0 && (event.mouse.x != m.pointerX || event.mouse.y != m.pointerY);
        m.pointerX = event.mouse.x;
        m.pointerY = event.mouse.y;
        // Only in the game's own window: motion over it while another has
        // the focus chooses nothing.
        if (moved && game.windowState.focused && !m.pauseControlsShown &&
            m.pause.hover(menuRowAt(g, event.mouse.x / layout.scale, event.mouse.y / layout.scale)) !=
                MenuAction::None)
          game.redraw = true;
        // The wheel arrives as an axes event too, often with the pointer at rest, so it is tested
        // apart from motion.
        if (!m.pauseControlsShown && event.mouse.dz != 0 && m.pause.scroll(event.mouse.dz) != MenuAction::None)
          game.redraw = true;
        return true;
      }
      // Mouse places are in window pixels and rows in layout units, hence the division by the
      // scale: at 1.5, pixel 300 is unit 200. A click that chooses nothing, even one on a row,
      // resumes the game.
      case ALLEGRO_EVENT_MOUSE_BUTTON_DOWN: {
        if (m.pauseControlsShown) {
          m.pauseControlsShown = false;
          game.redraw = true;
          return true;
        }
        // On a line: that line; anywhere else, a click goes on playing.
        const int row = menuRowAt(g, event.mouse.x / layout.scale, event.mouse.y / layout.scale);
        if (row >= 0 && m.pause.click(row) == MenuAction::Chosen)
          choosePause(game, m.pause.currentId());
        else
          game.resumeGame();
        return true;
      }
      default:
        return false;
    }
  }
  if (resultShowing(game) && event.type == ALLEGRO_EVENT_KEY_CHAR) {
    const MenuGeometry g = resultGeometry(game, layout);
    m.result.setRows(g.rows);
    const MenuAction action = m.result.press(event.keyboard.keycode);
    if (action == MenuAction::Chosen) chooseResult(game, m.result.currentId());
    if (action != MenuAction::None) game.redraw = true;
    // Only keys the menu acts on are taken. The rest must reach the game, as the restart key named
    // in this screen's foot is handled there and not here.
    return action != MenuAction::None;
  }
  return false;
}

void menuPlayEscape(Game& game) {
  if (game.panels.paused) {
    // Escape goes back one level at a time: from the controls to the pause menu, and only then to
    // play.
    if (game.menu.pauseControlsShown)
      game.menu.pauseControlsShown = false;
    else
      game.resumeGame();
  } else {
    game.pauseGame();
  }
  game.redraw = true;
}

void menuPlayTick(Game& game) {
  MenuPlay& m = game.menu;
  // The complaints are added once, at the first tick.
  if (!m.settingsSaid) {
    m.settingsSaid = true;
    for (const std::string& line : game.settings.complaints) m.notices.add(line);
  }
  m.notices.tick();
  // The hint does not run down during a pause, when it is not drawn either.
  if (m.hintTicks > 0 && !game.panels.paused) --m.hintTicks;
  if (game.session.run.won()) m.hintTicks = 0;
  // A finish another game's lock kept from the file: tried again, twice a second.
  if (m.progress.lastSave == CampaignProgress::SaveResult::Busy && m.progress.hasUnsaved() &&
      game.counters.ticks.load(std::memory_order_relaxed) % 30 == 0)
    m.progress.saveUnsaved();
}

void menuPlayWon(Game& game) {
  MenuPlay& m = game.menu;
  if (game.replay.active || !game.session.keepsRecords) return;
  const uint32_t ticks = game.session.run.ticks;
  const PackMaze* maze = playedPackMaze(game);
  std::string opened;
  if (maze != nullptr) {
    const MazePack& pack = m.packs[m.playing.pack];
    PlayedMaze next;
    // This has to be asked before record() below, which marks the maze as finished; afterwards a
    // first finish could not be told from a repeat.
    const bool wasLocked = nextCampaignMaze(game, next) &&
                           !m.progress.finished(pack.key, game.session.mazeHash) &&
                           m.playing.maze + 1 < pack.mazes.size();
    m.progress.record(pack.key, game.session.mazeHash, ticks);
    if (m.progress.lastSave == CampaignProgress::SaveResult::Failed)
      m.notices.add("The campaign's progress could not be saved (the line on standard output says why).");
    // Places count from 0 but are shown from 1: a first finish of index 2 opens index 3, shown as
    // "4." and its name.
    if (wasLocked) opened = "Open now: " + std::to_string(next.maze + 1) + ". " + pack.mazes[next.maze].name;
  }
  // The result screen: the time, the best, the par and the medal, what
  // next; not over a playtest of the editor's, which its own key ends.
  if (!m.fromTitle || game.screens.up() != nullptr) return;
  m.resultHeading.clear();
  m.resultHeading.push_back(game.session.result);
  if (game.session.newBest)
    m.resultHeading.push_back("New best!");
  else if (game.session.bestTicks)
    m.resultHeading.push_back("Best " + timeText(*game.session.bestTicks));
  if (maze != nullptr) {
    // The text for no medal subtracts unsigned ticks, so Medal::None has to mean a run slower than
    // the par.
    const Medal medal = medalFor(ticks, maze->parSeconds);
    // Half a tick is added to round to the nearest: a par of 10.01 seconds is 600.6 ticks and
    // becomes 601, where plain truncation would give 600.
    const uint32_t parTicks = static_cast<uint32_t>(maze->parSeconds * 60.0 + 0.5);
    std::string par = "Par " + timeText(parTicks);
    if (medal != Medal::None)
      par += ": a " + std::string(medalName(medal)) + " medal" + (medal == Medal::Gold ? ", under par" : "");
    else
      par += ": no medal, " + timeText(ticks - parTicks) + " over par";
    m.resultHeading.push_back(par);
  }
  if (!opened.empty()) m.resultHeading.push_back(opened);
  std::vector<MenuItem> items;
  PlayedMaze next;
  if (nextCampaignMaze(game, next))
    items.push_back({"Next maze: " + std::to_string(next.maze + 1) + ". " +
                         m.packs[next.pack].mazes[next.maze].name, "", kNext});
  const bool race = game.ghost.ready() || game.session.newBest;
  items.push_back({race ? "Race the ghost of the best run" : "Run again", "", kAgain});
  items.push_back({"Back to the title screen", "", kResultTitle});
  items.push_back({"Quit", "", kResultQuit});
  m.result.setItems(std::move(items), kNext);
  // The first line may be the next maze or, at the end of a pack or outside the campaign, the one
  // to run again.
  m.result.select(0);
}

std::vector<std::string> controlsLines(const Game& game) {
  std::vector<std::string> lines(game.panels.controls.begin(), game.panels.controls.end());
  lines.push_back("Menus: the arrows and Enter choose, Escape goes back; the mouse too");
  return lines;
}

void describeControls(Game& game) {
  game.panels.describeControls(game.settings.keys);
  // This replaces the last line, so it relies on describeControls having just filled the list with
  // Escape's line at its end.
  if (game.menu.fromTitle) game.panels.controls.back() = "ESCAPE: the pause menu";
  // Called last because it copies the lines changed above.
  makePlayLines(game);
}

void makePlayLines(Game& game) {
  MenuPlay& m = game.menu;
  const KeyBindings& keys = game.settings.keys;
  m.pauseHeading = {"Paused"};
  if (m.fromTitle)
    m.pauseFoot = {keys.keysText(KeyAction::Pause) + " or Escape: go on"};
  else
    m.pauseFoot = {game.panels.goOn};
  m.resultFoot = {keys.keysText(KeyAction::Restart) + ": run again   Escape: the pause menu"};

  m.pauseControls = controlsLines(game);
  m.pauseControls.insert(m.pauseControls.begin(), {"Controls", ""});
  m.pauseControls.push_back("");
  m.pauseControls.push_back("Enter, Escape or a click: back");
  // These are pointers into the strings of pauseControls, so they are taken only after its last
  // insertion. Any later change to that list must rebuild them, or they would dangle.
  m.pauseControlsText.clear();
  m.pauseControlsWidest = 0.0f;
  for (const std::string& l : m.pauseControls) {
    m.pauseControlsText.push_back(l.c_str());
    m.pauseControlsWidest = std::max(m.pauseControlsWidest, textWidth(l.c_str()));
  }

  // An action may have several keys; the hint names only the first to stay short.
  auto first = [&](KeyAction a) { return std::string(keyNameOf(keys.keys(a)[0])); };
  m.hint[0] = "Find the way out: an opening in the outer wall, or a yellow goal cell.";
  m.hint[1] = "A column of light stands over each; the map (top right) shows what you saw.";
  m.hint[2] = first(KeyAction::Forward) + " " + first(KeyAction::Left) + " " + first(KeyAction::Back) + " " +
              first(KeyAction::Right) + " walk, the mouse looks, " + first(KeyAction::Run) +
              " runs.  F1: the controls.  Escape: the menu.";
}

void drawPauseMenu(Game& game, const glm::mat4& mvp, const OverlayLayout& layout) {
  MenuPlay& m = game.menu;
  if (!m.panel.ready()) m.panel.init(game.guiProgram);
  if (m.pause.items.empty()) buildPauseMenu(game);
  if (m.pauseControlsShown) {
    // The controls may be too large for the window at the player's text size, so a layout without
    // that size is worked out for fitLayout to use. Each line takes 26 units and the margins 32:
    // 12 lines need 344.
    const OverlayLayout base = overlayLayout(game.windowWidth, game.windowHeight);
    const float lines = static_cast<float>(m.pauseControlsText.size());
    const OverlayLayout fit = fitLayout(layout, base, m.pauseControlsWidest + 32.0f, lines * 26.0f + 32.0f);
    // The matrix passed in suits the passed layout only; when the fit changed the scale, a
    // projection for the new width and height is needed.
    const glm::mat4 fitted = fit.scale == layout.scale ? mvp : overlayProjection(fit.width, fit.height) * game.gui.view;
    game.panel.draw(game.gui.text, m.pauseControlsText.data(), static_cast<int>(m.pauseControlsText.size()),
                    std::floor(fit.centerX()), std::floor(fit.centerY()), &fitted[0][0]);
    return;
  }
  const MenuGeometry g = pauseGeometry(game, layout);
  m.pause.setRows(g.rows);
  drawMenu(game.gui.text, m.panel, m.pause, m.pauseHeading, m.pauseFoot, {}, g, &mvp[0][0]);
}

bool drawResultScreen(Game& game, const glm::mat4& mvp, const OverlayLayout& layout) {
  if (!resultShowing(game)) return false;
  // True still keeps the game's own panel away, although nothing is drawn here.
  if (game.panels.paused || game.panels.controlsShown) return true;  // under the pause menu: the clock alone
  MenuPlay& m = game.menu;
  if (!m.panel.ready()) m.panel.init(game.guiProgram);
  const MenuGeometry g = resultGeometry(game, layout);
  m.result.setRows(g.rows);
  drawMenu(game.gui.text, m.panel, m.result, m.resultHeading, m.resultFoot, {}, g, &mvp[0][0]);
  return true;
}

void drawNoticesAndHint(Game& game, const glm::mat4& mvp, const OverlayLayout& layout) {
  MenuPlay& m = game.menu;
  if (const std::string* line = m.notices.current()) {
    // Under the clock (and a split's line), in the overlay's top strip.
    const float y = game.ghost.splitTicksLeft > 0 ? 71.0f : 49.0f;
    FittedText room;
    game.gui.text.printAt(fitText(line->c_str(), layout.width - 6.0f, room), 3.0f, y, &mvp[0][0]);
  }
  if (m.hintTicks > 0 && !game.panels.paused && !game.panels.controlsShown) {
    // Each line has a room of its own, because all three texts must stay valid together for the
    // one draw call.
    FittedText rooms[3];
    const char* text[3];
    for (int i = 0; i < 3; ++i) text[i] = fitText(m.hint[i].c_str(), layout.width - 48.0f, rooms[i]);
    // Three lines give 3 * 26 + 32 = 110 units, so the panel's middle lies 8 + 55 = 63 units above
    // the bottom edge.
    const float height = 3 * 26.0f + 32.0f;
    game.panel.draw(game.gui.text, text, 3, std::floor(layout.centerX()),
                    std::floor(layout.height - 8.0f - height * 0.5f), &mvp[0][0]);
  }
}
