#pragma once

// The player's own pointer motion, out of what Allegro reports.
//
// The game keeps the pointer at the window's centre: after every motion it
// moves it back (al_set_mouse_xy). Allegro measures a motion's dx and dy
// from where it believes the pointer is, and it believes the centre the
// moment the move back is asked for; but the X server may already hold
// motions that happened before it carried the move out. Those come with
// their dx and dy measured from the centre, not from where the pointer
// really was, and a fast mouse turns the view too far (two quick motions
// of 100 pixels turned as one of 300). Where each report says the pointer
// stands is right, though, in the order the server saw it: so a motion is
// measured here from the place of the report before it.
//
// The move back shows as a report labelled a warp, at the centre. Allegro
// labels the first motion after it asked for a move, and a move to where
// the pointer stands already makes no motion, so that label can fall on a
// motion of the player's; that one lands away from the centre (it starts
// from there) and counts like any other.
class PointerTracker {
 public:
  struct Motion {
    int dx = 0, dy = 0;
  };

  // Until the next report the pointer's place is not known (start-up, the
  // focus back, the end of a pause, a new window size): that report only
  // says where it is, and moves nothing.
  void forget() { known = false; }
  bool isKnown() const { return known; }

  // A report of the pointer at (x, y): `warpLabel` when Allegro labelled it
  // a warp, (centreX, centreY) where the game puts the pointer back. Gives
  // the motion of the player's it holds.
  Motion report(bool warpLabel, int x, int y, int centreX, int centreY);

 private:
  bool known = false;
  int lastX = 0, lastY = 0;
};
