#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "base/Palette.h"
#include "world/MazeCheck.h"

// The level checker's picture: the maze scaled up so a cell can be seen,
// with what the report found drawn on it, and a legend that says what each
// colour and mark means. Pixels only; writing the file is the check
// command's business.

struct PictureColour {
  uint8_t red, green, blue;
  friend bool operator==(PictureColour, PictureColour) = default;
};

// The picture's palette: cells in muted versions of their own colours, so
// the maze reads at a glance, and the marks in colours no cell has.
namespace picture {
constexpr PictureColour kWall{40, 40, 40};
constexpr PictureColour kGrass{235, 235, 235};
constexpr PictureColour kStartFloor{220, 40, 40};
constexpr PictureColour kBlueFloor{60, 90, 230};
constexpr PictureColour kGoalFloor{245, 215, 0};
// Marks.
constexpr PictureColour kStart{255, 220, 0};         // a ring inside the start cell
constexpr PictureColour kExit{0, 200, 0};            // a frame around every exit and goal cell
constexpr PictureColour kPath{0, 190, 255};          // bands from the start to the nearest exit and goal
constexpr PictureColour kUnreachable{255, 140, 0};   // fills an unreachable floor cell but its rim
constexpr PictureColour kMeaningless{255, 0, 255};   // a frame around a cell of a stray colour
constexpr PictureColour kTranslucent{255, 128, 192}; // a corner of a pixel whose alpha is below 255
// The legend.
constexpr PictureColour kBackground{255, 255, 255};  // around the legend and beside the maze
constexpr PictureColour kText{0, 0, 0};              // its words, and the outline of its swatches
}  // namespace picture

// The colours the picture draws with, in one palette: the standard one is
// picture::'s; the colour-blind-safe one takes Okabe and Ito's. Ink and
// chalk draw the goal's diamond and the water's waves. The maze editor's
// map draws with the same.
struct PicturePalette {
  PictureColour kWall, kGrass, kStartFloor, kBlueFloor, kGoalFloor, kStart, kExit, kPath,
      kUnreachable, kMeaningless, kTranslucent, kBackground, kText, kInk, kChalk;
};
const PicturePalette& picturePalette(Palette palette);

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

struct CheckPicture {
  int width = 0, height = 0;         // in pixels, the legend included
  int scale = 0;                     // pixels per cell along each side
  int mazeWidth = 0, mazeHeight = 0; // the maze's part, at the top-left corner
  PixelRect legend;                  // the legend's part; empty when left out
  int legendColumns = 0;
  std::vector<uint8_t> rgb;          // 3 bytes a pixel, row by row from the top

  bool hasLegend() const { return legend.width > 0; }
  PictureColour at(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

// What the legend explains, one entry a line, in the order it lists them.
enum class LegendMark : uint8_t {
  Wall, Grass, StartFloor, BlueFloor, GoalFloor,  // cells
  Start, Exit, Path, Unreachable, Meaningless, Translucent,  // marks
};
struct LegendEntry {
  LegendMark mark;
  const char* text;  // in capitals: the legend's font has no others
};
std::span<const LegendEntry> checkLegendEntries();

// The legend's geometry: each swatch is a cell of this many pixels drawn
// with its mark, the words beside it in the tiny font at kLegendTextScale.
constexpr int kLegendSwatch = 20;
constexpr int kLegendTextScale = 2;
// A picture with its legend may have at most this many pixels (48 MB of
// pixels). Only a long, thin maze comes near it (the legend runs along its
// whole length, 1 x 4,194,304 cells would make 1.7 billion pixels): its
// picture is drawn without the legend.
constexpr int64_t kMaxLegendPicturePixels = 16 * 1024 * 1024;

// Pixels per cell: as many as keep the maze's part of the picture near 1024
// pixels on its longer side, from 1 (a 2048-cell side) to 32 (a small
// hand-made maze).
int checkPictureScale(int mazeWidth, int mazeHeight);

// Where entry `index` of the legend has its swatch in `pic` (empty when the
// picture has no legend).
PixelRect legendSwatch(const CheckPicture& pic, size_t index);

// Draws the maze of `cells` with the report's findings, and the legend:
// below a maze at least as wide as high (in as many columns as its width
// takes), else to its right. From a scale of 4 up, each mark keeps the
// cell's own colour visible: exits and stray colours get a frame, the start
// a ring inside the frame, unreachable floor an inner square, the path a
// band through the cells' centres, a pixel whose alpha is below 255 a
// corner. Below that a cell is one flat colour: start, exit, path, stray
// colour, unreachable, translucent, in that order of precedence. From a
// scale of 8 up, water (blue floor) carries light waves and a goal cell a
// dark diamond, so start, goal, exit and water each show in grey scale too.
// `palette`: the colour-blind-safe palette recolours the cells and marks
// (the [view] palette setting).
CheckPicture drawCheckPicture(const std::vector<MazeCell>& cells, const MazeReport& report,
                              Palette palette = Palette::Standard);
