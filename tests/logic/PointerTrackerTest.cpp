/*
 * Feeds scripted pointer reports to a PointerTracker and checks the motion it returns for each. A
 * motion is the difference from the report before it, so order matters, and a tracker's first
 * report gives zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/PointerTracker.h"

namespace {

// One report as Allegro makes it, and the motion of the player's it holds.
struct Report {
  bool warp;
  int x, y;
  int dx, dy;  // expected
};

void play(const char* name, const std::vector<Report>& reports) {
  // A new tracker for each script, so no position carries over from the one before.
  PointerTracker pointer;
  for (const Report& r : reports) {
    PointerTracker::Motion m = pointer.report(r.warp, r.x, r.y, 400, 300);
    EXPECT_EQ(m.dx, r.dx) << name << " at " << r.x << "," << r.y;
    EXPECT_EQ(m.dy, r.dy) << name << " at " << r.x << "," << r.y;
  }
  EXPECT_TRUE(pointer.isKnown()) << name;
}

}  // namespace

TEST(PointerTrackerTest, EachMotionCountsOnceFromTheReportBeforeIt) {
  play("slow: a motion, the move back, a motion",
       {{false, 400, 300, 0, 0}, {false, 500, 300, 100, 0}, {true, 400, 300, 0, 0}, {false, 300, 250, -100, -50}});
  play("fast: the second motion came before the move back",
       {{true, 400, 300, 0, 0}, {false, 500, 300, 100, 0}, {false, 600, 300, 100, 0}, {true, 400, 300, 0, 0}});
  // The flag alone does not cancel a motion: the flagged report at 380,310 is off the centre, so
  // it still counts from 400,300 as -20,10.
  play("a move back that made no motion: the label falls on the player's next motion",
       {{true, 400, 300, 0, 0}, {false, 420, 300, 20, 0}, {true, 400, 300, 0, 0}, {true, 380, 310, -20, 10},
        {true, 400, 300, 0, 0}});
  play("the player's motion back to the centre is a motion",
       {{true, 400, 300, 0, 0}, {false, 450, 300, 50, 0}, {false, 400, 300, -50, 0}});
  play("a wheel step where the pointer stands moves nothing", {{true, 400, 300, 0, 0}, {false, 400, 300, 0, 0}});
}

TEST(PointerTrackerTest, TheFirstReportAfterForgettingOnlySaysWhereThePointerIs) {
  PointerTracker pointer;
  EXPECT_FALSE(pointer.isKnown());
  // Measured from the centre this would be 350,-280; with no earlier report it must be zero.
  PointerTracker::Motion m = pointer.report(false, 750, 20, 400, 300);
  EXPECT_EQ(m.dx, 0);
  EXPECT_EQ(m.dy, 0);
  m = pointer.report(false, 740, 25, 400, 300);
  EXPECT_EQ(m.dx, -10);
  EXPECT_EQ(m.dy, 5);
  pointer.forget();
  // Without the forgetting, this would be a jump of -640,75 from 740,25.
  m = pointer.report(false, 100, 100, 400, 300);
  EXPECT_EQ(m.dx, 0);
  EXPECT_EQ(m.dy, 0);
}
