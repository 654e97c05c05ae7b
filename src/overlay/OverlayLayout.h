#pragma once

// Where the overlay's things stand in a window of any size. The overlay is
// drawn in overlay units: one unit a pixel up to 800 x 600, and on larger
// windows as many pixels as keep an 800 x 600 overlay's proportions (the
// smaller of width / 800 and height / 600), so the text grows with the
// window and stays readable. Things are anchored to the window's corners
// and centre, never to fixed coordinates: the frame rate and the clock
// top-left, the minimap top-right, panels centred.
struct OverlayLayout {
  float scale = 1.0f;                   // window pixels per overlay unit
  float width = 0.0f, height = 0.0f;  // the window, in overlay units

  float centerX() const { return width * 0.5f; }
  float centerY() const { return height * 0.5f; }
};

OverlayLayout overlayLayout(int windowWidth, int windowHeight);
// The same with the text made larger by `textScale` (the text size
// setting, 1 to 2): every overlay unit that many times larger again, so the
// text, the panels and the menus grow together and keep their proportions.
OverlayLayout overlayLayout(int windowWidth, int windowHeight, float textScale);
// `layout` made smaller, never below `base`'s scale, so that a box `width`
// x `height` units of it fits the window with a margin: a panel too tall
// for a small window at a large text size is drawn as large as it fits.
OverlayLayout fitLayout(const OverlayLayout& layout, const OverlayLayout& base, float width,
                        float height);
