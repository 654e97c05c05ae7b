#pragma once
#include "app/PointerTracker.h"

// The window as the player has it: where the keyboard focus is, whether the
// pointer's place is known, and whether it fills the screen.
struct WindowState {
  // The window has the keyboard focus. While another window has it, no key
  // is held, the pointer is free and visible, motion turns nothing, and the
  // game is paused.
  bool focused = true;
  // Where the pointer is, so each of its motions counts once however fast
  // they come. Forgotten at start-up, when the focus comes back, after a
  // pause and on a new size: the first report after that only says where
  // the pointer is, and turns nothing.
  PointerTracker pointer;
  // F11: the window fills the screen; the size it had before comes back.
  // Kept in the settings at the end when they differ from what was read.
  bool fullscreen = false;
  // When the last toggle of it was done (al_get_time): F11 pressed before
  // then is dropped.
  double toggleDoneAt = -1.0;
  int windowedWidth = 0, windowedHeight = 0;
};
