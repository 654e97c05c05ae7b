// The editor's screen on a game stepped by hand, no window: keys and the
// pointer through the game's own event handler to the maze, the tool bar,
// saving and saving as, leaving with changes not saved, and the playtest's
// hand-over to play and back.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "app/EditorScreen.h"
#include "app/EditorStatus.h"
#include "app/Game.h"
#include "app/MenuPlay.h"
#include "base/Seams.h"
#include "overlay/TextLayout.h"
#include "world/MazeImage.h"

namespace {

ALLEGRO_EVENT keyEvent(ALLEGRO_EVENT_TYPE type, int code, int unichar = 0) {
  ALLEGRO_EVENT e{};
  e.type = type;
  e.keyboard.keycode = code;
  e.keyboard.unichar = unichar;
  return e;
}

ALLEGRO_EVENT mouseEvent(ALLEGRO_EVENT_TYPE type, int x, int y, unsigned button = 1) {
  ALLEGRO_EVENT e{};
  e.type = type;
  e.mouse.x = x;
  e.mouse.y = y;
  e.mouse.button = button;
  return e;
}

// An editor up over a game stepped by hand, on a new 16 x 12 maze, shown as
// in an 800 x 600 window: cell (x, y)'s middle at (160 + 32x, 81 + 32y).
struct EditorOnGame {
  Game game{NoRun{}};
  EditorScreen* editor = nullptr;
  // No Allegro here: play's clock (the particles', on going back to play) stands.
  static double stoppedClock() { return 0.0; }
  explicit EditorOnGame(const std::string& path, bool fromPlay = false, bool shipped = false) {
    setGameClock(stoppedClock);
    game.setWindowDefaults();
    game.setCameraDefaults();
    game.setInputDefaults();
    EditorScreen::Opening opening;
    opening.path = path;
    opening.width = 16;
    opening.height = 12;
    opening.cells = MazeEdit::newMazeCells(16, 12);
    opening.fromPlay = fromPlay;
    opening.shipped = shipped;
    auto screen = std::make_unique<EditorScreen>(std::move(opening));
    editor = screen.get();
    game.showScreen(std::move(screen));
    game.carryOutScreenChange();
    tick();
  }
  ~EditorOnGame() { setGameClock(nullptr); }
  void handle(const ALLEGRO_EVENT& e) {
    game.handleEvent(e);
    game.carryOutScreenChange();
  }
  void tick() {
    ALLEGRO_EVENT e{};
    e.type = ALLEGRO_EVENT_TIMER;
    handle(e);
  }
  void key(int code, int unichar = 0) {
    handle(keyEvent(ALLEGRO_EVENT_KEY_DOWN, code));
    if (unichar != 0) handle(keyEvent(ALLEGRO_EVENT_KEY_CHAR, code, unichar));
    handle(keyEvent(ALLEGRO_EVENT_KEY_UP, code));
  }
  void ctrl(int code, bool shift = false) {
    handle(keyEvent(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_LCTRL));
    if (shift) handle(keyEvent(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_LSHIFT));
    key(code);
    if (shift) handle(keyEvent(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_LSHIFT));
    handle(keyEvent(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_LCTRL));
  }
  static int px(int x) { return 144 + 32 * x + 16; }
  static int py(int y) { return 65 + 32 * y + 16; }
  void moveTo(int x, int y) { handle(mouseEvent(ALLEGRO_EVENT_MOUSE_AXES, px(x), py(y))); }
  void drag(int x0, int y0, int x1, int y1) {
    moveTo(x0, y0);
    handle(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, px(x0), py(y0)));
    moveTo(x1, y1);
    handle(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_UP, px(x1), py(y1)));
  }
  void click(int x, int y) { drag(x, y, x, y); }
  CellKind kind(int x, int y) const { return classifyCell(editor->edit.at(x, y)); }
};

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(EditorScreen, KeysAndThePointerPaintThroughTheGamesHandler) {
  ScratchFolder scratch;
  EditorOnGame e(scratch.path("maze.png"));
  e.key(ALLEGRO_KEY_1);
  e.key(ALLEGRO_KEY_F);
  e.click(5, 5);  // the whole inside, wall
  EXPECT_EQ(e.kind(5, 5), CellKind::Wall);
  EXPECT_EQ(e.kind(1, 1), CellKind::Wall);
  e.key(ALLEGRO_KEY_2);
  e.key(ALLEGRO_KEY_L);
  e.drag(1, 1, 14, 1);
  for (int x = 1; x <= 14; ++x) EXPECT_EQ(e.kind(x, 1), CellKind::Grass) << x;
  // The tool bar's buttons by the pointer: the rectangle, then water.
  const EditorView::Rect rect = EditorScreen::buttonRect(kEditPaints + 2), water = EditorScreen::buttonRect(2);
  e.handle(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, rect.x + 5, rect.y + 5));
  e.handle(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, water.x + 5, water.y + 5));
  EXPECT_EQ(e.editor->tool, EditTool::Rectangle);
  EXPECT_EQ(e.editor->paint, EditPaint::Water);
  e.drag(2, 3, 4, 5);
  EXPECT_EQ(e.kind(2, 3), CellKind::Blue);
  EXPECT_EQ(e.kind(3, 4), CellKind::Wall);  // an outline
  // Space paints at the pointer, as the button does: the start.
  e.key(ALLEGRO_KEY_4);
  e.key(ALLEGRO_KEY_B);
  e.moveTo(1, 1);
  e.key(ALLEGRO_KEY_SPACE);
  EXPECT_EQ(e.kind(1, 1), CellKind::Start);
  EXPECT_EQ(e.editor->edit.redCount(), 1);
  // A brush stroke paints every cell it passes, the ones between two
  // reports of the pointer too.
  e.key(ALLEGRO_KEY_3);
  e.moveTo(1, 8);
  e.handle(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, EditorOnGame::px(1), EditorOnGame::py(8)));
  e.moveTo(9, 8);
  e.handle(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_UP, EditorOnGame::px(9), EditorOnGame::py(8)));
  for (int x = 1; x <= 9; ++x) EXPECT_EQ(e.kind(x, 8), CellKind::Blue) << x;
  EXPECT_EQ(e.editor->pointerCell().x, 9);

  // Undo takes back a step at a time: the stroke, the start, the rectangle.
  e.ctrl(ALLEGRO_KEY_Z);
  EXPECT_EQ(e.kind(5, 8), CellKind::Wall);
  e.ctrl(ALLEGRO_KEY_Z);
  EXPECT_EQ(e.kind(1, 1), CellKind::Grass);
  e.ctrl(ALLEGRO_KEY_Y);
  EXPECT_EQ(e.kind(1, 1), CellKind::Start);
  e.ctrl(ALLEGRO_KEY_Z, true);  // Ctrl+Shift+Z redoes too
  EXPECT_EQ(e.kind(5, 8), CellKind::Blue);
  // Play's keys did nothing meanwhile.
  EXPECT_FALSE(e.game.firstPerson);
  EXPECT_FALSE(e.game.quit);
  // The live check caught up: handed the edits on the tick, its report
  // taken on the next.
  e.tick();
  e.editor->check.waitForReport();
  e.tick();
  EXPECT_EQ(e.editor->reportRevision, e.editor->edit.revision());
  EXPECT_EQ(e.editor->report.reds.count, 1);
}

