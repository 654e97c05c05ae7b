/*
 * Works out the overlay's scale and its size in overlay units from the window's pixels, then
 * enlarges that for the text setting or shrinks it to fit a box. Width times scale always gives
 * back the window's width in pixels, and the later steps rely on this to change the scale alone.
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

OverlayLayout overlayLayout(int windowWidth, int windowHeight, float textScale) {
  OverlayLayout layout = overlayLayout(windowWidth, windowHeight);
  // Negated so that a NaN also returns the plain layout.
  if (!(textScale > 1.0f)) return layout;
  textScale = std::min(textScale, 2.0f);
  const float w = layout.width * layout.scale, h = layout.height * layout.scale;
  layout.scale *= textScale;
  layout.width = w / layout.scale;
  layout.height = h / layout.scale;
  return layout;
}

OverlayLayout fitLayout(const OverlayLayout& layout, const OverlayLayout& base, float width,
                        float height) {
  const float margin = 16.0f;
  if (width + margin <= layout.width && height + margin <= layout.height) return layout;
  const float windowWidth = layout.width * layout.scale, windowHeight = layout.height * layout.scale;
  float scale = std::min(windowWidth / (width + margin), windowHeight / (height + margin));
  // Needs base.scale no greater than layout.scale. A box 600 high at scale 2 in a window 924 high
  // gets 924 / 616 = 1.5.
  scale = std::clamp(scale, base.scale, layout.scale);
  OverlayLayout fitted;
  fitted.scale = scale;
  fitted.width = windowWidth / scale;
  fitted.height = windowHeight / scale;
  return fitted;
}
