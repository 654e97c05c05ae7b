/* A second, ordinary X window, so that the game's window can lose the
 * keyboard focus to it. Usage: other_window <title>; it stays open until it
 * is killed. */
#include <X11/Xlib.h>
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: other_window <title>\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "other_window: no X display\n");
    return 1;
  }
  int screen = DefaultScreen(dpy);
  Window win = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 820, 10, 180, 120, 0,
                                   BlackPixel(dpy, screen), WhitePixel(dpy, screen));
  XStoreName(dpy, win, argv[1]);
  XSelectInput(dpy, win, KeyPressMask | KeyReleaseMask | FocusChangeMask);
  XMapWindow(dpy, win);
  XFlush(dpy);
  for (;;) {
    XEvent ev;
    XNextEvent(dpy, &ev); /* keys released here never reach the game */
  }
}
