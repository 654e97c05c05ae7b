#pragma once
#include <cstdint>

#include <glm/glm.hpp>

// All the simulation's state in one small value: the player, the camera
// and its mode, the run's clock and result. A replay keeps one every
// second, so that seeking to any moment plays at most 59 ticks; it also
// sets the simulation's state back after the frame was drawn from a camera
// of the viewer's own.
struct SimulationState {
  glm::vec3 position{0.0f}, boxCenter{0.0f}, direction{0.0f};
  float modelYaw = 0.0f;  // the player's model, turned a tick at a time in a replay
  glm::vec3 cameraPosition{0.0f}, cameraDirection{0.0f}, cameraUp{0.0f}, cameraRight{0.0f};
  float cameraYaw = 0.0f, cameraPitch = 0.0f, followDistance = 0.0f, zoom = 0.0f;
  bool firstPerson = false, freeCamera = false, freeCameraPlayerControl = false;
  // The run: its clock and how it was won, the result's line.
  bool started = false, escaped = false, reachedGoal = false;
  uint32_t ticks = 0;
  uint32_t noticeTicksLeft = 0;
  bool newBest = false;
  char result[48] = "";
};
