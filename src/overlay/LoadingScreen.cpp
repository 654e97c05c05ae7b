/*
 * Turns a load's stage into an overall fraction and a caption, and paints the bar as three nested
 * rectangles, each over the last.
 */
#include "overlay/LoadingScreen.h"

#include "gfx/GL.h"

double loadingFraction(LoadingStage stage, double done) {
  // Written as a negation so that NaN becomes 0 too.
  if (!(done >= 0.0)) done = 0.0;
  if (done > 1.0) done = 1.0;
  switch (stage) {
    // Each stage starts where the one before ends, so the bar does not jump back: Scanning half
    // done gives 0.1 + 0.15 = 0.25.
    case LoadingStage::Reading: return 0.1 * done;
    case LoadingStage::Scanning: return 0.1 + 0.3 * done;
    case LoadingStage::Uploading: return 0.4 + 0.6 * done;
  }
  return 0.0;
}

const char* loadingStageText(LoadingStage stage) {
  switch (stage) {
    case LoadingStage::Reading: return "Reading the maze image";
    case LoadingStage::Scanning: return "Building the walls";
    case LoadingStage::Uploading: return "Handing the maze to the renderer";
  }
  return "";
}

namespace {

// One rectangle in window pixels, measured from the top (OpenGL's scissor
// counts from the bottom).
void fillRect(int windowHeight, int left, int top, int width, int height, float r, float g,
              float b) {
  if (width <= 0 || height <= 0) return;
  // In a window 600 high, a bar 20 high at top 100 starts at 480 from the bottom.
  glScissor(left, windowHeight - top - height, width, height);
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

void drawLoadingBar(int windowHeight, int centerX, int top, int width, int height,
                    double fraction) {
  if (fraction < 0.0) fraction = 0.0;
  if (fraction > 1.0) fraction = 1.0;
  // fillRect changes the clear colour, so the caller's is kept and put back.
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glEnable(GL_SCISSOR_TEST);
  const int left = centerX - width / 2;
  fillRect(windowHeight, left, top, width, height, 0.85f, 0.85f, 0.8f);  // the frame
  fillRect(windowHeight, left + 2, top + 2, width - 4, height - 4, 0.1f, 0.1f, 0.2f);
  // At width 200 and fraction 0.5, 96 of the 192 inner pixels are filled.
  const int done = static_cast<int>(static_cast<double>(width - 8) * fraction);
  fillRect(windowHeight, left + 4, top + 4, done, height - 8, 0.95f, 0.8f, 0.25f);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
}
