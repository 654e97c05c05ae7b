/*
 * Turns keys, pointer rows and wheel steps into a new choice and scroll position, and tells the
 * caller through a MenuAction what happened. Enter, Left, Right and Escape change nothing here:
 * the caller acts on the answer. A key that moves the choice ends in keepInView(), which shifts
 * `first` to suit the choice; scroll() works the other way and moves the choice to suit the view.
 * Pointer rows count from `first`, not from the start of the items.
 */
#include "app/MenuModel.h"

#include <allegro5/keycodes.h>

#include <algorithm>

// The id is read here, while the old items are still in place to look it up in.
void MenuModel::setItems(std::vector<MenuItem> lines) { setItems(std::move(lines), currentId()); }

void MenuModel::setItems(std::vector<MenuItem> lines, int selectId) {
  const int keepFirst = first;
  items = std::move(lines);
  // The scroll position is kept as far as the new length allows, so a rebuilt list does not jump:
  // 30 lines with 12 in view let `first` reach 18.
  first = std::clamp(keepFirst, 0, std::max(0, static_cast<int>(items.size()) - rows));
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].selectable && items[i].id == selectId) {
      selected = static_cast<int>(i);
      keepInView();
      return;
    }
  select(0);
}

const MenuItem* MenuModel::current() const {
  return canSelect(selected) ? &items[static_cast<size_t>(selected)] : nullptr;
}

bool MenuModel::selectId(int id) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].selectable && items[i].id == id) {
      select(static_cast<int>(i));
      return true;
    }
  return false;
}

bool MenuModel::canSelect(int index) const {
  return index >= 0 && index < static_cast<int>(items.size()) &&
         items[static_cast<size_t>(index)].selectable;
}

void MenuModel::select(int index) {
  const int n = static_cast<int>(items.size());
  // End on an empty list passes -1; the clamp makes it 0, both searches find nothing, and
  // `selected` is 0 with current() null.
  index = std::clamp(index, 0, std::max(0, n - 1));
  int found = -1;
  for (int i = index; i < n && found < 0; ++i)
    if (canSelect(i)) found = i;
  for (int i = index; i >= 0 && found < 0; --i)
    if (canSelect(i)) found = i;
  selected = found < 0 ? 0 : found;
  keepInView();
}

void MenuModel::setRows(int count) {
  rows = std::max(1, count);
  keepInView();
}

void MenuModel::keepInView() {
  const int n = static_cast<int>(items.size());
  if (selected < first) first = selected;
  if (selected >= first + rows) first = selected - rows + 1;
  // A heading just above the first line chosen comes into view with it.
  if (first > 0 && first == selected && !canSelect(first - 1)) --first;
  first = std::clamp(first, 0, std::max(0, n - rows));
}

void MenuModel::step(int direction, bool wrap) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return;
  int i = selected;
  // At most n tries, so a list of headings alone ends the loop with the choice unmoved. Wrapping
  // in a list of 5 takes -1 to 4, and 5 to 0.
  for (int tries = 0; tries < n; ++tries) {
    i += direction;
    if (i < 0 || i >= n) {
      if (!wrap) return;
      i = (i + n) % n;
    }
    if (canSelect(i)) {
      selected = i;
      keepInView();
      return;
    }
  }
}

MenuAction MenuModel::press(int keycode) {
  const int before = selected, firstBefore = first;
  switch (keycode) {
    case ALLEGRO_KEY_UP:
      step(-1, true);
      break;
    case ALLEGRO_KEY_DOWN:
      step(+1, true);
      break;
    case ALLEGRO_KEY_HOME:
      select(0);
      break;
    case ALLEGRO_KEY_END:
      select(static_cast<int>(items.size()) - 1);
      break;
    case ALLEGRO_KEY_PGUP:
      // Without wrapping, a page key stops at the end of the list. Each step lands on a selectable
      // line, so headings are not counted.
      for (int i = 0; i < rows - 1; ++i) step(-1, false);
      break;
    case ALLEGRO_KEY_PGDN:
      for (int i = 0; i < rows - 1; ++i) step(+1, false);
      break;
    case ALLEGRO_KEY_ENTER:
    case ALLEGRO_KEY_PAD_ENTER:
      return current() ? MenuAction::Chosen : MenuAction::None;
    case ALLEGRO_KEY_LEFT:
      return current() && current()->adjustable ? MenuAction::Less : MenuAction::None;
    case ALLEGRO_KEY_RIGHT:
      return current() && current()->adjustable ? MenuAction::More : MenuAction::None;
    default:
      return MenuAction::None;
  }
  return selected != before || first != firstBefore ? MenuAction::Moved : MenuAction::None;
}

MenuAction MenuModel::release(int keycode) {
  return keycode == ALLEGRO_KEY_ESCAPE ? MenuAction::Back : MenuAction::None;
}

MenuAction MenuModel::hover(int row) {
  const int index = first + row;
  if (row < 0 || row >= rows || !canSelect(index) || index == selected) return MenuAction::None;
  // `first` is left alone: scrolling here would slide another line under the pointer.
  selected = index;
  return MenuAction::Moved;
}

MenuAction MenuModel::click(int row) {
  const int index = first + row;
  if (row < 0 || row >= rows || !canSelect(index)) return MenuAction::None;
  selected = index;
  return MenuAction::Chosen;
}

MenuAction MenuModel::scroll(int steps) {
  const int n = static_cast<int>(items.size());
  const int before = first;
  first = std::clamp(first - steps, 0, std::max(0, n - rows));
  if (first == before) return MenuAction::None;
  // The choice stays in view, on the nearest line that is.
  if (selected < first) select(first);
  else if (selected >= first + rows) {
    int i = first + rows - 1;
    while (i > first && !canSelect(i)) --i;
    if (canSelect(i)) selected = i;
  }
  return MenuAction::Moved;
}
