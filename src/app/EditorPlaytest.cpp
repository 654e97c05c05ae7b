// The maze editor and play: the maze played from the editor (a playtest),
// and the editor opened on the maze played.
//
// A playtest is play, run by the editor's screen: every event but the
// editor's own keys goes to play's handler, every tick to play's tick and
// every frame to play's frame, so the run is the game's own. From the start
// (F5) it is a normal run: its best time and its run file are kept. From
// the cell under the pointer (F6) it is practice: the player stands there
// facing the open way, and nothing of the run is kept (RunSession's
// keepsRecords). Escape, or the key that started it, comes back to the
// editor as it was left: the screen was never put down.
//
// The maze goes to the game as cells, as a maze named on the command line
// is read ahead: a change of level asked for here and carried out by the
// event loop, between events. A maze played unchanged since the game built
// its level is played without building it again.
#include <cstdio>
#include <filesystem>

#include "app/EditorScreen.h"
#include "app/Game.h"
#include "app/MenuPlay.h"
#include "base/AssetPaths.h"
#include "base/PrintablePath.h"
#include "world/MazeRun.h"
#include "world/RandomMaze.h"

namespace {

constexpr const char* kBackToEditor = "F5 or Escape: back to the editor";
constexpr const char* kBackFromPractice = "F6 or Escape: back to the editor";

// The editor's pointer is free and seen; play's is held in the window and hidden.
void giveEditorThePointer(Game& game) {
  game.releaseHeldInput();
  if (game.display != nullptr) {
    al_ungrab_mouse();
    al_show_mouse_cursor(game.display);
  }
}

}  // namespace

bool EditorScreen::isPlaytestKey(const Game& game, int keycode) const {
  if (keycode == (playing == Playtest::Practice ? ALLEGRO_KEY_F6 : ALLEGRO_KEY_F5)) return true;
  // The editor key would open another editor over this one: it comes back.
  return game.settings.keys.actionOf(keycode) == KeyAction::Editor;
}

void EditorScreen::startPlaytest(Game& game, Playtest kind) {
  cancelDrag();
  if (kind == Playtest::Practice) {
    const EditorView::Cell at = hover;
    if (!at.valid()) {
      say("Practice starts from the cell under the pointer: point at a floor cell and press F6.");
      return;
    }
    if (!isFloorKind(classifyCell(edit.at(at.x, at.y)))) {
      // Written with snprintf: GCC 12 at -O2 warns (falsely) inside
      // "(" + std::string, which the Release build takes as an error.
      char line[96];
      std::snprintf(line, sizeof line, "(%d, %d) is not floor: practice starts on a floor cell.", at.x, at.y);
      say(line);
      return;
    }
    practiceCell = at;
  }
  if (edit.revision() != levelRevision) {
    // The maze as it is now, read ahead for the game as a maze named on the
    // command line is; the game takes the cells.
    LevelSource& source = game.level.source;
    source.path = path;
    source.randomSize = 0;
    source.cells = edit.cells();
    source.preloaded = LoadedImage{};
    source.preloaded.result = ImageLoadResult::Loaded;
    source.preloaded.size.width = edit.width();
    source.preloaded.size.height = edit.height();
    source.preloaded.size.format = ImageFormat::Png;
    source.readSeconds = 0.0;
    source.hasPreloaded = true;
    game.level.ask(LevelChange::Edited);
    levelRevision = edit.revision();
  }
  pointerBeforeX = pointerX;
  pointerBeforeY = pointerY;
  pointerBeforeKnown = pointerKnown;
  playing = kind;
  runToSetUp = true;
  practiceSaid = false;
  playtestEscapeDown = false;
  // Play's pointer, and play going on (paused it would only show its panel).
  game.resumeGame();
}

void EditorScreen::setUpPlaytestRun(Game& game) {
  runToSetUp = false;
  if (game.sceneStack.size() < 2 || game.sceneStack[1] == nullptr) return;
  if (playing == Playtest::Practice) {
    mazeStart = game.session.start;
    game.session.keepsRecords = false;
    game.ghost.clear();  // the best run set off from the start, not from here
    const glm::vec3 at(static_cast<float>(practiceCell.x) * game.cellSize, 0.0f,
                       static_cast<float>(practiceCell.y) * game.cellSize);
    game.standAtStart(at, practiceCell.x, practiceCell.y);
    std::printf("Practice from (%d, %d): no best time and no run file are kept.\n", practiceCell.x,
                practiceCell.y);
  }
  // From the start (or the practice cell), the clock at zero.
  game.restartRun();
}

