#include <algorithm>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "app/Camera.h"
#include "app/FrameRate.h"
#include "app/Game.h"
#include "base/Screen.h"
#include "overlay/OverlayLayout.h"
#include "base/Seams.h"
#include "gfx/GLErrors.h"
#include "overlay/TextLayout.h"

void Game::drawFrame() {
  ++frameCount;
  ++counters.frames;
  redraw = false;
  // Measured before drawing, so this very frame shows the new figure.
  if (measureFrameRate(frameCount, measuredFps, lastFpsTime, gameClock())) frameRateDisplay.measured();

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (GameScreen* screen = screens.up()) {
    screen->draw(*this);
  } else {
    drawWorld();
    drawOverlay();
  }
  counters.openglErrors += reportOpenGlErrors("in frame", counters.frames);

  al_wait_for_vsync();
  al_flip_display();
  // Allegro clears through glClearColor, so every later frame's glClear
  // starts from this dark blue too.
  al_clear_to_color(al_map_rgb(0, 0, 100));
}

void Game::setUpCamera() {
  float fov = fieldOfView - zoom;
  // The window's own aspect: the vertical view is kept, nothing stretched.
  projection = perspectiveMatrix(fov, screen::aspect(windowWidth, windowHeight));
  view = glm::lookAt(cameraPosition, cameraPosition + cameraDirection, cameraUp);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void Game::drawWorld() {
  setUpCamera();
  if (sceneStack.size() > 1 && sceneStack[1] != nullptr) sceneStack[1]->draw(projection, view);
  drawSkybox();
  // In first person the eye is inside the player's own model: it is not
  // drawn, as in every first-person game, but it goes on turning.
  if (!firstPerson) {
    // Faded, or not drawn at all, when the eye comes too close to it.
    player.model.opacity = playerOpacity(cameraPosition, player.position);
    Entity& entity = player;  // drawn through the entity's virtual draw
    entity.draw(projection, view);
  } else {
    player.turn();
  }
  if (ghost.ready() && ghost.shown) drawGhost();
  // The lights over the ways out, added onto everything solid.
  if (sceneStack.size() > 1 && sceneStack[1] != nullptr)
    sceneStack[1]->markers.draw(projection * view);
  particles.setMatrices(projection, view);
  // Blended over what is already there, at half the window's resolution
  // against the world's depth (overlay/ParticleLayer.h).
  particleLayer.draw(particles, windowWidth, windowHeight);
}

void Game::drawGhost() {
  ghost.modelYaw = turnTowardHeading(ghost.modelYaw, player.turnRate, ghost.direction());
  const float opacity = Ghost::kOpacity * playerOpacity(cameraPosition, ghost.position());
  if (opacity <= 0.0f) return;
  // The player's own model, drawn a second time where the best run stands.
  const float own = player.model.opacity;
  player.model.opacity = opacity;
  player.model.mvp = (projection * view) * playerModelMatrix(ghost.position(), ghost.modelYaw);
  player.model.draw();
  player.model.opacity = own;
}

void Game::drawSkybox() {
  if (!freeCamera) {
    // Centred on the player, drawn like any other model.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), player.position);
    skyboxModel.mvp = (projection * view) * m;
    skyboxModel.draw();
    return;
  }
  // The free camera can fly anywhere: the sky goes with the eye, so it
  // never runs out, and it is drawn as the background, at the far end of
  // the depth range where nothing else was drawn, so the cube's faces never
  // hide the maze from a camera high above it.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), cameraPosition);
  skyboxModel.mvp = (projection * view) * m;
  glDepthRange(1.0, 1.0);
  glDepthFunc(GL_LEQUAL);
  skyboxModel.draw();
  glDepthFunc(GL_LESS);
  glDepthRange(0.0, 1.0);
}

void Game::setUpOverlay() {
  glClear(GL_DEPTH_BUFFER_BIT);  // the colour buffer keeps the world
  OverlayLayout layout = textLayout(*this);  // at the text size set
  projection = overlayProjection(layout.width, layout.height);
  view = glm::lookAt(glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f),
                     glm::vec3(0.0f, 1.0f, 0.0f));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

void Game::drawOverlay() {
  setUpOverlay();
  gui.setMatrices(projection, view);
  glm::mat4 mvp = gui.projection * gui.view;
  if (settings.showFrameRate) {
    char text[32];
    frameRateDisplay.format(measuredFps, text, sizeof text);
    gui.text.print(text, &mvp[0][0]);
  }
  OverlayLayout layout = textLayout(*this);
  drawGoalOverlay(mvp, layout);
  if (replay.active) {
    // Where the replay stands, along the bottom.
    char line[96];
    replay.describe(line, sizeof line);
    gui.text.printAt(line, 3.0f, layout.height - 24.0f, &mvp[0][0]);
  }
  // The game's notices under the clock, and a new player's first words.
  drawNoticesAndHint(*this, mvp, layout);
  drawPanels(mvp, layout);
}

void Game::drawPanels(const glm::mat4& mvp, const OverlayLayout& layout) {
  if (!panels.paused && !panels.controlsShown) return;
  // Paused: the pause menu (app/MenuPlay.h), unless F1 asked for the controls.
  if (panels.paused && !panels.controlsShown) {
    drawPauseMenu(*this, mvp, layout);
    return;
  }
  // The controls from the live bindings, as large as fits the window.
  const char* lines[Panels::kControlLines];
  float widest = 0.0f;
  int n = 0;
  for (const std::string& line : panels.controls) {
    lines[n++] = line.c_str();
    widest = std::max(widest, textWidth(line.c_str()));
  }
  const OverlayLayout fit = fitLayout(layout, overlayLayout(windowWidth, windowHeight), widest + 32.0f,
                                      static_cast<float>(n) * OverlayPanel::kLineHeight + 32.0f);
  const glm::mat4 fitted = fit.scale == layout.scale ? mvp : overlayProjection(fit.width, fit.height) * gui.view;
  const float centerX = static_cast<float>(static_cast<int>(fit.centerX()));
  const float centerY = static_cast<float>(static_cast<int>(fit.centerY()));
  panel.draw(gui.text, lines, n, centerX, centerY, &fitted[0][0]);
}

void Game::drawGoalOverlay(const glm::mat4& mvp, const OverlayLayout& layout) {
  const MazeRun& run = session.run;
  // Whole units, so the text's glyphs fall on whole pixels at 800 x 600.
  const float centerX = static_cast<float>(static_cast<int>(layout.centerX()));
  const float centerY = static_cast<float>(static_cast<int>(layout.centerY()));
  char time[24], best[24], line[64];
  // The clock under the frame rate, with the best time beside it.
  auto drawClock = [&] {
    formatRunTime(run.ticks, time, sizeof time);
    if (session.bestTicks) {
      formatRunTime(*session.bestTicks, best, sizeof best);
      std::snprintf(line, sizeof line, "Time %s   Best %s", time, best);
    } else {
      std::snprintf(line, sizeof line, "Time %s", time);
    }
    gui.text.printAt(line, 3.0f, 27.0f, &mvp[0][0]);
  };
  if (run.won() && drawResultScreen(*this, mvp, layout)) {
    // A game from the title screen: its result screen, the clock still shown.
    drawClock();
  } else if (run.won()) {
    // The result, centred, with what can be done next.
    if (session.newBest) {
      std::snprintf(line, sizeof line, "New best!");
    } else if (session.bestTicks) {
      formatRunTime(*session.bestTicks, best, sizeof best);
      std::snprintf(line, sizeof line, "Best %s", best);
    } else {
      line[0] = '\0';
    }
    // After a random maze, N plays the next one; R runs again, racing the
    // best run's ghost when there is one (the run just won, if it was). A
    // run watched only ends.
    const bool next = canStartNextMaze() && !replay.active;
    const std::string& again = ghost.ready() || session.newBest ? panels.race : panels.runAgain;
    const char* lines[] = {session.result,
                           line,
                           "",
                           next ? panels.nextMaze.c_str() : again.c_str(),
                           next ? again.c_str() : "Escape: quit",
                           "Escape: quit"};
    const char* watched[] = {session.result, "", "Escape: leave the replay"};
    if (!panels.paused && !panels.controlsShown) {
      if (replay.active)
        panel.draw(gui.text, watched, 3, centerX, centerY, &mvp[0][0]);
      else
        panel.draw(gui.text, lines, next ? 6 : 5, centerX, centerY, &mvp[0][0]);
    }
  } else if (run.hasGoal()) {
    drawClock();
    // The time against the best run where the player last passed a split.
    if (ghost.splitTicksLeft > 0) {
      const int32_t d = ghost.splitDifference;
      formatRunTime(static_cast<uint32_t>(d < 0 ? -d : d), time, sizeof time);
      std::snprintf(line, sizeof line, "Split %d of %d: %s%s %s", ghost.split, Ghost::kSplits,
                    d < 0 ? "-" : "+", time, d < 0 ? "ahead" : d > 0 ? "behind" : "even");
      gui.text.printAt(line, 3.0f, 49.0f, &mvp[0][0]);
    }
  } else if (session.noticeShowing() && !panels.paused && !panels.controlsShown) {
    const char* lines[] = {RunSession::kNoGoalNotice};
    panel.draw(gui.text, lines, 1, centerX, centerY, &mvp[0][0]);
  }
  if (mapView.shown && sceneStack.size() > 1 && sceneStack[1] != nullptr) {
    const Scene& scene = *sceneStack[1];
    mapView.minimap.paint(scene.cellKinds, &mapView.seen.bytes(), scene.mazeWidth, scene.mazeHeight,
                  player.position, player.direction, cellSize, settings.palette);
    // The map keeps its size whatever the text's: in the window's own layout.
    const OverlayLayout base = overlayLayout(windowWidth, windowHeight);
    const glm::mat4 mapMvp = base.scale == layout.scale ? mvp : overlayProjection(base.width, base.height) * gui.view;
    mapView.minimap.draw(&mapMvp[0][0], base.width);
    mapView.minimap.drawFrame(&mapMvp[0][0], base.width);
  }
}
