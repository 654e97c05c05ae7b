#pragma once

// The window as the player has it: where the keyboard focus is, whether the
// pointer's place is known, and whether it fills the screen.
struct WindowState {
  // The window has the keyboard focus. While another window has it, no key
  // is held, the pointer is free and visible, motion turns nothing, and the
  // game is paused.
  bool focused = true;
  // The pointer's place is known: Allegro measures a motion from where the
  // pointer last was, and the first motion after start-up, after the focus
  // comes back or after a pause is measured from wherever it happened to
  // be, not from the window's centre where the game keeps it. That one
  // turns nothing.
  bool pointerSynced = false;
  // F11: the window fills the screen; the size it had before comes back.
  // Kept in the settings at the end when they differ from what was read.
  bool fullscreen = false;
  int windowedWidth = 0, windowedHeight = 0;
};
