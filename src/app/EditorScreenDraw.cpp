// The maze editor's frame: the map, the pointer's cell and the shape being
// dragged, the tool bar, the status lines and the keys' panel.
#include <algorithm>
#include <utility>

#include "app/Camera.h"
#include "app/EditorScreen.h"
#include "app/EditorStatus.h"
#include "app/Game.h"
#include "base/PrintablePath.h"
#include "gfx/GLErrors.h"

namespace {

using Rect = EditorView::Rect;

// The part of `r` within `clip`, as a quad; nothing when they do not meet.
void addClipped(std::vector<EditorQuad>& quads, Rect r, const Rect& clip, EditorColour colour) {
  // Works on left, top, right and bottom edges, since clipping may move either side. With the clip
  // starting at x 0, a rect at x -3 that is 10 wide gives x0 = 0 and x1 = 7, so a quad 7 wide.
  // Rects that only touch give x1 == x0 and add nothing.
  const int x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
  const int x1 = std::min(r.x + r.width, clip.x + clip.width), y1 = std::min(r.y + r.height, clip.y + clip.height);
  if (x1 > x0 && y1 > y0) quads.push_back({x0, y0, x1 - x0, y1 - y0, colour});
}

// A frame `thickness` pixels wide just inside `r`.
void addFrame(std::vector<EditorQuad>& quads, Rect r, int thickness, const Rect& clip, EditorColour colour) {
  // Four strips, each clipped on its own: where part of `r` lies outside the clip, that edge is
  // simply missing, and no false edge is drawn along the clip's border. The strips overlap at the
  // corners.
  addClipped(quads, {r.x, r.y, r.width, thickness}, clip, colour);
  addClipped(quads, {r.x, r.y + r.height - thickness, r.width, thickness}, clip, colour);
  addClipped(quads, {r.x, r.y, thickness, r.height}, clip, colour);
  addClipped(quads, {r.x + r.width - thickness, r.y, thickness, r.height}, clip, colour);
}

// Relies on EditorColour listing the paints' colours from Wall onwards in the order of EditPaint:
// a paint of value 2 gets the colour two after Wall. Reordering either enum alone would give wrong
// swatches and shape previews.
EditorColour swatchOf(EditPaint paint) {
  return static_cast<EditorColour>(static_cast<int>(EditorColour::Wall) + static_cast<int>(paint));
}

// In button order, the paints first and then the tools: addBars and drawEditor use the same index
// for the button's place, its state and its label. A label too few would still compile and leave a
// null pointer at the end.
constexpr const char* kButtonLabels[EditorScreen::kButtons] = {
    "1 Wall", "2 Floor", "3 Water", "4 Start", "5 Goal", "B Brush", "L Line", "R Rect", "F Fill"};

// The keys' panel (F1).
constexpr const char* kHelpLines[] = {
    "1 wall, 2 floor, 3 water, 4 start, 5 goal: the paint",
    "B brush, L line, R rectangle (Shift: filled), F fill",
    "Left button or Space: paint at the pointer",
    "Right or middle button: drag the maze; arrows pan",
    "Wheel, + and -: zoom; 0 or Home: the whole maze",
    "Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo",
    "Ctrl+S save, Ctrl+Shift+S save as, Ctrl+N new maze",
    "M: mend near misses as --check --fix does",
    "F5: play from the start; F6: practice from the pointer",
    "F1: these keys   F11: fullscreen   Escape: leave",
};

}  // namespace

void EditorScreen::draw(Game& game) {
  if (playtesting()) {
    drawPlaytest(game);
    return;
  }
  drawEditor(game);
}

void EditorScreen::addPointerFrame(std::vector<EditorQuad>& out) const {
  // No frame while the pointer is off the maze, where there is no cell to ask the view for, nor
  // while the maze is being dragged.
  if (!hover.valid() || drag == Drag::Pan) return;
  const Rect cell = view.cellRect(hover.x, hover.y);
  // White on the cell's edge, black just outside it: seen on any colour.
  addFrame(out, {cell.x - 1, cell.y - 1, cell.width + 2, cell.height + 2}, 1, view.area(), EditorColour::PointerShade);
  addFrame(out, cell, 1, view.area(), EditorColour::Pointer);
}

