// The maze editor's events and ticks: what the keys, the buttons and the
// pointer do to the maze, the view and the tools.
#include "app/EditorScreen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/EditorStatus.h"
#include "app/Game.h"
#include "app/TitleScreen.h"
#include "base/PrintablePath.h"
#include "world/MazeFix.h"
#include "world/MazeImage.h"

namespace {

// Names a maze to be saved as a PNG: a JPEG's name with .png in place of
// its ending, so that saving never writes a PNG under a JPEG's name.
std::string pngNameFor(const std::string& path) {
  // The dot counts only after the last slash: "a.b/maze" becomes "a.b/maze.png", and
  // "a.b/maze.jpeg" becomes "a.b/maze.png" too.
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
  return stem + ".png";
}

bool namesJpeg(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ending = path.substr(dot + 1);
  // Only the letters A to Z are lowered, by hand, so "JPG" and "Jpeg" match whatever the locale.
  for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ending == "jpg" || ending == "jpeg";
}

}  // namespace

const char* toolName(EditTool tool) {
  switch (tool) {
    case EditTool::Brush: return "brush";
    case EditTool::Line: return "line";
    case EditTool::Rectangle: return "rectangle";
    case EditTool::Fill: return "fill";
  }
  return "";
}

// Places the paints' buttons first, then the tools' after a gap of kToolGap. The index is the
// button's place in both enums laid end to end: the click handler casts it to EditPaint, or to
// EditTool once kEditPaints is taken off, so the order here and in the enums must agree.
EditorView::Rect EditorScreen::buttonRect(int index) {
  if (index < kEditPaints) return {4 + index * kPaintButtonStep, 2, kPaintButtonStep - kButtonGap, kBarHeight - 4};
  const int tools = 4 + kEditPaints * kPaintButtonStep + kToolGap;
  return {tools + (index - kEditPaints) * kToolButtonStep, 2, kToolButtonStep - kButtonGap, kBarHeight - 4};
}

// Takes cells already in memory (a random or a new maze) at once. When there are none, isOpen
// stays false and the first tick reads the file at `path` through open().
EditorScreen::EditorScreen(Opening what) : opening(std::move(what)) {
  path = opening.path;
  // No window is at hand here, so the default size stands in until layOut() measures the real one;
  // the view needs an area before a maze can be fitted into it.
  view.setArea(0, kBarHeight, screen::kDefaultWidth, screen::kDefaultHeight - kBarHeight - kStatusHeight);
  if (!opening.cells.empty()) {
    edit.open(std::move(opening.cells), opening.width, opening.height);
    opening.cells = {};
    isOpen = true;
    savedRevision = levelRevision = edit.revision();
    view.setMaze(edit.width(), edit.height());
    showFirstView();
  }
}

void EditorScreen::showFirstView() {
  view.fit();
  // A maze too large to show whole with cells to point at opens around the
  // player, as large as the game's own minimap draws its cells.
  if (!edit.contains(opening.centreX, opening.centreY) || view.zoom().cells > 1 || view.zoom().pixels >= 4) return;
  const EditorView::Rect& a = view.area();
  while (view.zoom().cells > 1 || view.zoom().pixels < 8) {
    const int step = view.zoomStep();
    view.zoomAt(a.x + a.width / 2, a.y + a.height / 2, 1);
    if (view.zoomStep() == step) break;
  }
  view.centreOn(opening.centreX, opening.centreY);
}

EditorScreen::~EditorScreen() = default;

// Reads the maze's file, once: tick() calls this every time, and isOpen turns the later calls
// away. On failure isOpen stays false, the reason is printed, and control goes back to where the
// editor was opened from: the title, play, or the end of the program.
void EditorScreen::open(Game& game) {
  if (isOpen) return;
  std::vector<MazeCell> cells;
  LoadedImage read = loadMazeCells(path.c_str(), cells);
  if (read.result != ImageLoadResult::Loaded) {
    std::printf("Could not open %s in the editor: %s.\n", printablePath(path).c_str(),
                describeMazeLoadFailure(read).c_str());
    if (opening.fromTitle) {
      game.showScreen(makeTitleScreen(game));
    } else if (opening.fromPlay) {
      game.showScreen(nullptr);
    } else {
      game.quit = true;
    }
    return;
  }
  opening.fromJpeg = isLossyFormat(read.size.format);
  edit.open(std::move(cells), read.size.width, read.size.height);
  isOpen = true;
  // savedRevision is the state the file holds, and levelRevision the state the game's level was
  // built from. startPlaytest() has the level built again only when edit.revision() differs from
  // the latter.
  savedRevision = levelRevision = edit.revision();
  // From the title the level behind is the title's own maze: the first
  // playtest builds this one (no revision is ever the largest number).
  if (opening.fromTitle) levelRevision = UINT64_MAX;
  std::printf("Editing %s: %d x %d cells.\n", printablePath(path).c_str(), edit.width(), edit.height());
  // The area comes first, since showFirstView() fits the maze to it.
  layOut(game);
  view.setMaze(edit.width(), edit.height());
  showFirstView();
}

