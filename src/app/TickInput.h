#pragma once
#include <cstdint>

// What goes into a tick of the simulation and what comes out of it.
//
// What the player does in one tick: the one input the simulation reads.
//
// The event handlers keep the input state as it comes (the held keys and
// button, the pointer's motion piling up, the camera mode stepped by Z and
// handed over by Alt, R pressed); once a tick it is read into one of these
// (Game::readInput) and the tick reads nothing else of the player. Record
// them and the run plays again bit for bit: the same level, the same
// settings that change play, the same inputs, the same states.
//
// The pointer's motion is kept in pixels, as the pointer moved: the turn it
// makes is the tick's arithmetic (times the sensitivity), and the window's
// size never enters it.
struct TickInput {
  // Held through the tick.
  bool forward = false, back = false, left = false, right = false;
  bool run = false;               // the running pace
  bool up = false, down = false;  // the free camera's rise and fall (Space, Ctrl)
  bool button = false;            // the left (or middle) button: particles, facing the view
  // The camera mode for the tick: third-person (both false), first-person,
  // or the free camera, whose keys fly it or walk the player.
  bool firstPerson = false, freeCamera = false, freeCameraPlayerControl = false;
  bool restart = false;  // R since the last tick: back to the start first
  // The pointer's motion since the last tick, in pixels, right and down.
  int32_t lookX = 0, lookY = 0;
  // The wheel's total: degrees off the field of view.
  float zoom = 0.0f;

  bool operator==(const TickInput& other) const;
  bool operator!=(const TickInput& other) const { return !(*this == other); }
};

// The presses that act at the next tick, kept until it reads them.
struct TickPresses {
  bool restart = false;
};

// What a tick did with the player, for what is heard of it.
struct PlayerMotion {
  bool moved = false;    // the position changed
  float distance = 0.0f;  // by how much
  bool blocked = false;  // a wall stopped some of the motion wanted
  bool won = false;      // the run was won on this tick
};
