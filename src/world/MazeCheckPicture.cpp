#include "world/MazeCheckPicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/CellKind.h"
#include "world/TinyFont.h"

namespace {

constexpr PicturePalette kStandardPicture = {
    picture::kWall,  picture::kGrass,       picture::kStartFloor,  picture::kBlueFloor,
    picture::kGoalFloor, picture::kStart,   picture::kExit,        picture::kPath,
    picture::kUnreachable, picture::kMeaningless, picture::kTranslucent, picture::kBackground,
    picture::kText,  {20, 20, 20},          {250, 250, 250}};
constexpr PicturePalette kSafePicture = {
    picture::kWall,  picture::kGrass,       {213, 94, 0},          {0, 114, 178},
    {240, 228, 66},  {255, 255, 255},       {0, 158, 115},         {86, 180, 233},
    {230, 159, 0},   {204, 121, 167},       {255, 170, 210},       picture::kBackground,
    picture::kText,  {20, 20, 20},          {250, 250, 250}};

struct Canvas {
  CheckPicture& pic;
  const PicturePalette& pal;

  // Fills pixels [x0, x1) x [y0, y1).
  void fill(int x0, int y0, int x1, int y1, PictureColour c) {
    for (int y = y0; y < y1; ++y) {
      uint8_t* p = &pic.rgb[(static_cast<size_t>(y) * pic.width + x0) * 3];
      for (int x = x0; x < x1; ++x, p += 3) p[0] = c.red, p[1] = c.green, p[2] = c.blue;
    }
  }
  // A square ring `thickness` pixels wide, `inset` pixels inside the edge of
  // the s-pixel square at (x, y).
  void ring(int x, int y, int s, int inset, int thickness, PictureColour c) {
    int x0 = x + inset, y0 = y + inset, x1 = x + s - inset, y1 = y + s - inset;
    fill(x0, y0, x1, y0 + thickness, c);
    fill(x0, y1 - thickness, x1, y1, c);
    fill(x0, y0, x0 + thickness, y1, c);
    fill(x1 - thickness, y0, x1, y1, c);
  }
  // A right triangle in the bottom-right corner of the s-pixel square at
  // (x, y), its two sides along the square's edges.
  void corner(int x, int y, int s, PictureColour c) {
    int side = std::max(2, s / 2);
    for (int r = 0; r < side; ++r) fill(x + s - side + r, y + s - 1 - r, x + s, y + s - r, c);
  }
  // Water: two light zigzag lines across the cell, a quarter and three
  // quarters of the way down (never through its middle).
  void waves(int x, int y, int s, PictureColour c) {
    if (s < 8) return;
    const int t = std::max(1, s / 12);
    for (int row : {s / 4, (3 * s) / 4})
      for (int px = 0; px < s; ++px) {
        const int dy = (px / std::max(2, s / 6)) % 2;
        fill(x + px, y + row - dy, x + px + 1, y + row - dy + t, c);
      }
  }
  // A goal cell: a dark diamond's outline round the cell's middle (the
  // middle itself keeps the cell's colour).
  void diamond(int x, int y, int s, PictureColour c) {
    if (s < 8) return;
    const int r = s / 3, t = std::max(1, s / 12), m = s / 2;
    for (int py = 0; py < s; ++py)
      for (int px = 0; px < s; ++px) {
        const int d = std::abs(px - m) + std::abs(py - m);
        if (d <= r && d > r - t - 1) fill(x + px, y + py, x + px + 1, y + py + 1, c);
      }
  }
  void text(int x, int y, const char* words, int scale, PictureColour c) {
    for (const char* ch = words; *ch != '\0'; ++ch, x += kTinyGlyphAdvance * scale) {
      const uint8_t* glyph = tinyGlyph(*ch);
      if (glyph == nullptr) continue;
      for (int gy = 0; gy < kTinyGlyphHeight; ++gy)
        for (int gx = 0; gx < kTinyGlyphWidth; ++gx)
          if (glyph[gy] & (1u << (kTinyGlyphWidth - 1 - gx)))
            fill(x + gx * scale, y + gy * scale, x + gx * scale + scale, y + gy * scale + scale, c);
    }
  }
};

// The width of a frame or ring, and of a path's band, in a cell of s pixels.
int frameWidth(int s) { return std::max(1, s / 6); }
int bandWidth(int s) { return std::max(2, s / 4); }

PictureColour cellColour(const PicturePalette& pal, const MazeCell& c, CellKind kind) {
  switch (kind) {
    case CellKind::Wall: return pal.kWall;
    case CellKind::Grass: return pal.kGrass;
    case CellKind::Start: return pal.kStartFloor;
    case CellKind::Blue: return pal.kBlueFloor;
    case CellKind::Goal: return pal.kGoalFloor;
    case CellKind::Empty: break;
  }
  return {c.red, c.green, c.blue};  // a stray colour shows as itself
}

constexpr LegendEntry kLegend[] = {
    {LegendMark::Wall, "WALL"},
    {LegendMark::Grass, "GRASS"},
    {LegendMark::StartFloor, "RED FLOOR"},
    {LegendMark::BlueFloor, "BLUE FLOOR"},
    {LegendMark::GoalFloor, "GOAL CELL"},
    {LegendMark::Start, "WHERE THE PLAYER STARTS"},
    {LegendMark::Exit, "EXIT OR GOAL CELL"},
    {LegendMark::Path, "SHORTEST WAY TO EXIT AND GOAL"},
    {LegendMark::Unreachable, "FLOOR OUT OF REACH"},
    {LegendMark::Meaningless, "COLOUR THAT MEANS NOTHING"},
    {LegendMark::Translucent, "ALPHA BELOW 255 (IGNORED)"},
};
constexpr int kLegendCount = static_cast<int>(std::size(kLegend));

// The legend's geometry, in pixels.
constexpr int kPadding = 10;                          // around the legend
constexpr int kRowHeight = kLegendSwatch + 8;         // from one entry to the next
constexpr int kTextGap = 10;                          // from a swatch to its words
constexpr int kColumnGap = 24;                        // between columns
constexpr int kTextHeight = kTinyGlyphHeight * kLegendTextScale;

int longestText() {
  int widest = 0;
  for (const LegendEntry& e : kLegend) widest = std::max(widest, tinyTextWidth(e.text, kLegendTextScale));
  return widest;
}
int columnWidth() { return kLegendSwatch + kTextGap + longestText(); }

int legendWidth(int columns) { return 2 * kPadding + columns * columnWidth() + (columns - 1) * kColumnGap; }
int legendHeight(int columns) {
  int rows = (kLegendCount + columns - 1) / columns;
  return 2 * kPadding + rows * kRowHeight - (kRowHeight - kLegendSwatch);
}

// Where the picture's parts go: the maze at the top-left, the legend below
// it or to its right, or nowhere when that would make the picture too large.
void layOut(CheckPicture& pic) {
  const int mw = pic.mazeWidth, mh = pic.mazeHeight;
  int64_t width, height;
  int columns;
  PixelRect legend;
  if (mw >= mh) {
    // As many columns as fit in the maze's width, at least one.
    columns = 1;
    while (columns < kLegendCount && legendWidth(columns + 1) <= mw) ++columns;
    // No more columns than its rows need: 11 entries in 3 rows take 4.
    int rows = (kLegendCount + columns - 1) / columns;
    columns = (kLegendCount + rows - 1) / rows;
    legend = {0, mh, legendWidth(columns), legendHeight(columns)};
    width = std::max<int64_t>(mw, legend.width);
    height = int64_t(mh) + legend.height;
  } else {
    columns = 1;
    legend = {mw, 0, legendWidth(columns), legendHeight(columns)};
    width = int64_t(mw) + legend.width;
    height = std::max<int64_t>(mh, legend.height);
  }
  if (width * height > kMaxLegendPicturePixels) {
    pic.width = mw;
    pic.height = mh;
    return;
  }
  pic.width = static_cast<int>(width);
  pic.height = static_cast<int>(height);
  pic.legend = legend;
  pic.legendColumns = columns;
}

// One cell's mark drawn as a swatch, the way the maze's cells are drawn at
// kLegendSwatch pixels a cell.
void drawSwatch(Canvas& canvas, PixelRect r, LegendMark mark) {
  const PicturePalette& pal = canvas.pal;
  const int s = r.width, t = frameWidth(s);
  canvas.fill(r.x - 1, r.y - 1, r.x + s + 1, r.y + s + 1, pal.kText);  // its outline
  PictureColour base = pal.kGrass;
  switch (mark) {
    case LegendMark::Wall: base = pal.kWall; break;
    case LegendMark::StartFloor:
    case LegendMark::Start: base = pal.kStartFloor; break;
    case LegendMark::BlueFloor: base = pal.kBlueFloor; break;
    case LegendMark::GoalFloor: base = pal.kGoalFloor; break;
    case LegendMark::Meaningless: base = {150, 150, 150}; break;  // some colour of the maze's own
    default: break;
  }
  canvas.fill(r.x, r.y, r.x + s, r.y + s, base);
  if (mark == LegendMark::BlueFloor) canvas.waves(r.x, r.y, s, pal.kChalk);
  if (mark == LegendMark::GoalFloor) canvas.diamond(r.x, r.y, s, pal.kInk);
  switch (mark) {
    case LegendMark::Start: canvas.ring(r.x, r.y, s, t, t, pal.kStart); break;
    case LegendMark::Exit: canvas.ring(r.x, r.y, s, 0, t, pal.kExit); break;
    case LegendMark::Path: {
      int band = bandWidth(s), lo = (s - band) / 2;
      canvas.fill(r.x, r.y + lo, r.x + s, r.y + lo + band, pal.kPath);
      break;
    }
    case LegendMark::Unreachable:
      canvas.fill(r.x + t, r.y + t, r.x + s - t, r.y + s - t, pal.kUnreachable);
      break;
    case LegendMark::Meaningless: canvas.ring(r.x, r.y, s, 0, t, pal.kMeaningless); break;
    case LegendMark::Translucent: canvas.corner(r.x, r.y, s, pal.kTranslucent); break;
    default: break;
  }
}

void drawLegend(Canvas& canvas) {
  const PicturePalette& pal = canvas.pal;
  const CheckPicture& pic = canvas.pic;
  for (size_t k = 0; k < std::size(kLegend); ++k) {
    PixelRect swatch = legendSwatch(pic, k);
    drawSwatch(canvas, swatch, kLegend[k].mark);
    canvas.text(swatch.x + kLegendSwatch + kTextGap, swatch.y + (kLegendSwatch - kTextHeight) / 2,
                kLegend[k].text, kLegendTextScale, pal.kText);
  }
}

void drawMaze(Canvas& canvas, const std::vector<MazeCell>& cells, const MazeReport& report) {
  const PicturePalette& pal = canvas.pal;
  const int w = report.width, h = report.height, s = canvas.pic.scale;
  const bool hasStart = report.start.kind != MazeStart::Kind::None;
  auto isStart = [&](int x, int y) { return hasStart && x == report.start.x && y == report.start.y; };

  if (s < 4) {  // too small for shapes: one colour per cell
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        CellKind kind = classifyCell(cells[i]);
        uint8_t marks = report.cellMarks[i];
        PictureColour c = cellColour(canvas.pal, cells[i], kind);
        if (isStart(x, y)) c = pal.kStart;
        else if (isExitCell(kind, x, y, w, h) || kind == CellKind::Goal) c = pal.kExit;
        else if (marks & kCellOnPath) c = pal.kPath;
        else if (kind == CellKind::Empty) c = pal.kMeaningless;
        else if (isFloorKind(kind) && !(marks & kCellReached)) c = pal.kUnreachable;
        else if (cells[i].alpha < 255) c = pal.kTranslucent;
        canvas.fill(x * s, y * s, x * s + s, y * s + s, c);
      }
    return;
  }