// Runs from tick() and from onEvent(), whichever comes first once the maze is open; `entered`
// makes it happen once, so the pointer is not freed again and the opening message is not repeated.
void EditorScreen::enter(Game& game) {
  if (entered) return;
  entered = true;
  // The pointer is the editor's: seen, free, and where it is.
  game.releaseHeldInput();
  if (game.display != nullptr) {
    al_ungrab_mouse();
    al_show_mouse_cursor(game.display);
    ALLEGRO_MOUSE_STATE state;
    al_get_mouse_state(&state);
    // The mouse may be over another window, where its coordinates mean nothing here; then the
    // pointer stays unknown until its first event.
    if (state.display == game.display) pointerAt(state.x, state.y);
  }
  if (opening.fromJpeg)
    say("Read from a JPEG, whose colours are not exact: it is saved as a PNG, " + pngNameFor(path) + ".");
  else if (opening.shipped)
    say("The game's own maze: it is saved under a name of its own, asked for.");
}

// Run on each editor tick, so a resized window is followed without an event of its own. The area
// is set again only when it differs from what the window leaves between the tool bar and the
// status lines.
void EditorScreen::layOut(const Game& game) {
  const int w = game.windowWidth > 0 ? game.windowWidth : screen::kDefaultWidth;
  const int h = game.windowHeight > 0 ? game.windowHeight : screen::kDefaultHeight;
  const EditorView::Rect& a = view.area();
  if (a.width != w || a.height != h - kBarHeight - kStatusHeight)
    view.setArea(0, kBarHeight, w, std::max(0, h - kBarHeight - kStatusHeight));
}

// Shows a line for kMessageTicks ticks, replacing the one before it; tick() counts it down and
// clears it. With `print` it goes to the console as well.
void EditorScreen::say(std::string line, bool print) {
  if (print) std::printf("%s\n", line.c_str());
  message = std::move(line);
  messageTicks = kMessageTicks;
}

// Passes on what the edits since the last tick changed, to the live check and to the drawing, and
// collects the check's newest report. Edits made by events gather in `edit` until this runs, so
// many in one tick are handed on together. A whole change (another maze or size) restarts the
// check and resends everything; otherwise only the changed cells go.
void EditorScreen::takeChanges() {
  MazeEdit::Changes changes = edit.takeChanges();
  if (changes.whole) {
    check.reset(edit.cells(), edit.width(), edit.height(), edit.revision());
    view.setMaze(edit.width(), edit.height());
    mazeToDraw = true;
    // The whole maze is to be sent, which covers any single cells still waiting; for the same
    // reason none are added below while mazeToDraw stands.
    cellsToDraw.clear();
  } else if (!changes.cells.empty()) {
    check.update(changes.cells, edit.cells(), edit.revision());
    if (!mazeToDraw) cellsToDraw.insert(cellsToDraw.end(), changes.cells.begin(), changes.cells.end());
  }
  MazeReport newest;
  uint64_t revision = 0;
  if (check.takeReport(newest, revision)) {
    report = std::move(newest);
    // A report is kept with the revision it was made from, so that it can be matched with the
    // state that was saved.
    reportRevision = revision;
    haveReport = true;
    ++reportsTaken;
    marksToDraw = true;
  }
  // Waits for a report at least as new as the save. Saved at revision 12, a report of 11 leaves
  // the flag up, one of 12 is printed, and one of 13 only lowers the flag, since it describes
  // cells the file does not hold.
  if (saveCheckToSay && haveReport && reportRevision >= savedRevision) {
    // What --check will say of the file just written.
    if (reportRevision == savedRevision)
      std::printf("Checked as saved: %s %s\n", verdictText(report).c_str(), wayText(report).c_str());
    saveCheckToSay = false;
  }
}

