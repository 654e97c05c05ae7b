#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/EditorDrawing.h"
#include "app/EditorPrompt.h"
#include "app/EditorView.h"
#include "app/GameScreen.h"
#include "app/RunSession.h"
#include "world/MazeEdit.h"
#include "world/MazeEditCheck.h"

// The maze editor: the maze drawn cell by cell from above, in the checker
// picture's colours with the checker's marks kept current as it is
// painted, its tools on keys and on the tool bar, saved as the image it is,
// and played from the start or from any cell one key away. A screen of the
// game's (app/GameScreen.h): `tarvish --edit MAZE.png` opens it at
// start-up, the editor key (E) from play. While a playtest runs it hands
// play every event, tick and frame but its own keys, and comes back
// exactly as it was left.
//
// What it edits and how it is checked are plain parts without OpenGL
// (world/MazeEdit.h, world/MazeEditCheck.h, app/EditorView.h); this screen
// turns events into their operations and draws them (EditorScreenDraw.cpp),
// and hands the maze to the game to play (EditorPlaytest.cpp).

// What the tools do with the paint.
enum class EditTool : uint8_t { Brush, Line, Rectangle, Fill };
const char* toolName(EditTool tool);

class EditorScreen : public GameScreen {
 public:
  // What the editor opens.
  struct Opening {
    std::string path;              // where it saves; the file need not be there yet
    std::vector<MazeCell> cells;   // width x height; empty: read `path` when the editor comes up
    int width = 0, height = 0;
    bool fromPlay = false;   // leaving goes back to play; else it ends the game
    bool fromTitle = false;  // leaving goes back to the title screen; the level is another maze
    bool fromJpeg = false;   // read from a JPEG: saved as a PNG, under a name of its own
    bool shipped = false;    // the game's own maze: saved under a name of its own, asked for
    int centreX = -1, centreY = -1;  // a cell to show in the middle (where the player stands)
  };

  // The screen's layout in window pixels: the tool bar along the top, the
  // status lines along the bottom, the maze between.
  static constexpr int kBarHeight = 28;
  static constexpr int kStatusLines = 5;
  static constexpr int kStatusLineHeight = 22;
  static constexpr int kStatusHeight = kStatusLines * kStatusLineHeight + 4;
  // The tool bar's buttons: the five paints (a swatch and a word), a gap,
  // the four tools.
  static constexpr int kButtons = kEditPaints + 4;
  static constexpr int kPaintButtonStep = 92, kToolButtonStep = 80, kButtonGap = 4, kToolGap = 12;
  static EditorView::Rect buttonRect(int index);
  // Panning by key: pixels a tick with an arrow held, with Shift faster.
  static constexpr int kKeyPan = 12, kKeyPanFast = 48;
  // The name a save of the shipped maze is first offered, in the working folder.
  static constexpr const char* kShippedMazeCopy = "my_maze.png";
  // How long a message stays on the status line, in ticks.
  static constexpr int kMessageTicks = 4 * 60;

  explicit EditorScreen(Opening opening);
  ~EditorScreen() override;

  bool onEvent(Game& game, const ALLEGRO_EVENT& event) override;
  void tick(Game& game) override;
  void draw(Game& game) override;

  // The parts, open to the tests.
  MazeEdit edit;
  LiveMazeCheck check;
  MazeReport report;             // the newest the check made
  uint64_t reportRevision = 0;   // the maze's revision it is of
  bool haveReport = false;
  uint64_t reportsTaken = 0;     // reports taken so far
  EditorView view;
  EditPaint paint = EditPaint::Wall;
  EditTool tool = EditTool::Brush;
  EditorPrompt prompt;
  std::string path;
  std::string message;  // the last thing said, shown for kMessageTicks
  int messageTicks = 0;
  bool helpShown = false;

  // Whether the maze has changes not saved.
  bool unsaved() const { return edit.revision() != savedRevision; }
  bool opened() const { return isOpen; }
  bool playtesting() const { return playing != Playtest::None; }
  // The cell under the pointer, if it is over the maze.
  EditorView::Cell pointerCell() const { return hover; }

  // The operations the keys and buttons do.
  void choosePaint(EditPaint chosen);
  void chooseTool(EditTool chosen);
  bool save(const std::string& target);
  void undo();
  void redo();
  void mend();
  void say(std::string line, bool print = false);

 private:
  enum class Playtest : uint8_t { None, FromStart, Practice };
  enum class Drag : uint8_t { None, Paint, Pan };

