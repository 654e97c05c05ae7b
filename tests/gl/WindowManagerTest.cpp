// Telling whether a window manager runs, as F11 needs to know: by the
// desktop conventions' check window, which must name itself.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "app/WindowManager.h"

namespace {

void name(Display* d, Window on, Atom check, Window named) {
  XChangeProperty(d, on, check, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&named), 1);
}

}  // namespace

TEST(WindowManager, TheCheckWindowMustNameItself) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  Window root = DefaultRootWindow(d);
  Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  XDeleteProperty(d, root, check);
  XSync(d, False);
  EXPECT_FALSE(windowManagerRunning()) << "a bare X server";

  // What a window manager sets up as it starts.
  Window wm = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  name(d, root, check, wm);
  name(d, wm, check, wm);
  XSync(d, False);
  EXPECT_TRUE(windowManagerRunning());

  // A check window that does not name itself is not one.
  Window other = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  name(d, wm, check, other);
  XSync(d, False);
  EXPECT_FALSE(windowManagerRunning());

  // A window manager that died leaves the root naming a window that is gone.
  name(d, wm, check, wm);
  XDestroyWindow(d, wm);
  XDestroyWindow(d, other);
  XSync(d, False);
  EXPECT_FALSE(windowManagerRunning());

  XDeleteProperty(d, root, check);
  XCloseDisplay(d);
}