// One step of the editor, or of play while a playtest runs. The order matters: the maze is opened
// before the pointer is taken over, the area is laid out before the view is panned, and changes
// are handed on last, so they include all the events since the last tick.
void EditorScreen::tick(Game& game) {
  if (playtesting()) {
    playtestTick(game);
    return;
  }
  open(game);
  if (!isOpen) return;
  enter(game);
  layOut(game);
  if (arrowsHeld.any()) {
    const int step = shiftHeld ? kKeyPanFast : kKeyPan;
    // Left and up move the maze by a positive step, right and down by a negative one, and opposite
    // keys held together cancel out.
    view.pan((arrowsHeld[0] ? step : 0) - (arrowsHeld[1] ? step : 0),
             (arrowsHeld[2] ? step : 0) - (arrowsHeld[3] ? step : 0));
    // The maze moved under a still pointer, so the cell below it is looked up again.
    if (pointerKnown) pointerAt(pointerX, pointerY);
  }
  takeChanges();
  if (messageTicks > 0 && --messageTicks == 0) message.clear();
}

void EditorScreen::choosePaint(EditPaint chosen) {
  paint = chosen;
  leaveAsked = false;
}

// The drag is ended before the tool changes, because cancelDrag() looks at the old tool to know
// whether a brush step is open.
void EditorScreen::chooseTool(EditTool chosen) {
  cancelDrag();
  tool = chosen;
  leaveAsked = false;
}

// A stroke still going on is closed first, so it is a step of its own and is the one undone.
void EditorScreen::undo() {
  cancelDrag();
  say(edit.undo() ? "Undone; " + std::to_string(edit.undoSteps()) + " more to undo."
                  : "Nothing to undo.");
}

void EditorScreen::redo() {
  cancelDrag();
  say(edit.redo() ? "Redone; " + std::to_string(edit.redoSteps()) + " more to redo."
                  : "Nothing to redo.");
}

// Mends a copy and puts it back with one replaceCells(), so a single undo takes it all back. When
// the fix finds nothing, the maze is left alone and no step is added.
void EditorScreen::mend() {
  cancelDrag();
  std::vector<MazeCell> cells = edit.cells();
  MazeFixCounts counts = fixMazeCells(cells, edit.width(), edit.height());
  if (!counts.changedAnything()) {
    say("Nothing to mend: no near misses, and every alpha is 255.");
    return;
  }
  edit.replaceCells(cells);
  say("Mended as --check --fix does: " + std::to_string(counts.snappedCells()) + " near misses, " +
      std::to_string(counts.alphasSet) + " alphas; Ctrl+Z takes it back.");
}

// Writes the maze to `target` and, only if that worked, makes it the editor's own path. A failed
// write leaves the path, savedRevision and the opening flags as they were, so the changes still
// count as unsaved.
bool EditorScreen::save(const std::string& target) {
  cancelDrag();
  const std::string shown = printablePath(target);
  const std::string why = writeMazeCells(target, edit.cells(), edit.width(), edit.height());
  if (!why.empty()) {
    say("Could not save " + shown + ": " + why + ".", true);
    return false;
  }
  path = target;
  // The maze now has a file of its own, so these no longer make saveAsked() ask for a name.
  opening.fromJpeg = opening.shipped = false;
  savedRevision = edit.revision();
  leaveAsked = closeAsked = false;
  // takeChanges() prints the verdict once the check has reported on this revision.
  saveCheckToSay = true;
  say("Saved " + shown + ": " + std::to_string(edit.width()) + " x " + std::to_string(edit.height()) +
          " cells.",
      true);
  return true;
}

// Saves straight to the path, or opens the prompt with a name filled in when the path must not be
// written over; acceptPrompt() then does the saving.
void EditorScreen::saveAsked() {
  // A maze read from a JPEG, or named as one, is saved as a PNG under a
  // PNG's name, asked for first.
  if (opening.fromJpeg || namesJpeg(path)) {
    prompt.ask(EditorPrompt::Asks::SaveAs, pngNameFor(path));
    return;
  }
  // The shipped maze is the game's, not the designer's: a save over it
  // would change every player's first maze (or fail, installed).
  if (opening.shipped) {
    prompt.ask(EditorPrompt::Asks::SaveAs, kShippedMazeCopy);
    return;
  }
  save(path);
}

