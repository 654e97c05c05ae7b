/*
 * Paints a checked maze into an array of RGB bytes. checkPictureScale picks the size of a cell,
 * and drawCheckPicture walks the cells through a Canvas, which writes into the picture it refers
 * to. Cells are classified again from their colours, while reach, paths and start come from the
 * report, so both arguments must describe the same maze. Later fills cover earlier ones, so the
 * drawing order decides which mark shows.
 */
#include "world/MazeCheckPicture.h"

#include <algorithm>

#include "base/CellKind.h"

namespace {

struct Canvas {
  CheckPicture& pic;

  // Fills pixels [x0, x1) x [y0, y1).
  void fill(int x0, int y0, int x1, int y1, PictureColour c) {
    // Nothing is clipped: the rectangle must lie inside the picture.
    for (int y = y0; y < y1; ++y) {
      uint8_t* p = &pic.rgb[(static_cast<size_t>(y) * pic.width + x0) * 3];
      for (int x = x0; x < x1; ++x, p += 3) p[0] = c.red, p[1] = c.green, p[2] = c.blue;
    }
  }
  void fillCell(int cx, int cy, PictureColour c) {
    int s = pic.scale;
    fill(cx * s, cy * s, cx * s + s, cy * s + s, c);
  }
  // A square ring `thickness` pixels wide, `inset` pixels inside the cell's edge.
  void ring(int cx, int cy, int inset, int thickness, PictureColour c) {
    int s = pic.scale;
    int x0 = cx * s + inset, y0 = cy * s + inset, x1 = cx * s + s - inset, y1 = cy * s + s - inset;
    fill(x0, y0, x1, y0 + thickness, c);
    fill(x0, y1 - thickness, x1, y1, c);
    fill(x0, y0, x0 + thickness, y1, c);
    fill(x1 - thickness, y0, x1, y1, c);
  }
};

PictureColour cellColour(const MazeCell& c, CellKind kind) {
  switch (kind) {
    case CellKind::Wall: return picture::kWall;
    case CellKind::Grass: return picture::kGrass;
    case CellKind::Start: return picture::kStartFloor;
    case CellKind::Blue: return picture::kBlueFloor;
    case CellKind::Goal: return picture::kGoalFloor;
    case CellKind::Empty: break;
  }
  return {c.red, c.green, c.blue};  // a stray colour shows as itself
}

}  // namespace

int checkPictureScale(int mazeWidth, int mazeHeight) {
  // The 1 keeps the division below from dividing by zero.
  int side = std::max({mazeWidth, mazeHeight, 1});
  // A side of 100 gives 10, a picture 1000 pixels long; 20 gives 51, cut to 32; 2048 gives 0,
  // raised to 1.
  return std::clamp(1024 / side, 1, 32);
}

CheckPicture drawCheckPicture(const std::vector<MazeCell>& cells, const MazeReport& report) {
  CheckPicture pic;
  const int w = report.width, h = report.height;
  // checkMaze leaves cellMarks empty when its input does not fit, which this catches too; the
  // picture then stays 0 by 0.
  if (w <= 0 || h <= 0 || cells.size() != static_cast<size_t>(w) * h ||
      report.cellMarks.size() != cells.size())
    return pic;
  const int s = checkPictureScale(w, h);
  pic.scale = s;
  pic.width = w * s;
  pic.height = h * s;
  pic.rgb.resize(static_cast<size_t>(pic.width) * pic.height * 3);
  Canvas canvas{pic};

  // With Kind::None there is no start cell to mark, whatever x and y hold.
  const bool hasStart = report.start.kind != MazeStart::Kind::None;
  auto isStart = [&](int x, int y) { return hasStart && x == report.start.x && y == report.start.y; };

  if (s < 4) {  // too small for shapes: one colour per cell
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        CellKind kind = classifyCell(cells[i]);
        uint8_t marks = report.cellMarks[i];
        PictureColour c = cellColour(cells[i], kind);
        if (isStart(x, y)) c = picture::kStart;
        else if (isExitCell(kind, x, y, w, h) || kind == CellKind::Goal) c = picture::kExit;
        else if (marks & kCellOnPath) c = picture::kPath;
        else if (kind == CellKind::Empty) c = picture::kMeaningless;
        else if (isFloorKind(kind) && !(marks & kCellReached)) c = picture::kUnreachable;
        canvas.fillCell(x, y, c);
      }
    return pic;
  }

  // s / 6 is 0 at scales 4 and 5, so a width of 1 is the least; a scale of 32 gives 5.
  const int t = std::max(1, s / 6);  // the width of a frame or ring
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      CellKind kind = classifyCell(cells[i]);
      canvas.fillCell(x, y, cellColour(cells[i], kind));
      if (kind == CellKind::Empty) canvas.ring(x, y, 0, t, picture::kMeaningless);
      else if (isFloorKind(kind) && !(report.cellMarks[i] & kCellReached))
        canvas.fill(x * s + t, y * s + t, x * s + s - t, y * s + s - t, picture::kUnreachable);
    }

  // The paths: a band through the centres, each step joining two cells.
  const int band = std::max(2, s / 4);
  const int lo = (s - band) / 2;
  for (const std::vector<CellPos>* path : {&report.pathToExit, &report.pathToGoal})
    for (size_t k = 0; k < path->size(); ++k) {
      // The last cell is paired with itself and gives a plain square, so a path of one cell shows
      // too. At scale 10 the band is 2 and lo is 4: the step from (1, 0) to (2, 0) fills x 14 to
      // 25 and y 4 to 5.
      CellPos a = (*path)[k], b = k + 1 < path->size() ? (*path)[k + 1] : (*path)[k];
      int x0 = std::min(a.x, b.x) * s + lo, y0 = std::min(a.y, b.y) * s + lo;
      int x1 = std::max(a.x, b.x) * s + lo + band, y1 = std::max(a.y, b.y) * s + lo + band;
      canvas.fill(x0, y0, x1, y1, picture::kPath);
    }

  // Exits and goal cells get a frame on their edge, the start a ring just
  // inside it, so a start on the border shows both.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The bands run across cell edges, so the frames are drawn after them to stay whole.
      CellKind kind = classifyCell(cells[static_cast<size_t>(y) * w + x]);
      if (kind == CellKind::Goal || isExitCell(kind, x, y, w, h))
        canvas.ring(x, y, 0, t, picture::kExit);
    }
  if (hasStart) canvas.ring(report.start.x, report.start.y, t, t, picture::kStart);
  return pic;
}
