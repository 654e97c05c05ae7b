#include "app/WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The window a window's _NET_SUPPORTING_WM_CHECK names, or None.
Window supportingWindow(Display* display, Window window, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                         &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && items == 1 && data != nullptr)
    named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  if (data != nullptr) XFree(data);
  return named;
}

// Asking after a window that is gone is an error X reports to a handler,
// which by default ends the program: for that one question the handler
// notes the error instead, and the connection is this check's own.
bool sawError = false;
int noteError(Display*, XErrorEvent*) {
  sawError = true;
  return 0;
}

}  // namespace

bool windowManagerRunning() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  bool running = false;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check != None) {
    Window named = supportingWindow(display, DefaultRootWindow(display), check);
    if (named != None) {
      XSync(display, False);
      sawError = false;
      XErrorHandler previous = XSetErrorHandler(noteError);
      Window itself = supportingWindow(display, named, check);
      XSync(display, False);
      XSetErrorHandler(previous);
      running = !sawError && itself == named;
    }
  }
  XCloseDisplay(display);
  return running;
}