  const int t = frameWidth(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      CellKind kind = classifyCell(cells[i]);
      canvas.fill(x * s, y * s, x * s + s, y * s + s, cellColour(canvas.pal, cells[i], kind));
      if (kind == CellKind::Blue) canvas.waves(x * s, y * s, s, pal.kChalk);
      if (kind == CellKind::Empty) canvas.ring(x * s, y * s, s, 0, t, pal.kMeaningless);
      else if (isFloorKind(kind) && !(report.cellMarks[i] & kCellReached))
        canvas.fill(x * s + t, y * s + t, x * s + s - t, y * s + s - t, pal.kUnreachable);
    }

  // The paths: a band through the centres, each step joining two cells.
  const int band = bandWidth(s);
  const int lo = (s - band) / 2;
  for (const std::vector<CellPos>* path : {&report.pathToExit, &report.pathToGoal})
    for (size_t k = 0; k < path->size(); ++k) {
      CellPos a = (*path)[k], b = k + 1 < path->size() ? (*path)[k + 1] : (*path)[k];
      int x0 = std::min(a.x, b.x) * s + lo, y0 = std::min(a.y, b.y) * s + lo;
      int x1 = std::max(a.x, b.x) * s + lo + band, y1 = std::max(a.y, b.y) * s + lo + band;
      canvas.fill(x0, y0, x1, y1, pal.kPath);
    }

