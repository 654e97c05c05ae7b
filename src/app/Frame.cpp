#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "app/Camera.h"
#include "app/FrameRate.h"
#include "app/Game.h"
#include "base/Seams.h"
#include "gfx/GLErrors.h"

void Game::drawFrame() {
  ++frameCount;
  ++framesDrawn;
  redraw = false;
  // Measured before drawing, so this very frame shows the new figure.
  measureFrameRate(frameCount, measuredFps, lastFpsTime, gameClock());

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawWorld();
  drawOverlay();
  openglErrors += reportOpenGlErrors("in frame", framesDrawn);

  al_wait_for_vsync();
  al_flip_display();
  // Allegro clears through glClearColor, so every later frame's glClear
  // starts from this dark blue too.
  al_clear_to_color(al_map_rgb(0, 0, 100));
}

void Game::setUpCamera() {
  float fov = fieldOfView - zoom;
  projection = perspectiveMatrix(fov);
  view = glm::lookAt(cameraPosition, cameraPosition + cameraDirection, cameraUp);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void Game::drawWorld() {
  setUpCamera();
  if (sceneStack.size() > 1 && sceneStack[1] != nullptr) sceneStack[1]->draw(projection, view);
  drawSkybox();
  // In first person the eye is inside the player's own model: it is not
  // drawn, as in every first-person game.
  if (!firstPerson) {
    Entity& entity = player;  // drawn through the entity's virtual draw
    entity.draw(projection, view);
  }
  particles.setMatrices(projection, view);
  particles.draw();  // blended over what is already there
}

void Game::drawSkybox() {
  // Centred on the player, not on the eye: the free camera can fly out of it.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), player.position);
  skyboxModel.mvp = (projection * view) * m;
  skyboxModel.draw();
}

void Game::setUpOverlay() {
  glClear(GL_DEPTH_BUFFER_BIT);  // the colour buffer keeps the world
  projection = overlayProjection();
  view = glm::lookAt(glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f),
                     glm::vec3(0.0f, 1.0f, 0.0f));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

void Game::drawOverlay() {
  setUpOverlay();
  gui.setMatrices(projection, view);
  char text[32];
  std::snprintf(text, sizeof text, "FPS: %d", measuredFps);
  glm::mat4 mvp = gui.projection * gui.view;
  gui.text.print(text, &mvp[0][0]);
  drawGoalOverlay(mvp);
}

void Game::drawGoalOverlay(const glm::mat4& mvp) {
  if (run.hasExit) {
    char line[64];
    if (run.escaped) {
      gui.text.printAt(runMessage, 3.0f, 27.0f, &mvp[0][0]);
      gui.text.printAt("R: run again", 3.0f, 51.0f, &mvp[0][0]);
    } else {
      char time[24], best[24];
      formatRunTime(run.ticks, time, sizeof time);
      if (bestTicks) {
        formatRunTime(*bestTicks, best, sizeof best);
        std::snprintf(line, sizeof line, "Time %s   Best %s", time, best);
      } else {
        std::snprintf(line, sizeof line, "Time %s", time);
      }
      gui.text.printAt(line, 3.0f, 27.0f, &mvp[0][0]);
    }
  }
  if (showMinimap && sceneStack.size() > 1 && sceneStack[1] != nullptr) {
    const Scene& scene = *sceneStack[1];
    minimap.paint(scene.cellKinds, scene.mazeWidth, scene.mazeHeight, player.position,
                  player.direction, cellSize);
    minimap.draw(&mvp[0][0]);
  }
}