// With changes unsaved the first call only warns, and the second leaves. Pressing another key,
// painting, or choosing a paint or tool lowers leaveAsked, so the warning is given afresh.
void EditorScreen::askToLeave(Game& game) {
  if (unsaved() && !leaveAsked) {
    leaveAsked = true;
    say("Changes not saved: Escape again leaves without them; Ctrl+S saves.");
    return;
  }
  leave(game);
}

// Goes back to where the editor was opened from: the title, play, or, when it was neither, out of
// the program.
void EditorScreen::leave(Game& game) {
  if (opening.fromTitle) {
    game.showScreen(makeTitleScreen(game));
    return;
  }
  if (!opening.fromPlay) {
    game.quit = true;
    return;
  }
  // Back to play, the pointer the game's again.
  if (game.windowState.focused) game.resumeGame();
  game.showScreen(nullptr);
}

// Notes where the pointer is and which cell lies under it. It must run again whenever the view
// moves, or `hover` would name the cell that was there before; F6 starts practice from that cell.
void EditorScreen::pointerAt(int x, int y) {
  pointerX = x;
  pointerY = y;
  pointerKnown = true;
  hover = view.cellAt(x, y);
}

// Carries a drag on to the cell `to`. For the brush, lastCell is where the next stretch begins:
// reports at (3, 5) and then (9, 5) paint a line across the row. For a line or rectangle nothing
// is painted yet, and lastCell is the far end that release() will use.
void EditorScreen::paintAlong(EditorView::Cell to) {
  if (!to.valid()) return;
  if (tool == EditTool::Brush) {
    // The cells between two reports of a quick stroke, painted too.
    if (lastCell.valid())
      edit.paintLine(lastCell.x, lastCell.y, to.x, to.y, paint);
    else
      edit.paint(to.x, to.y, paint);
  }
  lastCell = to;
}

// Starts the chosen tool at a window position, for the left button and for the space bar alike. A
// press outside the maze, or during another drag, does nothing.
void EditorScreen::press(Game& game, int x, int y) {
  (void)game;
  leaveAsked = false;
  const EditorView::Cell cell = view.cellAt(x, y);
  if (!cell.valid() || drag != Drag::None) return;
  drag = Drag::Paint;
  anchor = cell;
  // Forgotten, so that the brush's first cell is painted alone and not joined to an earlier
  // stroke.
  lastCell = {};
  switch (tool) {
    case EditTool::Brush:
      // Everything painted until endStep() is one step to undo. release() or cancelDrag() must
      // close it.
      edit.beginStep();
      paintAlong(cell);
      break;
    case EditTool::Line:
    case EditTool::Rectangle:
      lastCell = cell;  // the shape follows the pointer until it is let go
      break;
    case EditTool::Fill:
      edit.fill(cell.x, cell.y, paint);
      // The fill is complete at the press, so moving the pointer paints nothing and letting go
      // finds no drag to end.
      drag = Drag::None;
      break;
  }
}

// Ends a drag and keeps its result: the brush's step is closed, and a line or rectangle is painted
// only now, from anchor to lastCell. A pan has nothing to finish.
void EditorScreen::release() {
  if (drag != Drag::Paint) {
    drag = Drag::None;
    return;
  }
  drag = Drag::None;
  switch (tool) {
    case EditTool::Brush:
      edit.endStep();
      break;
    case EditTool::Line:
      if (anchor.valid() && lastCell.valid()) edit.paintLine(anchor.x, anchor.y, lastCell.x, lastCell.y, paint);
      break;
    case EditTool::Rectangle:
      // Shift held as it is let go: filled.
      if (anchor.valid() && lastCell.valid())
        edit.paintRectangle(anchor.x, anchor.y, lastCell.x, lastCell.y, paint, shiftHeld);
      break;
    case EditTool::Fill:
      break;
  }
  anchor = lastCell = {};
}

// Ends a drag without painting its shape: a line or rectangle is dropped. Clearing spacePainting
// makes the later release of the space bar do nothing. Harmless when no drag is going on, so the
// commands call it without asking.
void EditorScreen::cancelDrag() {
  if (drag == Drag::Paint && tool == EditTool::Brush) edit.endStep();  // what was painted stays
  drag = Drag::None;
  spacePainting = false;
  anchor = lastCell = {};
}