  // Exits and goal cells get a frame on their edge, the start a ring just
  // inside it, so a start on the border shows both; a translucent pixel's
  // corner comes last, over whatever else its cell shows.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      CellKind kind = classifyCell(cells[static_cast<size_t>(y) * w + x]);
      if (kind == CellKind::Goal || isExitCell(kind, x, y, w, h))
        canvas.ring(x * s, y * s, s, 0, t, pal.kExit);
      if (kind == CellKind::Goal) canvas.diamond(x * s, y * s, s, pal.kInk);
    }
  if (hasStart) canvas.ring(report.start.x * s, report.start.y * s, s, t, t, pal.kStart);
  if (report.translucentCount > 0)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (cells[static_cast<size_t>(y) * w + x].alpha < 255)
          canvas.corner(x * s, y * s, s, pal.kTranslucent);
}

}  // namespace

std::span<const LegendEntry> checkLegendEntries() { return kLegend; }

const PicturePalette& picturePalette(Palette palette) {
  return palette == Palette::ColourBlindSafe ? kSafePicture : kStandardPicture;
}

int checkPictureScale(int mazeWidth, int mazeHeight) {
  // The 1 keeps the division below from dividing by zero.
  int side = std::max({mazeWidth, mazeHeight, 1});
  // A side of 100 gives 10, a picture 1000 pixels long; 20 gives 51, cut to 32; 2048 gives 0,
  // raised to 1.
  return std::clamp(1024 / side, 1, 32);
}

