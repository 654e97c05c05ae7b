#pragma once
#include <string>
#include <vector>

#include "app/MenuModel.h"

class MenuPanel;
class TextRenderer;

// Where a menu's box, its heading, its lines and its foot stand in the
// overlay (overlay units: app/Frame.cpp's layout, the text size included),
// for any window: as wide as its widest line needs (within the window), as
// many lines in view as fit, centred in the room below `top`. A pure
// function of the sizes, so the pointer's line is found the same way the
// lines are drawn.
struct MenuGeometry {
  float left = 0, top = 0, right = 0, bottom = 0;  // the box
  float headingTop = 0;  // the first heading line's top
  float rowsTop = 0;     // the first line in view's top
  float footTop = 0;     // the first foot line's top
  int rows = 1;          // lines in view
  float labelLeft = 0, valueRight = 0;
  bool contains(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
};

constexpr float kMenuRowHeight = 26.0f;  // a text line is 20 high
constexpr float kMenuPadding = 16.0f;
constexpr float kMenuMargin = 8.0f;  // between the box and the window's edges

// `heading` lines above the list, `foot` lines below it, then `said` (a
// page's answer to the last key, when not empty).
MenuGeometry menuGeometry(float overlayWidth, float overlayHeight, float top,
                          const MenuModel& menu, const std::vector<std::string>& heading,
                          const std::vector<std::string>& foot, const std::string& said = {});
// The line in view under the point (overlay units), or -1: a line's text
// band and a little round it, not the gaps between lines.
int menuRowAt(const MenuGeometry& g, float x, float y);

// Room for a line cut to fit the window: far more characters than the
// widest window shows. The frame cuts its lines here, not in new strings.
struct FittedText {
  char text[512];
};
// `text` itself when it fits `width` overlay units, else `room` holding it
// cut, with "..." at its end.
const char* fitText(const char* text, float width, FittedText& room);

// Draws the menu: the box, its heading, the line chosen on a bar with an
// arrow before it (so the choice shows without colour too), each line's
// label and value, marks where the list goes on above or below, the foot.
void drawMenu(TextRenderer& text, MenuPanel& panel, const MenuModel& menu,
              const std::vector<std::string>& heading, const std::vector<std::string>& foot,
              const std::string& said, const MenuGeometry& g, const float* mvp);
