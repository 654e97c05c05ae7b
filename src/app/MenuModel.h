#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A menu as plain data: its lines, which one is chosen, which part of a
// long list is in view, and what a key, a hover, a click or the wheel does
// to it. No OpenGL, no Allegro beyond its key codes: the title screen's
// pages, the pause menu and the result screen all keep one, and the tests
// drive it with key codes and pointer positions.
//
// Keys: Up and Down move (wrapping round from the last line to the first),
// Home and End go to the ends, Page Up and Page Down a screenful; Enter
// (or the keypad's) chooses; Left and Right change a line's value; Escape,
// acted on when it is let go as everywhere in the game, goes back.
struct MenuItem {
  std::string label;  // what the line says, on the left
  std::string value;  // a setting's value or a maze's state, on the right; "" for none
  int id = 0;         // what the page makes of the line
  bool selectable = true;  // false: a heading or a line of text between the items
  // Left and Right change the value (a setting), or Enter alone acts.
  bool adjustable = false;
};

enum class MenuAction : uint8_t {
  None,    // the key means nothing here
  Moved,   // the choice moved (or the list scrolled)
  Chosen,  // Enter, or a click on a line
  Back,    // Escape
  Less,    // Left on an adjustable line
  More,    // Right on an adjustable line
};

class MenuModel {
 public:
  std::vector<MenuItem> items;
  int selected = 0;  // an index into items, always a selectable line when there is one
  int first = 0;     // the first line in view
  int rows = 12;     // how many lines are in view (set by the layout)

  // New lines; the choice stays on the line of the same id when there is
  // one, else on the first selectable line.
  void setItems(std::vector<MenuItem> lines);
  void setItems(std::vector<MenuItem> lines, int selectId);
  // The line chosen, or null when none can be.
  const MenuItem* current() const;
  int currentId() const { return current() ? current()->id : -1; }
  bool selectId(int id);
  // Moves the choice to line `index` (the nearest selectable one at or after
  // it, else before it) and brings it into view.
  void select(int index);
  void setRows(int count);

  // A key pressed (or repeated). Escape is not taken here: release() does.
  MenuAction press(int keycode);
  MenuAction release(int keycode);
  // The pointer over line `row` of those in view (-1: over none): it
  // chooses it, so Enter and a click agree with what is lit.
  MenuAction hover(int row);
  // A click on line `row` of those in view: Chosen when it is a selectable line.
  MenuAction click(int row);
  // The wheel: positive scrolls up (earlier lines).
  MenuAction scroll(int steps);

  bool moreAbove() const { return first > 0; }
  bool moreBelow() const { return first + rows < static_cast<int>(items.size()); }

 private:
  void keepInView();
  bool canSelect(int index) const;
  void step(int direction, bool wrap);
};