// Previews the line or rectangle between the drag's anchor and the last cell reached. It only adds
// quads and leaves the maze as it is; brush and fill have no preview.
void EditorScreen::addShape(std::vector<EditorQuad>& out) const {
  if (drag != Drag::Paint || !anchor.valid() || !lastCell.valid()) return;
  if (tool != EditTool::Line && tool != EditTool::Rectangle) return;
  const EditorColour colour = swatchOf(paint);
  const Rect& clip = view.area();
  if (paint == EditPaint::Start) {  // the start is one cell, where the shape ends
    addClipped(out, view.cellRect(lastCell.x, lastCell.y), clip, colour);
    return;
  }
  if (tool == EditTool::Line) {
    forEachLineCell(anchor.x, anchor.y, lastCell.x, lastCell.y,
                    [&](int x, int y) { addClipped(out, view.cellRect(x, y), clip, colour); });
    return;
  }
  // The corners are sorted, so a drag in any direction gives the same rectangle: from cell (5, 2)
  // to (3, 7), `a` is cell (3, 2) and `b` is cell (5, 7). `whole` runs from a's near edge to b's
  // far edge, both end cells included.
  const Rect a = view.cellRect(std::min(anchor.x, lastCell.x), std::min(anchor.y, lastCell.y));
  const Rect b = view.cellRect(std::max(anchor.x, lastCell.x), std::max(anchor.y, lastCell.y));
  const Rect whole{a.x, a.y, b.x + b.width - a.x, b.y + b.height - a.y};
  // Shift is read each frame, so pressing or releasing it during the drag switches the preview.
  // Unfilled, the frame is as thick as one cell is on screen, the outline one cell wide.
  if (shiftHeld)
    addClipped(out, whole, clip, colour);
  else
    addFrame(out, whole, std::min(a.width, a.height), clip, colour);
}

void EditorScreen::addBars(std::vector<EditorQuad>& out, int w, int h) const {
  const Rect window{0, 0, w, h};
  addClipped(out, {0, 0, w, kBarHeight}, window, EditorColour::Bar);
  addClipped(out, {0, h - kStatusHeight, w, kStatusHeight}, window, EditorColour::Bar);
  // One index runs over both groups: below kEditPaints it is a paint, and from there on `i -
  // kEditPaints` is the tool. Exactly one paint and one tool are framed as chosen, and only paints
  // get a swatch.
  for (int i = 0; i < kButtons; ++i) {
    const Rect r = buttonRect(i);
    const bool chosen = i < kEditPaints ? static_cast<int>(paint) == i : static_cast<int>(tool) == i - kEditPaints;
    if (chosen) addFrame(out, r, 2, window, EditorColour::Chosen);
    if (i < kEditPaints)
      addClipped(out, {r.x + 5, r.y + 6, 12, 12}, window, swatchOf(static_cast<EditPaint>(i)));
  }
}

// Compares everything the lines' text is made from, cheapest first. Anything newly shown in
// statusLines must be added here and in rememberStatus, or the line will stay stale until
// something else changes. The report itself is not compared; reportsTaken stands for it.
bool EditorScreen::statusCurrent(int windowWidth) const {
  const StatusMadeFrom& f = statusFrom;
  if (!f.made || f.windowWidth != windowWidth || f.hover.x != hover.x || f.hover.y != hover.y || f.tool != tool || f.paint != paint ||
      f.zoomStep != view.zoomStep() || f.width != edit.width() || f.height != edit.height() ||
      f.revision != edit.revision() || f.savedRevision != savedRevision || f.haveReport != haveReport ||
      f.reportsTaken != reportsTaken || f.redCount != edit.redCount() || f.asks != prompt.asks ||
      f.promptText != prompt.text || f.message != message || f.path != path)
    return false;
  // With no cell under the pointer there is no colour to compare, and `edit.at` must not be asked.
  // The hover coordinates already matched above, so the remembered cell is of this same place.
  if (!hover.valid()) return true;
  const MazeCell& c = edit.at(hover.x, hover.y);
  return f.cell.red == c.red && f.cell.green == c.green && f.cell.blue == c.blue && f.cell.alpha == c.alpha;
}

