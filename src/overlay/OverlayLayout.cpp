/*
 * Scales the overlay up but never down: 1600 x 900 gives min(2, 1.5) = 1.5, so 600 units high.
 * Sizes below 1 count as 1.
 */
#include "overlay/OverlayLayout.h"

#include <algorithm>

#include "base/Screen.h"

OverlayLayout overlayLayout(int windowWidth, int windowHeight) {
  OverlayLayout layout;
  int w = std::max(windowWidth, 1), h = std::max(windowHeight, 1);
  float grow = std::min(static_cast<float>(w) / screen::kDefaultWidth,
                        static_cast<float>(h) / screen::kDefaultHeight);
  layout.scale = std::max(1.0f, grow);
  layout.width = static_cast<float>(w) / layout.scale;
  layout.height = static_cast<float>(h) / layout.scale;
  return layout;
}