TEST(EditorScreen, SavingWritesTheCellsAndLeavingWithChangesAsksOnce) {
  ScratchFolder scratch;
  const std::string path = scratch.path("maze.png"), other = scratch.path("other maze.png");
  {
    EditorOnGame e(path);
    EXPECT_FALSE(e.editor->unsaved());
    e.key(ALLEGRO_KEY_5);
    e.click(7, 7);
    EXPECT_TRUE(e.editor->unsaved());
    // Escape, let go: asked; anything else, then Escape: asked again.
    e.key(ALLEGRO_KEY_ESCAPE);
    EXPECT_FALSE(e.game.quit);
    e.key(ALLEGRO_KEY_B);
    e.key(ALLEGRO_KEY_ESCAPE);
    EXPECT_FALSE(e.game.quit);
    testing::internal::CaptureStdout();
    e.ctrl(ALLEGRO_KEY_S);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Saved " + path + ": 16 x 12 cells."), std::string::npos) << said;
    EXPECT_FALSE(e.editor->unsaved());
    std::vector<MazeCell> read;
    ASSERT_EQ(loadMazeCells(path.c_str(), read).result, ImageLoadResult::Loaded);
    ASSERT_EQ(read.size(), e.editor->edit.cells().size());
    EXPECT_EQ(std::memcmp(read.data(), e.editor->edit.cells().data(), read.size() * 4), 0);

    // Save as: the name typed, a character at a time; backspace; Enter.
    e.ctrl(ALLEGRO_KEY_S, true);
    ASSERT_TRUE(e.editor->prompt.open());
    for (size_t k = 0; k < path.size(); ++k) e.key(ALLEGRO_KEY_BACKSPACE, 8);
    for (char c : other) e.key(ALLEGRO_KEY_A, static_cast<unsigned char>(c));  // the key's code plays no part
    e.key(ALLEGRO_KEY_ENTER);
    EXPECT_FALSE(e.editor->prompt.open());
    EXPECT_EQ(e.editor->path, other);
    EXPECT_EQ(fileBytes(other), fileBytes(path));
    // Saved: Escape leaves at once, and ends a game the editor began.
    e.key(ALLEGRO_KEY_ESCAPE);
    EXPECT_TRUE(e.game.quit);
  }
  {
    // A target that cannot be written: one line, nothing saved, still unsaved.
    EditorOnGame e(scratch.dir.string());
    e.click(3, 3);
    testing::internal::CaptureStdout();
    e.ctrl(ALLEGRO_KEY_S);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Could not save"), std::string::npos) << said;
    EXPECT_TRUE(e.editor->unsaved());
  }
  {
    // Opened from play, leaving goes back to play.
    EditorOnGame e(path, true);
    e.key(ALLEGRO_KEY_ESCAPE);
    EXPECT_EQ(e.game.screens.up(), nullptr);
    EXPECT_FALSE(e.game.quit);
  }
}

