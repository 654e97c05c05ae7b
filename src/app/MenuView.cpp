#include "app/MenuView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "overlay/Gui.h"
#include "overlay/MenuPanel.h"
#include "overlay/TextLayout.h"

namespace {
constexpr float kArrowRoom = 22.0f;  // before each label: the chosen line's arrow
constexpr float kValueGap = 28.0f;   // between a label and its value
constexpr float kHeadingGap = 10.0f; // under the heading, over the foot
float whole(float v) { return std::floor(v); }

// The width of one byte as the text is laid out.
float byteWidth(char c) {
  const char one[2] = {c, '\0'};
  return textWidth(one);
}

// The next line of `text` wrapped to `width`: its length in bytes, up to the
// last space that lets it fit (a word longer than the line is cut where it
// stops fitting, a byte at least); `next` is where the line after begins,
// the spaces between skipped.
size_t wrapLine(const char* text, float width, const char*& next) {
  float w = 0.0f;
  size_t n = 0, lastSpace = 0;
  while (text[n] != '\0') {
    w += byteWidth(text[n]);
    if (w > width && n > 0) break;
    if (text[n] == ' ') lastSpace = n;
    ++n;
  }
  if (text[n] != '\0' && lastSpace > 0) n = lastSpace;
  next = text + n;
  while (*next == ' ') ++next;
  return n;
}

// How many lines `text` takes wrapped to `width` (one for an empty line).
int wrappedLines(const char* text, float width) {
  int lines = 0;
  do {
    const char* next = text;
    wrapLine(text, width, next);
    text = next;
    ++lines;
  } while (*text != '\0');
  return lines;
}

int wrappedLines(const std::vector<std::string>& lines, float width) {
  int n = 0;
  for (const std::string& line : lines) n += wrappedLines(line.c_str(), width);
  return n;
}

// Draws `line` wrapped to the box's inner width, each piece centred;
// returns the lines drawn.
int drawWrapped(TextRenderer& text, const char* line, float inner, float centre, float top,
                FittedText& room, const float* mvp) {
  int lines = 0;
  do {
    const char* next = line;
    const size_t n = std::min(wrapLine(line, inner, next), sizeof room.text - 1);
    std::memcpy(room.text, line, n);
    room.text[n] = '\0';
    const float x = std::floor(centre - textWidth(room.text) * 0.5f);
    text.printAt(room.text, x, top + static_cast<float>(lines) * kMenuRowHeight + 3.0f, mvp);
    line = next;
    ++lines;
  } while (*line != '\0');
  return lines;
}
}  // namespace

MenuGeometry menuGeometry(float width, float height, float top, const MenuModel& menu,
                          const std::vector<std::string>& heading,
                          const std::vector<std::string>& foot, const std::string& said) {
  MenuGeometry g;
  float widest = 0.0f;
  for (const std::string& h : heading) widest = std::max(widest, textWidth(h.c_str()));
  for (const std::string& f : foot) widest = std::max(widest, textWidth(f.c_str()));
  widest = std::max(widest, textWidth(said.c_str()));
  for (const MenuItem& item : menu.items) {
    float w = kArrowRoom + textWidth(item.label.c_str());
    if (!item.value.empty()) w += kValueGap + textWidth(item.value.c_str());
    widest = std::max(widest, w);
  }
  const float most = std::max(120.0f, width - 2.0f * kMenuMargin);
  const float boxWidth = std::min(most, widest + 2.0f * kMenuPadding);
  top = std::clamp(top, 0.0f, std::max(0.0f, height - 120.0f));

  // The heading and the foot wrap to the box; the list's lines are cut.
  const float inner = whole(boxWidth) - 2.0f * kMenuPadding;
  const int headingLines = wrappedLines(heading, inner);
  const int footLines = wrappedLines(foot, inner) + (said.empty() ? 0 : wrappedLines(said.c_str(), inner));
  const float headingHeight =
      heading.empty() ? 0.0f : static_cast<float>(headingLines) * kMenuRowHeight + kHeadingGap;
  const float footHeight =
      footLines == 0 ? 0.0f : static_cast<float>(footLines) * kMenuRowHeight + kHeadingGap;
  const float room = height - top - 2.0f * kMenuMargin - 2.0f * kMenuPadding - headingHeight - footHeight;
  const int fit = std::max(1, static_cast<int>(room / kMenuRowHeight));
  g.rows = std::clamp(static_cast<int>(menu.items.size()), 1, fit);
  const float boxHeight = headingHeight + footHeight + static_cast<float>(g.rows) * kMenuRowHeight +
                          2.0f * kMenuPadding;
  g.left = whole((width - boxWidth) * 0.5f);
  g.right = g.left + whole(boxWidth);
  // Centred in the room below `top`, never above it.
  g.top = whole(std::max(top + kMenuMargin, top + (height - top - boxHeight) * 0.5f));
  g.bottom = g.top + boxHeight;
  g.headingTop = g.top + kMenuPadding;
  g.rowsTop = g.headingTop + headingHeight;
  g.footTop = g.rowsTop + static_cast<float>(g.rows) * kMenuRowHeight + (footLines == 0 ? 0.0f : kHeadingGap);
  g.labelLeft = g.left + kMenuPadding + kArrowRoom;
  g.valueRight = g.right - kMenuPadding;
  return g;
}

