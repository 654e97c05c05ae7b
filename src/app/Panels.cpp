/*
 * Builds the texts of the controls and of the key hints from the bindings, once per call, so they
 * must be described again whenever the bindings change.
 */
#include "app/Panels.h"

void Panels::describeControls(const KeyBindings& keys) {
  int n = 0;
  for (int a = 0; a < kKeyActions; ++a) {
    KeyAction action = static_cast<KeyAction>(a);
    controls[static_cast<size_t>(n++)] = keys.keysText(action) + ": " + actionText(action);
  }
  // One line for the mouse, so the panel keeps its height with the
  // editor's key among the bound ones.
  controls[static_cast<size_t>(n++)] = "Mouse: look; wheel: zoom; left button (held): particles";
  controls[static_cast<size_t>(n++)] = "Free camera: SPACE / CTRL up and down, ALT walks";
  controls[static_cast<size_t>(n++)] = "F1: controls   F11: fullscreen";
  controls[static_cast<size_t>(n++)] = "ESCAPE: quit";
  // The 4 is counted by hand: one more fixed line above needs both it and kControlLines raised, or
  // n runs past the array unnoticed.
  static_assert(kKeyActions + 4 == kControlLines, "one line for each of the lines above");
  runAgain = keys.keysText(KeyAction::Restart) + ": run again";
  race = keys.keysText(KeyAction::Restart) + ": race the ghost of the best run";
  nextMaze = keys.keysText(KeyAction::NextMaze) + ": next maze";
  goOn = keys.keysText(KeyAction::Pause) + " or a click: go on";
}

std::string controlsText(const KeyBindings& keys) {
  // A throwaway Panels gives this text the same lines as the window.
  Panels panels;
  panels.describeControls(keys);
  std::string text;
  for (const std::string& line : panels.controls)
    text += "  " + line + "\n";
  return text;
}
