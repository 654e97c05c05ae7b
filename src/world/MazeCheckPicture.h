#pragma once
#include <cstdint>
#include <vector>

#include "world/MazeCheck.h"

// The level checker's picture: the maze scaled up so a cell can be seen,
// with what the report found drawn on it. Pixels only; writing the file is
// the check command's business.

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
}  // namespace picture

struct CheckPicture {
  int width = 0, height = 0;  // in pixels
  int scale = 0;              // pixels per cell along each side
  std::vector<uint8_t> rgb;   // 3 bytes a pixel, row by row from the top

  PictureColour at(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

// Pixels per cell: as many as keep the picture's longer side near 1024
// pixels, from 1 (a 2048-cell side) to 32 (a small hand-made maze).
int checkPictureScale(int mazeWidth, int mazeHeight);

// Draws the maze of `cells` with the report's findings. From a scale of 4
// up, each mark keeps the cell's own colour visible: exits and stray colours
// get a frame, the start a ring inside the frame, unreachable floor an inner
// square, the path a band through the cells' centres. Below that a cell is
// one flat colour: start, exit, path, stray colour, unreachable, in that
// order of precedence.
CheckPicture drawCheckPicture(const std::vector<MazeCell>& cells, const MazeReport& report);