PixelRect legendSwatch(const CheckPicture& pic, size_t index) {
  if (!pic.hasLegend() || pic.legendColumns <= 0 || index >= std::size(kLegend)) return {};
  const int rows = (kLegendCount + pic.legendColumns - 1) / pic.legendColumns;
  const int column = static_cast<int>(index) / rows, row = static_cast<int>(index) % rows;
  return {pic.legend.x + kPadding + column * (columnWidth() + kColumnGap),
          pic.legend.y + kPadding + row * kRowHeight, kLegendSwatch, kLegendSwatch};
}

CheckPicture drawCheckPicture(const std::vector<MazeCell>& cells, const MazeReport& report,
                              Palette palette) {
  const PicturePalette& pal = palette == Palette::ColourBlindSafe ? kSafePicture : kStandardPicture;
  CheckPicture pic;
  const int w = report.width, h = report.height;
  if (w <= 0 || h <= 0 || cells.size() != static_cast<size_t>(w) * h ||
      report.cellMarks.size() != cells.size())
    return pic;
  pic.scale = checkPictureScale(w, h);
  pic.mazeWidth = w * pic.scale;
  pic.mazeHeight = h * pic.scale;
  layOut(pic);
  pic.rgb.resize(static_cast<size_t>(pic.width) * pic.height * 3);
  Canvas canvas{pic, pal};
  if (pic.hasLegend()) {
    canvas.fill(0, 0, pic.width, pic.height, pal.kBackground);
    drawLegend(canvas);
  }
  drawMaze(canvas, cells, report);
  return pic;
}