int menuRowAt(const MenuGeometry& g, float x, float y) {
  if (x < g.left || x >= g.right) return -1;
  const float into = y - g.rowsTop;
  if (into < 0.0f) return -1;
  const int row = static_cast<int>(into / kMenuRowHeight);
  if (row >= g.rows) return -1;
  // The text band (3 to 23 within the line) and a unit round it.
  const float within = into - static_cast<float>(row) * kMenuRowHeight;
  if (within < 2.0f || within > 24.0f) return -1;
  return row;
}

const char* fitText(const char* text, float width, FittedText& room) {
  if (textWidth(text) <= width) return text;
  constexpr size_t kDots = 3;
  size_t n = std::min(std::strlen(text), sizeof room.text - kDots - 1);
  std::memcpy(room.text, text, n);
  for (;;) {
    std::memcpy(room.text + n, "...", kDots + 1);
    if (n == 0 || textWidth(room.text) <= width) return room.text;
    --n;
  }
}

void drawMenu(TextRenderer& text, MenuPanel& panel, const MenuModel& menu,
              const std::vector<std::string>& heading, const std::vector<std::string>& foot,
              const std::string& said, const MenuGeometry& g, const float* mvp) {
  FittedText room;
  panel.rect(MenuPanel::Fill::Box, g.left, g.top, g.right, g.bottom, mvp);
  panel.frame(MenuPanel::Fill::Rule, g.left, g.top, g.right, g.bottom, 1.0f, mvp);
  const float inner = g.right - g.left - 2.0f * kMenuPadding;
  const float centre = (g.left + g.right) * 0.5f;
  int lines = 0;
  for (const std::string& line : heading)
    lines += drawWrapped(text, line.c_str(), inner, centre,
                         g.headingTop + static_cast<float>(lines) * kMenuRowHeight, room, mvp);
  if (!heading.empty())
    panel.rect(MenuPanel::Fill::Rule, g.left + kMenuPadding, g.rowsTop - kHeadingGap * 0.5f - 1.0f,
               g.right - kMenuPadding, g.rowsTop - kHeadingGap * 0.5f, mvp);
  for (int r = 0; r < g.rows; ++r) {
    const int index = menu.first + r;
    if (index < 0 || index >= static_cast<int>(menu.items.size())) break;
    const MenuItem& item = menu.items[static_cast<size_t>(index)];
    const float y = g.rowsTop + static_cast<float>(r) * kMenuRowHeight;
    const bool chosen = item.selectable && index == menu.selected;
    if (chosen) {
      panel.rect(MenuPanel::Fill::Bar, g.left + kMenuPadding * 0.5f, y + 1.0f,
                 g.right - kMenuPadding * 0.5f, y + 25.0f, mvp);
      text.printAt(">", g.left + kMenuPadding, y + 3.0f, mvp);
    }
    float valueWidth = item.value.empty() ? 0.0f : textWidth(item.value.c_str());
    float labelRoom = g.valueRight - g.labelLeft - (valueWidth > 0.0f ? valueWidth + kValueGap : 0.0f);
    if (labelRoom < 60.0f) {  // a long value gives way to the label
      valueWidth = std::max(0.0f, g.valueRight - g.labelLeft - 60.0f - kValueGap);
      labelRoom = 60.0f;
    }
    const float labelLeft = item.selectable ? g.labelLeft : g.labelLeft - kArrowRoom * 0.5f;
    text.printAt(fitText(item.label.c_str(), labelRoom, room), labelLeft, y + 3.0f, mvp);
    if (!item.value.empty()) {
      const char* value = fitText(item.value.c_str(), valueWidth + 1.0f, room);
      char marked[sizeof room.text + 8];
      if (item.adjustable && chosen) {
        std::snprintf(marked, sizeof marked, "< %s >", value);
        value = marked;
      }
      float x = whole(g.valueRight - textWidth(value));
      text.printAt(value, x, y + 3.0f, mvp);
    }
  }
  // The list goes on: a mark at the right of its first or last line in view.
  if (menu.moreAbove()) text.printAt("^", g.right - 12.0f, g.rowsTop - 8.0f, mvp);
  if (menu.moreBelow())
    text.printAt("v", g.right - 12.0f, g.rowsTop + static_cast<float>(g.rows) * kMenuRowHeight - 14.0f, mvp);
  lines = 0;
  for (const std::string& line : foot)
    lines += drawWrapped(text, line.c_str(), inner, centre, g.footTop + static_cast<float>(lines) * kMenuRowHeight,
                         room, mvp);
  if (!said.empty())
    drawWrapped(text, said.c_str(), inner, centre, g.footTop + static_cast<float>(lines) * kMenuRowHeight, room,
                mvp);
}
