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
}  // namespace

MenuGeometry menuGeometry(float width, float height, float top, const MenuModel& menu,
                          const std::vector<std::string>& heading,
                          const std::vector<std::string>& foot, const std::string& said) {
  MenuGeometry g;
  float widest = 0.0f;
  for (const std::string& h : heading) widest = std::max(widest, textWidth(h.c_str()));
  for (const std::string& f : foot) widest = std::max(widest, textWidth(f.c_str()));
  widest = std::max(widest, textWidth(said.c_str()));
  const size_t footLines = foot.size() + (said.empty() ? 0 : 1);
  for (const MenuItem& item : menu.items) {
    float w = kArrowRoom + textWidth(item.label.c_str());
    if (!item.value.empty()) w += kValueGap + textWidth(item.value.c_str());
    widest = std::max(widest, w);
  }
  const float most = std::max(120.0f, width - 2.0f * kMenuMargin);
  const float boxWidth = std::min(most, widest + 2.0f * kMenuPadding);
  top = std::clamp(top, 0.0f, std::max(0.0f, height - 120.0f));

  const float headingHeight =
      heading.empty() ? 0.0f : static_cast<float>(heading.size()) * kMenuRowHeight + kHeadingGap;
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
  for (size_t i = 0; i < heading.size(); ++i) {
    const char* line = fitText(heading[i].c_str(), inner, room);
    float x = whole(centre - textWidth(line) * 0.5f);
    text.printAt(line, x, g.headingTop + static_cast<float>(i) * kMenuRowHeight + 3.0f, mvp);
  }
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
  const size_t footLines = foot.size() + (said.empty() ? 0 : 1);
  for (size_t i = 0; i < footLines; ++i) {
    const char* line = fitText(i < foot.size() ? foot[i].c_str() : said.c_str(), inner, room);
    float x = whole(centre - textWidth(line) * 0.5f);
    text.printAt(line, x, g.footTop + static_cast<float>(i) * kMenuRowHeight + 3.0f, mvp);
  }
}