TEST(EditorScreen, APlaytestHandsTheMazeToPlayAndComesBackAsItWas) {
  ScratchFolder scratch;
  EditorOnGame e(scratch.path("maze.png"));
  // Practice from a wall: refused, said.
  e.moveTo(0, 0);
  e.key(ALLEGRO_KEY_F6);
  EXPECT_FALSE(e.editor->playtesting());
  EXPECT_NE(e.editor->message.find("not floor"), std::string::npos);
  // Unchanged since the game built its level: played as it is.
  e.key(ALLEGRO_KEY_F5);
  EXPECT_TRUE(e.editor->playtesting());
  EXPECT_FALSE(e.game.level.changeAsked());
  // Play has the keys, but the editor's own.
  e.handle(keyEvent(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_W));
  EXPECT_TRUE(e.game.letterKeys[ALLEGRO_KEY_W - ALLEGRO_KEY_A]);
  e.handle(keyEvent(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_ESCAPE));
  EXPECT_TRUE(e.editor->playtesting());  // on its release
  e.handle(keyEvent(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE));
  EXPECT_FALSE(e.editor->playtesting());
  EXPECT_FALSE(e.game.quit);  // play's Escape would have ended the game
  EXPECT_FALSE(e.game.letterKeys[ALLEGRO_KEY_W - ALLEGRO_KEY_A]);  // let go on the way back

  // Changed: the cells go to the game, as a level change the loop carries out.
  e.key(ALLEGRO_KEY_4);
  e.click(3, 3);
  e.moveTo(6, 6);
  e.handle(keyEvent(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_F6));
  EXPECT_TRUE(e.editor->playtesting());
  ASSERT_TRUE(e.game.level.changeAsked());
  EXPECT_EQ(e.game.level.takeChange(), LevelChange::Edited);
  const LevelSource& source = e.game.level.source;
  EXPECT_TRUE(source.hasPreloaded);
  EXPECT_EQ(source.path, e.editor->path);
  EXPECT_EQ(source.preloaded.size.width, 16);
  ASSERT_EQ(source.cells.size(), e.editor->edit.cells().size());
  EXPECT_EQ(std::memcmp(source.cells.data(), e.editor->edit.cells().data(), source.cells.size() * 4), 0);
  // The same key back; the view and the tools as they were.
  const int64_t x = e.editor->view.originX();
  e.handle(keyEvent(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_F6));
  e.key(ALLEGRO_KEY_F6);
  EXPECT_FALSE(e.editor->playtesting());
  EXPECT_EQ(e.editor->view.originX(), x);
  EXPECT_EQ(e.editor->paint, EditPaint::Start);
  EXPECT_EQ(e.game.screens.up(), e.editor);
}

