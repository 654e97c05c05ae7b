/*
 * Subtracts the previous reported place from the new one; even a report that yields no motion
 * becomes the next one's base.
 */
#include "app/PointerTracker.h"

PointerTracker::Motion PointerTracker::report(bool warpLabel, int x, int y, int centreX,
                                              int centreY) {
  Motion motion;
  const bool moveBack = warpLabel && x == centreX && y == centreY;
  if (known && !moveBack) {
    motion.dx = x - lastX;
    motion.dy = y - lastY;
  }
  known = true;
  lastX = x;
  lastY = y;
  return motion;
}