// Returns true for an event the editor has dealt with and false for one to be passed on. Until the
// maze is open everything is held back but the window's closing and keys let go.
bool EditorScreen::onEvent(Game& game, const ALLEGRO_EVENT& event) {
  if (playtesting()) return onPlaytestEvent(game, event);
  if (!isOpen) return event.type != ALLEGRO_EVENT_DISPLAY_CLOSE && event.type != ALLEGRO_EVENT_KEY_UP;
  enter(game);
  return onEditorEvent(game, event);
}

// Sorts the editor's events. While the prompt is open, keys and typed characters go to it and
// mouse buttons start nothing, but the wheel and the pointer still work.
bool EditorScreen::onEditorEvent(Game& game, const ALLEGRO_EVENT& event) {
  switch (event.type) {
    case ALLEGRO_EVENT_KEY_DOWN:
      if (prompt.open())
        onPromptKey(game, event.keyboard.keycode);
      else
        onKeyDown(game, event.keyboard.keycode);
      return true;
    case ALLEGRO_EVENT_KEY_UP:
      onKeyUp(game, event.keyboard.keycode);
      // Escape is the editor's; every other key let go is let go in play
      // too, so nothing held there stays held.
      return event.keyboard.keycode == ALLEGRO_KEY_ESCAPE;
    case ALLEGRO_EVENT_KEY_CHAR:
      if (prompt.open()) {
        // Backspace is handled here and not at its key down, so holding it repeats. Characters are
        // left out while Ctrl is held, or the S of the Ctrl+S that opened the prompt could be
        // typed into it.
        if (event.keyboard.keycode == ALLEGRO_KEY_BACKSPACE)
          prompt.erase();
        else if (!ctrlHeld)
          prompt.type(event.keyboard.unichar);
      }
      return true;
    case ALLEGRO_EVENT_MOUSE_AXES:
    case ALLEGRO_EVENT_MOUSE_WARPED:
      if (drag == Drag::Pan) {
        // Moves by the distance since the last report, then takes the new position as the next
        // starting point.
        view.pan(event.mouse.x - panFromX, event.mouse.y - panFromY);
        panFromX = event.mouse.x;
        panFromY = event.mouse.y;
      }
      // Zoomed before pointerAt(), so the cell under the pointer is found in the new view.
      if (event.mouse.dz != 0) view.zoomAt(event.mouse.x, event.mouse.y, event.mouse.dz);
      pointerAt(event.mouse.x, event.mouse.y);
      // Clamped to the maze, so a stroke or shape that runs past the edge goes on along it.
      if (drag == Drag::Paint) paintAlong(view.cellAtClamped(event.mouse.x, event.mouse.y));
      return true;
    case ALLEGRO_EVENT_MOUSE_BUTTON_DOWN: {
      pointerAt(event.mouse.x, event.mouse.y);
      if (prompt.open()) return true;
      if (event.mouse.button == 1) {
        // The tool bar is tried first, so a click on a button never reaches the maze.
        for (int i = 0; i < kButtons; ++i)
          if (buttonRect(i).contains(event.mouse.x, event.mouse.y)) {
            if (i < kEditPaints)
              choosePaint(static_cast<EditPaint>(i));
            else
              chooseTool(static_cast<EditTool>(i - kEditPaints));
            return true;
          }
        press(game, event.mouse.x, event.mouse.y);
      } else if (drag == Drag::None) {
        // The right or the middle button drags the maze along.
        drag = Drag::Pan;
        panFromX = event.mouse.x;
        panFromY = event.mouse.y;
      }
      return true;
    }
    case ALLEGRO_EVENT_MOUSE_BUTTON_UP:
      pointerAt(event.mouse.x, event.mouse.y);
      // Only the button that began a drag ends it. A stroke held by the space bar ends with that
      // key, not with a mouse click made meanwhile.
      if ((event.mouse.button == 1 && drag == Drag::Paint && !spacePainting) ||
          (event.mouse.button != 1 && drag == Drag::Pan))
        release();
      return true;
    case ALLEGRO_EVENT_MOUSE_LEAVE_DISPLAY:
      hover = {};
      return true;
    case ALLEGRO_EVENT_DISPLAY_SWITCH_OUT:
      // Keys let go in another window never come here.
      cancelDrag();
      // Otherwise an arrow let go elsewhere would keep the maze panning.
      arrowsHeld.reset();
      ctrlHeld = shiftHeld = false;
      // Passed on, so that the game learns of the lost focus too.
      return false;
    case ALLEGRO_EVENT_DISPLAY_CLOSE:
      if (unsaved() && !closeAsked) {
        closeAsked = true;
        say("Changes not saved: close the window again to leave without them; Ctrl+S saves.");
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Handles only the keys that act on the prompt or are held with others. The remaining ones are
// swallowed, so typing a "b" in a file name does not choose the brush.
void EditorScreen::onPromptKey(Game& game, int keycode) {
  switch (keycode) {
    case ALLEGRO_KEY_ENTER:
    case ALLEGRO_KEY_PAD_ENTER:
      acceptPrompt(game);
      break;
    case ALLEGRO_KEY_LCTRL:
    case ALLEGRO_KEY_RCTRL:
      ctrlHeld = true;
      break;
    case ALLEGRO_KEY_LSHIFT:
    case ALLEGRO_KEY_RSHIFT:
      shiftHeld = true;
      break;
    case ALLEGRO_KEY_ESCAPE:
      escapeDown = true;  // gives up on its release
      break;
    default:
      break;  // text comes as characters
  }
}

void EditorScreen::acceptPrompt(Game& game) {
  (void)game;
  // Copied before close(), which clears them both.
  const EditorPrompt::Asks asks = prompt.asks;
  const std::string text = prompt.text;
  prompt.close();
  if (asks == EditorPrompt::Asks::SaveAs) {
    if (text.empty()) {
      say("Not saved: no file name given.");
      return;
    }
    save(text);
  } else if (asks == EditorPrompt::Asks::NewMaze) {
    int w = 0, h = 0;
    std::string why;
    if (!parseMazeSize(text, w, h, why)) {
      say("New maze: " + why + ".");
      return;
    }
    // The view is given the new size at once, not at the next tick's takeChanges(), because fit()
    // needs it here.
    edit.newMaze(w, h);
    view.setMaze(w, h);
    view.fit();
    say("A new maze of " + std::to_string(w) + " x " + std::to_string(h) + " cells; Ctrl+Z takes it back.");
  }
}

// Acts on a key pressed with no prompt open. Ctrl combinations are tried first; one not listed
// goes on to the plain keys, so Ctrl+B chooses the brush just as B does.
void EditorScreen::onKeyDown(Game& game, int keycode) {
  if (keycode != ALLEGRO_KEY_ESCAPE) leaveAsked = false;
  if (ctrlHeld) {
    switch (keycode) {
      case ALLEGRO_KEY_Z:
        if (shiftHeld)
          redo();
        else
          undo();
        return;
      case ALLEGRO_KEY_Y:
        redo();
        return;
      case ALLEGRO_KEY_S:
        if (shiftHeld)
          prompt.ask(EditorPrompt::Asks::SaveAs, opening.shipped                       ? std::string(kShippedMazeCopy)
                                                 : opening.fromJpeg || namesJpeg(path) ? pngNameFor(path)
                                                                                       : path);
        else
          saveAsked();
        return;
      case ALLEGRO_KEY_N:
        // The present size is filled in, both as an example of the form and as a likely answer.
        prompt.ask(EditorPrompt::Asks::NewMaze,
                   std::to_string(edit.width()) + " x " + std::to_string(edit.height()));
        return;
      default:
        break;
    }
  }
  switch (keycode) {
    case ALLEGRO_KEY_LCTRL:
    case ALLEGRO_KEY_RCTRL:
      ctrlHeld = true;
      return;
    case ALLEGRO_KEY_LSHIFT:
    case ALLEGRO_KEY_RSHIFT:
      shiftHeld = true;
      return;
    case ALLEGRO_KEY_1: case ALLEGRO_KEY_PAD_1: choosePaint(EditPaint::Wall); return;
    case ALLEGRO_KEY_2: case ALLEGRO_KEY_PAD_2: choosePaint(EditPaint::Floor); return;
    case ALLEGRO_KEY_3: case ALLEGRO_KEY_PAD_3: choosePaint(EditPaint::Water); return;
    case ALLEGRO_KEY_4: case ALLEGRO_KEY_PAD_4: choosePaint(EditPaint::Start); return;
    case ALLEGRO_KEY_5: case ALLEGRO_KEY_PAD_5: choosePaint(EditPaint::Goal); return;
    case ALLEGRO_KEY_B: chooseTool(EditTool::Brush); return;
    case ALLEGRO_KEY_L: chooseTool(EditTool::Line); return;
    case ALLEGRO_KEY_R: chooseTool(EditTool::Rectangle); return;
    case ALLEGRO_KEY_F: chooseTool(EditTool::Fill); return;
    case ALLEGRO_KEY_M: mend(); return;
    case ALLEGRO_KEY_SPACE:
      // The keyboard's own button, at the pointer.
      if (drag == Drag::None && pointerKnown) {
        press(game, pointerX, pointerY);
        // A fill has already ended its drag, and a press outside the maze never began one; neither
        // leaves a stroke for the key's release to end.
        spacePainting = drag == Drag::Paint;
      }
      return;
    // Only noted here: tick() does the panning for as long as the key is held.
    case ALLEGRO_KEY_LEFT: arrowsHeld[0] = true; return;
    case ALLEGRO_KEY_RIGHT: arrowsHeld[1] = true; return;
    case ALLEGRO_KEY_UP: arrowsHeld[2] = true; return;
    case ALLEGRO_KEY_DOWN: arrowsHeld[3] = true; return;
    case ALLEGRO_KEY_EQUALS:
    case ALLEGRO_KEY_PAD_PLUS:
      // The keyboard zooms about the middle of the area, the wheel about the pointer.
      view.zoomAt(view.area().x + view.area().width / 2, view.area().y + view.area().height / 2, 1);
      return;
    case ALLEGRO_KEY_MINUS:
    case ALLEGRO_KEY_PAD_MINUS:
      view.zoomAt(view.area().x + view.area().width / 2, view.area().y + view.area().height / 2, -1);
      return;
    case ALLEGRO_KEY_0:
    case ALLEGRO_KEY_PAD_0:
    case ALLEGRO_KEY_HOME:
      view.fit();
      return;
    case ALLEGRO_KEY_F1:
      helpShown = !helpShown;
      return;
    case ALLEGRO_KEY_F5:
      startPlaytest(game, Playtest::FromStart);
      return;
    case ALLEGRO_KEY_F6:
      startPlaytest(game, Playtest::Practice);
      return;
    case ALLEGRO_KEY_F11:
      game.toggleFullscreen();
      return;
    case ALLEGRO_KEY_ESCAPE:
      escapeDown = true;  // acted on as it is let go, as in play
      return;
    default:
      // Only a key not used above gets as far as the editor key's test, so a binding to one of the
      // editor's own keys keeps the editor's meaning.
      break;
  }
  // The editor key, as bound in play, leaves an editor opened from play.
  if (opening.fromPlay && game.settings.keys.actionOf(keycode) == KeyAction::Editor) askToLeave(game);
}

// Runs with the prompt open as well, so a Ctrl or Shift let go while typing does not stay held.
void EditorScreen::onKeyUp(Game& game, int keycode) {
  switch (keycode) {
    case ALLEGRO_KEY_LCTRL:
    case ALLEGRO_KEY_RCTRL:
      ctrlHeld = false;
      return;
    case ALLEGRO_KEY_LSHIFT:
    case ALLEGRO_KEY_RSHIFT:
      shiftHeld = false;
      return;
    case ALLEGRO_KEY_LEFT: arrowsHeld[0] = false; return;
    case ALLEGRO_KEY_RIGHT: arrowsHeld[1] = false; return;
    case ALLEGRO_KEY_UP: arrowsHeld[2] = false; return;
    case ALLEGRO_KEY_DOWN: arrowsHeld[3] = false; return;
    case ALLEGRO_KEY_SPACE:
      // Cleared already if the stroke was cancelled meanwhile; then there is nothing to release.
      if (spacePainting) {
        spacePainting = false;
        release();
      }
      return;
    case ALLEGRO_KEY_ESCAPE:
      // Without this, the release of an Escape pressed elsewhere would count as a wish to leave.
      if (!escapeDown) return;  // pressed before the editor was up
      escapeDown = false;
      // The nearest thing open gives way first.
      if (prompt.open()) {
        prompt.close();
      } else if (drag == Drag::Paint && tool != EditTool::Brush) {
        // A line or rectangle not yet let go is dropped unpainted. A brush stroke is not caught
        // here, since its cells are painted already.
        cancelDrag();
      } else if (helpShown) {
        helpShown = false;
      } else {
        // Closes any brush stroke, so that its cells are in the maze before unsaved changes are
        // asked about.
        cancelDrag();
        askToLeave(game);
      }
      return;
    default:
      return;
  }
}