void EditorScreen::rememberStatus(int windowWidth) {
  StatusMadeFrom& f = statusFrom;
  f.made = true;
  f.windowWidth = windowWidth;
  f.hover = hover;
  // The old cell is kept when the pointer is off the maze; statusCurrent does not look at it then.
  if (hover.valid()) f.cell = edit.at(hover.x, hover.y);
  f.tool = tool;
  f.paint = paint;
  f.zoomStep = view.zoomStep();
  f.width = edit.width();
  f.height = edit.height();
  f.revision = edit.revision();
  f.savedRevision = savedRevision;
  f.haveReport = haveReport;
  f.reportsTaken = reportsTaken;
  f.redCount = edit.redCount();
  f.asks = prompt.asks;
  f.promptText = prompt.text;
  f.message = message;
  f.path = path;
}

const std::array<std::string, EditorScreen::kStatusLines>& EditorScreen::statusLines(int windowWidth) {
  if (statusCurrent(windowWidth)) return status;
  rememberStatus(windowWidth);
  // What is said, a line each: what is under the pointer with the tool, the
  // zoom, the maze and its file; the checker's verdict; the way out and the
  // floor out of reach; the question, what was just done or a missing or
  // second start; what the checker would mend.
  enum { kPointer, kVerdict, kWay, kSaid, kMend, kSaying };
  std::string said[kSaying];
  std::string& first = said[kPointer];
  if (hover.valid()) first = cellText(hover.x, hover.y, edit.at(hover.x, hover.y)) + "   ";
  first += std::string(toolName(tool)) + ", " + paintName(paint) + "   ";
  // The zoom has two forms: several cells to a pixel when far out, otherwise a number of pixels to
  // a cell.
  const EditorView::Zoom& z = view.zoom();
  first += z.cells > 1 ? "1 pixel: " + std::to_string(z.cells) + " cells   "
                       : std::to_string(z.pixels) + (z.pixels == 1 ? " pixel" : " pixels") + " a cell   ";
  first += std::to_string(edit.width()) + " x " + std::to_string(edit.height()) + "   " + printablePath(path);
  if (unsaved()) first += " (not saved)";
  // Only the size must match, so a report of an earlier revision is still shown, marked
  // "(checking)", while the new one is awaited. After a change of size its verdict and way are not
  // shown at all.
  const bool current = haveReport && report.width == edit.width() && report.height == edit.height();
  if (current) {
    said[kVerdict] = verdictText(report) + (reportRevision != edit.revision() ? "  (checking)" : "");
    said[kWay] = wayText(report);
  } else {
    said[kVerdict] = "Checking the maze...";
  }
  // The last two lines: the first two there are of the question or what
  // was just done, a missing or second start, and what would be mended.
  std::string saying[3] = {prompt.open() ? prompt.shown() : message, startText(edit.redCount()),
                           current ? mendText(report) : std::string()};
  // At most two of the three fit, in order of urgency. With a message, a start warning and
  // something to mend, the mending is dropped; with no message, the other two move up.
  int next = kSaid;
  for (std::string& s : saying)
    if (!s.empty() && next <= kMend) said[next++] = std::move(s);

  // Each on a line of its own, split where it is too wide for the window
  // while lines are left: the verdict's rest first, then the others', the
  // mending last but one, the pointer's rest last. What is still too wide
  // runs off the window's edge.
  std::string head[kSaying], tail[kSaying];
  // The text is drawn 6 pixels from the left edge, so 12 leaves the same margin on the right.
  const float width = static_cast<float>(windowWidth - 12);
  for (int i = 0; i < kSaying; ++i) splitToFit(said[i], width, head[i], tail[i]);
  bool headShown[kSaying] = {true, true, true, true, false};
  bool tailShown[kSaying] = {};
  // The first four heads have their lines even when empty, so `used` starts at 4 of 5 and a single
  // spare line is left. The calls to `room` below are its order of claim: if the verdict has a
  // tail it takes the line, and a mending text is then not shown.
  int used = kMend;
  auto room = [&](bool& shown, const std::string& text) {
    if (!text.empty() && used < kStatusLines) shown = true, ++used;
  };
  room(tailShown[kVerdict], tail[kVerdict]);
  room(tailShown[kWay], tail[kWay]);
  room(tailShown[kSaid], tail[kSaid]);
  room(headShown[kMend], head[kMend]);
  room(tailShown[kPointer], tail[kPointer]);
  int line = 0;
  for (std::string& l : status) l.clear();
  for (int i = 0; i < kSaying && line < kStatusLines; ++i) {
    if (!headShown[i]) continue;
    // A text whose tail got no line is put out whole rather than as its head alone, so it runs off
    // the edge instead of seeming to end at the split.
    status[static_cast<size_t>(line++)] = tailShown[i] || tail[i].empty() ? head[i] : said[i];
    if (tailShown[i] && line < kStatusLines) status[static_cast<size_t>(line++)] = tail[i];
  }
  return status;
}