  void open(Game& game);
  void showFirstView();
  void enter(Game& game);
  void layOut(const Game& game);
  void takeChanges();
  bool onEditorEvent(Game& game, const ALLEGRO_EVENT& event);
  void onKeyDown(Game& game, int keycode);
  void onKeyUp(Game& game, int keycode);
  void onPromptKey(Game& game, int keycode);
  void acceptPrompt(Game& game);
  void askToLeave(Game& game);
  void leave(Game& game);
  void pointerAt(int x, int y);
  void press(Game& game, int x, int y);
  void release();
  void cancelDrag();
  void paintAlong(EditorView::Cell to);
  void saveAsked();

  // Playtests (EditorPlaytest.cpp).
  void startPlaytest(Game& game, Playtest kind);
  void setUpPlaytestRun(Game& game);
  void endPlaytest(Game& game);
  bool onPlaytestEvent(Game& game, const ALLEGRO_EVENT& event);
  void playtestTick(Game& game);
  void drawPlaytest(Game& game);
  bool isPlaytestKey(const Game& game, int keycode) const;

  // Drawing (EditorScreenDraw.cpp).
  void drawEditor(Game& game);
  void addPointerFrame(std::vector<EditorQuad>& quads) const;
  void addShape(std::vector<EditorQuad>& quads) const;
  void addBars(std::vector<EditorQuad>& quads, int windowWidth, int windowHeight) const;
  // The status lines, made again only when what they say changed.
  const std::array<std::string, kStatusLines>& statusLines(int windowWidth);

  Opening opening;
  bool isOpen = false;
  bool entered = false;
  uint64_t savedRevision = 0;
  // The game's level is built from the maze at this revision: a playtest
  // of an unchanged maze plays the level there is.
  uint64_t levelRevision = 0;
  bool leaveAsked = false;   // a leave with changes not saved asked for once
  bool closeAsked = false;   // the window's close, the same
  bool saveCheckToSay = false;  // the saved maze's verdict, printed once checked

  // The pointer, the drag, the held keys.
  int pointerX = 0, pointerY = 0;
  bool pointerKnown = false;
  EditorView::Cell hover;
  Drag drag = Drag::None;
  EditorView::Cell anchor, lastCell;
  int panFromX = 0, panFromY = 0;
  bool spacePainting = false;
  bool ctrlHeld = false, shiftHeld = false;
  std::bitset<4> arrowsHeld;  // left, right, up, down
  bool escapeDown = false;

  // What the drawing has not been sent yet.
  std::vector<uint32_t> cellsToDraw;
  bool mazeToDraw = true;
  bool marksToDraw = false;
  std::unique_ptr<EditorDrawing> drawing;
  std::vector<EditorQuad> quads;  // kept, so a frame allocates little

  // The status lines as last made, and what they were made from: a frame
  // with nothing changed draws them again without making a string.
  struct StatusMadeFrom {
    bool made = false;
    EditorView::Cell hover;
    MazeCell cell;
    EditTool tool = EditTool::Brush;
    EditPaint paint = EditPaint::Wall;
    int zoomStep = -1, width = 0, height = 0, windowWidth = 0;
    uint64_t revision = 0, savedRevision = 0, reportsTaken = 0;
    bool haveReport = false;
    int64_t redCount = 0;
    EditorPrompt::Asks asks = EditorPrompt::Asks::Nothing;
    std::string promptText, message, path;
  };
  bool statusCurrent(int windowWidth) const;
  void rememberStatus(int windowWidth);
  std::array<std::string, kStatusLines> status;
  StatusMadeFrom statusFrom;

  // The playtest.
  Playtest playing = Playtest::None;
  bool runToSetUp = false;
  EditorView::Cell practiceCell;
  RunSession::StartPose mazeStart;  // the maze's own, put back after practice
  bool practiceSaid = false;
  bool playtestEscapeDown = false;
  // Where the pointer was: play moves it, and the editor puts it back.
  int pointerBeforeX = 0, pointerBeforeY = 0;
  bool pointerBeforeKnown = false;
};

// The editor key in play: the maze played, opened in the editor over the
// game; leaving it goes back to play.
void openEditorOnLevel(Game& game);
// The title screen's "Edit a maze": the image chosen in its browser, in the
// editor; leaving it goes back to the title screen.
std::unique_ptr<GameScreen> makeEditorScreenForTitle(Game& game, const std::string& mazePath);
