#pragma once

// The loading screen. A load that takes longer than a few frames (a large
// maze at start-up, a reload, the next random maze) shows it in place of
// the world, redrawn about twenty times a second while the window stays
// alive: what is being done, how far it is, and a bar of it.

enum class LoadingStage { Reading, Scanning, Uploading };

struct LoadingScreen {
  static constexpr double kShowAfter = 0.1;     // seconds: six frames of nothing shown
  static constexpr double kRedrawEvery = 0.05;  // twenty frames a second

  double began = 0.0;
  double lastDrawn = -1.0;
  int framesShown = 0;  // during this load

  void begin(double now) {
    began = now;
    lastDrawn = -1.0;
    framesShown = 0;
  }
  // Whether a frame of it is due at `now`.
  bool due(double now) const {
    return now - began >= kShowAfter && (lastDrawn < 0.0 || now - lastDrawn >= kRedrawEvery);
  }
  void shown(double now) {
    lastDrawn = now;
    ++framesShown;
  }
};

// How far a load is, 0 to 1, from how far its stage is (done, 0 to 1):
// reading the image is the first tenth, the scan runs to four tenths, the
// upload the rest.
double loadingFraction(LoadingStage stage, double done);
// The line that says what is being done: "Reading the maze image",
// "Building the walls", "Handing the maze to the renderer".
const char* loadingStageText(LoadingStage stage);

// The bar, straight into the window's colour buffer (scissored clears, no
// shader): a light frame, the part done filled, centred at (centerX, top)
// in window pixels, `width` wide and `height` high.
void drawLoadingBar(int windowHeight, int centerX, int top, int width, int height,
                    double fraction);