void EditorScreen::drawEditor(Game& game) {
  const int w = game.windowWidth, h = game.windowHeight;
  // Everything here is flat, so the order of drawing alone must decide what covers what.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  if (drawing == nullptr) {
    drawing = std::make_unique<EditorDrawing>();
    drawing->init(game.guiProgram);
    if (!drawing->mapProgramBuilt())
      say("The editor's map could not be built (its shaders are named above): the maze is not shown; saving and playing it still work.",
          true);
  }
  const size_t cells = static_cast<size_t>(edit.width()) * static_cast<size_t>(edit.height());
  // A whole upload already holds every changed cell, so the pending list is emptied, and the marks
  // are sent again if there is a report. The flag is cleared even when showMaze fails, so the
  // message is not repeated every frame.
  if (isOpen && mazeToDraw) {
    if (!drawing->showMaze(edit.cells(), edit.width(), edit.height()))
      say("This renderer's textures are too small to show a maze of this size.", true);
    mazeToDraw = false;
    cellsToDraw.clear();
    marksToDraw = haveReport;
  }
  if (!cellsToDraw.empty()) {
    drawing->updateCells(edit.cells(), cellsToDraw);
    cellsToDraw.clear();
  }
  // Marks that do not match the maze's cell count are held back, and the flag stays set until a
  // report of the right size comes.
  if (marksToDraw && haveReport && report.cellMarks.size() == cells) {
    drawing->updateMarks(report.cellMarks);
    marksToDraw = false;
  }

  const glm::mat4 projection = overlayProjection(static_cast<float>(w), static_cast<float>(h));
  const float* mvp = &projection[0][0];
  const Rect& area = view.area();
  drawing->clearRect(area.x, area.y, area.width, area.height, h, EditorColour::Outside);
  // The start's coordinates mean something only in a maze of the report's size; otherwise, or with
  // no start found, -1, -1 is passed for no ring.
  const bool marksFit = haveReport && report.width == edit.width() && report.height == edit.height();
  const MazeStart& start = report.start;
  const bool ring = marksFit && start.kind != MazeStart::Kind::None;
  drawing->mapPalette = game.settings.palette;
  if (isOpen) drawing->drawMap(view, w, h, ring ? start.x : -1, ring ? start.y : -1);

  // Cleared rather than made anew, which keeps the storage of earlier frames. The shape goes in
  // first, then the pointer's frame over it, then the bars.
  quads.clear();
  addShape(quads);
  addPointerFrame(quads);
  addBars(quads, w, h);
  drawing->drawQuads(quads, mvp);

  TextRenderer& text = game.gui.text;
  for (int i = 0; i < kButtons; ++i) {
    // A paint's label starts 20 pixels in to clear its swatch, which covers 5 to 17; a tool has
    // none and starts at 6.
    const Rect r = buttonRect(i);
    text.printAt(kButtonLabels[i], static_cast<float>(r.x + (i < kEditPaints ? 20 : 6)), static_cast<float>(r.y + 1), mvp);
  }
  const std::array<std::string, kStatusLines>& lines = statusLines(w);
  // The text is printed after the quads, so it lies on the bars. In a window 720 high the status
  // bar begins at 606 and the five lines at 608, 630, 652, 674 and 696.
  for (int i = 0; i < kStatusLines; ++i)
    text.printAt(lines[static_cast<size_t>(i)].c_str(), 6.0f,
                 static_cast<float>(h - kStatusHeight + 2 + i * kStatusLineHeight), mvp);
  // Drawn last, so the panel covers the map and anything else it overlaps.
  if (helpShown)
    game.panel.draw(text, kHelpLines, static_cast<int>(std::size(kHelpLines)), static_cast<float>(w / 2),
                    static_cast<float>(h / 2), mvp);
}