void EditorScreen::endPlaytest(Game& game) {
  if (playing == Playtest::Practice) {
    // The maze's own start and its records again, for whatever is played next.
    game.session.keepsRecords = true;
    game.session.start = mazeStart;
    game.restartRun();
    game.ghost.prepare(game);
  }
  playing = Playtest::None;
  runToSetUp = false;
  giveEditorThePointer(game);
  // The pointer back where the playtest found it, over the same cell.
  pointerKnown = false;
  hover = {};
  if (pointerBeforeKnown) {
    if (game.display != nullptr) al_set_mouse_xy(game.display, pointerBeforeX, pointerBeforeY);
    pointerAt(pointerBeforeX, pointerBeforeY);
  }
}

bool EditorScreen::onPlaytestEvent(Game& game, const ALLEGRO_EVENT& event) {
  if (event.type == ALLEGRO_EVENT_KEY_DOWN && isPlaytestKey(game, event.keyboard.keycode)) {
    endPlaytest(game);
    return true;
  }
  if (event.type == ALLEGRO_EVENT_KEY_DOWN && event.keyboard.keycode == ALLEGRO_KEY_ESCAPE) {
    playtestEscapeDown = true;
    return true;
  }
  if (event.type == ALLEGRO_EVENT_KEY_UP && event.keyboard.keycode == ALLEGRO_KEY_ESCAPE) {
    // On its release, as play's Escape; never play's, which would end the game.
    if (playtestEscapeDown) endPlaytest(game);
    playtestEscapeDown = false;
    return true;
  }
  if (event.type == ALLEGRO_EVENT_TIMER) return true;  // ticks come through tick()
  // Paused: the pause menu's keys and pointer (its lines for a playtest).
  if (menuPlayEvent(game, event)) return true;
  game.handlePlayEvent(event);
  return true;
}

void EditorScreen::playtestTick(Game& game) {
  // After the level asked for has been built: the loop carried it out.
  if (runToSetUp && !game.level.changeAsked()) setUpPlaytestRun(game);
  game.playTick();
  if (playing == Playtest::Practice) {
    const MazeRun& run = game.session.run;
    if (run.won() && !practiceSaid) {
      char time[24];
      formatRunTime(run.ticks, time, sizeof time);
      std::snprintf(game.session.result, sizeof game.session.result, "Practice: %s in %s",
                    run.escaped ? "escaped" : "goal", time);
      std::printf("%s (not kept).\n", game.session.result);
      practiceSaid = true;
    }
    if (!run.won()) practiceSaid = false;
  }
}

void EditorScreen::drawPlaytest(Game& game) {
  game.drawWorld();
  game.drawOverlay();  // leaves the overlay's matrices set
  const glm::mat4 mvp = game.gui.projection * game.gui.view;
  const OverlayLayout layout = overlayLayout(game.windowWidth, game.windowHeight);
  game.gui.text.printAt(playing == Playtest::Practice ? kBackFromPractice : kBackToEditor, 3.0f,
                        layout.height - 24.0f, &mvp[0][0]);
}

void openEditorOnLevel(Game& game) {
  EditorScreen::Opening opening;
  opening.fromPlay = true;
  const LevelSource& source = game.level.source;
  if (source.isRandom()) {
    // Made in memory: the editor has it from its size and seed, and saves
    // it under a name of its own in the working folder.
    MazeImage maze = generateRandomMaze(source.randomSize, source.seed);
    opening.cells = mazeCellsOf(maze);
    opening.width = maze.width;
    opening.height = maze.height;
    opening.path = "random_" + std::to_string(source.randomSize) + "_" + std::to_string(source.seed) + ".png";
    std::printf("Editing random maze %d x %d, seed %llu, to be saved as %s.\n", maze.width, maze.height,
                static_cast<unsigned long long>(source.seed), opening.path.c_str());
  } else {
    opening.path = source.path.empty() ? assetPath(asset::kMaze) : source.path;
    opening.shipped = source.path.empty();
  }
  const float s = game.cellSize > 0.0f ? game.cellSize : Game::kCellSize;
  opening.centreX = static_cast<int>(game.player.position.x / s + 0.5f);
  opening.centreY = static_cast<int>(game.player.position.z / s + 0.5f);
  game.showScreen(std::make_unique<EditorScreen>(std::move(opening)));
}

std::unique_ptr<GameScreen> makeEditorScreenForTitle(Game& game, const std::string& mazePath) {
  (void)game;
  EditorScreen::Opening opening;
  opening.fromTitle = true;
  opening.path = mazePath;
  std::error_code ignored;
  if (!std::filesystem::exists(std::filesystem::symlink_status(mazePath, ignored))) {
    // Not there: a new maze, written when it is first saved.
    opening.width = kNewMazeWidth;
    opening.height = kNewMazeHeight;
    opening.cells = MazeEdit::newMazeCells(opening.width, opening.height);
    std::printf("New maze %s: %d x %d cells, not saved yet.\n", printablePath(mazePath).c_str(),
                opening.width, opening.height);
  }
  return std::make_unique<EditorScreen>(std::move(opening));
}