// A playtest paused (the focus gone elsewhere) shows the pause menu's lines
// that keep the editor: Resume, Restart the run, Controls; its keys work
// there, and Escape still comes back to the editor, which is still up.
TEST(EditorScreen, APausedPlaytestsMenuKeepsTheEditor) {
  ScratchFolder scratch;
  EditorOnGame e(scratch.path("maze.png"));
  e.game.menu.fromTitle = true;  // the pause menu's fullest form
  e.key(ALLEGRO_KEY_F5);
  ASSERT_TRUE(e.editor->playtesting());
  e.game.pauseGame();
  std::vector<std::string> lines;
  for (const MenuItem& item : e.game.menu.pause.items) lines.push_back(item.label);
  EXPECT_EQ(lines, (std::vector<std::string>{"Resume", "Restart the run", "Controls"}));
  e.handle(keyEvent(ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_DOWN));
  e.handle(keyEvent(ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_DOWN));
  e.handle(keyEvent(ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_ENTER));
  EXPECT_TRUE(e.game.menu.pauseControlsShown);
  EXPECT_TRUE(e.game.panels.paused);
  e.handle(keyEvent(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_ESCAPE));
  e.handle(keyEvent(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE));
  EXPECT_FALSE(e.editor->playtesting());
  EXPECT_EQ(e.game.screens.up(), e.editor);
  EXPECT_FALSE(e.game.quit);
}

// A status line too wide for the window goes on at a space on the next,
// indented; one that fits, or has no space to split at, stays whole.
TEST(EditorStatus, ALineTooWideIsSplitAtASpace) {
  struct Case {
    const char* line;
    float width;
    const char* head;
    const char* tail;
  };
  const std::string verdict =
      "Verdict: 3 problems: 43 floor cells out of reach; 2 colours that mean nothing; no goal cell can be reached.";
  const float whole = textWidth(verdict.c_str());
  const float upToNothing = textWidth("Verdict: 3 problems: 43 floor cells out of reach; 2 colours that mean nothing;");
  const Case cases[] = {
      {verdict.c_str(), whole, verdict.c_str(), ""},
      {verdict.c_str(), whole - 1.0f, "Verdict: 3 problems: 43 floor cells out of reach; 2 colours that mean nothing; no goal cell can be",
       "  reached."},
      {verdict.c_str(), upToNothing, "Verdict: 3 problems: 43 floor cells out of reach; 2 colours that mean nothing;",
       "  no goal cell can be reached."},
      {"Verdict:   spaces   between", textWidth("Verdict:   spaces") + 0.5f, "Verdict:   spaces", "  between"},
      {"unsplittable_word_far_too_wide", 10.0f, "unsplittable_word_far_too_wide", ""},
      {"", 10.0f, "", ""},
  };
  for (const Case& c : cases) {
    std::string head, tail;
    splitToFit(c.line, c.width, head, tail);
    EXPECT_EQ(head, c.head) << c.line << " in " << c.width;
    EXPECT_EQ(tail, c.tail) << c.line << " in " << c.width;
    if (!tail.empty()) {
      EXPECT_LE(textWidth(head.c_str()), c.width);
    }
  }
}

// The shipped maze opened from play is the game's own: Ctrl+S asks for a
// name of the designer's own and leaves the shipped file as it was.
TEST(EditorScreen, TheShippedMazeIsSavedUnderANameOfItsOwn) {
  ScratchFolder scratch;
  const std::string shipped = scratch.path("maze_02.png");
  ASSERT_EQ(writeMazeCells(shipped, MazeEdit::newMazeCells(16, 12), 16, 12), "");
  const std::string before = fileBytes(shipped);
  EditorOnGame e(shipped, true, true);
  e.key(ALLEGRO_KEY_1);
  e.click(5, 5);
  testing::internal::CaptureStdout();
  e.ctrl(ALLEGRO_KEY_S);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(fileBytes(shipped), before);
  ASSERT_TRUE(e.editor->prompt.open());
  EXPECT_EQ(e.editor->prompt.text, EditorScreen::kShippedMazeCopy);
  EXPECT_TRUE(e.editor->unsaved());
}
