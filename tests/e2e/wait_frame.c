/* Waits for a game's first frame: until a viewable window titled TITLE
 * exists and holds a pixel that is not black (until the first frame is
 * drawn the window is black; every frame has something else, at the least
 * the colour the game clears to). Prints the window's id and exits 0.
 * Exits 3 as soon as process PID has ended, and 1 when SECONDS pass first.
 *
 *   wait_frame PID TITLE SECONDS
 *
 * One X request every 20 ms: far cheaper than a screenshot program
 * started over and over, which the end-to-end tests did for every start of
 * the game. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* Windows come and go while we look: an error about one that has gone is
 * not ours to report. */
static int ignore_x_errors(Display* dpy, XErrorEvent* error) {
  (void)dpy;
  (void)error;
  return 0;
}

/* Alive, and not a zombie waiting for its parent to collect it. */
static int process_alive(pid_t pid) {
  if (kill(pid, 0) != 0 && errno == ESRCH) return 0;
  char path[64];
  snprintf(path, sizeof path, "/proc/%ld/stat", (long)pid);
  FILE* f = fopen(path, "r");
  if (!f) return 0;
  char line[512];
  size_t n = fread(line, 1, sizeof line - 1, f);
  fclose(f);
  line[n] = '\0';
  const char* close = strrchr(line, ')'); /* the state follows the name */
  return !(close && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X'));
}

static int has_title(Display* dpy, Window w, const char* title) {
  int match = 0;
  XTextProperty text;
  if (XGetWMName(dpy, w, &text) && text.value) {
    match = text.nitems == strlen(title) && memcmp(text.value, title, text.nitems) == 0;
    XFree(text.value);
  }
  if (match) return 1;
  Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  Atom net_name = XInternAtom(dpy, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* value = NULL;
  if (XGetWindowProperty(dpy, w, net_name, 0, 1024, False, utf8, &type, &format, &items, &after,
                         &value) == Success && value) {
    match = format == 8 && items == strlen(title) && memcmp(value, title, items) == 0;
    XFree(value);
  }
  return match;
}

/* The first viewable window below `parent` (depth first) with the title. */
static Window find_window(Display* dpy, Window parent, const char* title, int depth) {
  Window root, up, *children = NULL;
  unsigned int count = 0;
  if (!XQueryTree(dpy, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable) continue;
    if (has_title(dpy, children[i], title))
      found = children[i];
    else if (depth < 3)
      found = find_window(dpy, children[i], title, depth + 1);
  }
  if (children) XFree(children);
  return found;
}

/* 1 when some pixel of the window is not black, 0 when none is, -1 when
 * the window cannot be read (gone, or not viewable any more). */
static int drawn(Display* dpy, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable) return -1;
  XImage* image = XGetImage(dpy, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
  if (!image) return -1;
  const unsigned long colour = image->red_mask | image->green_mask | image->blue_mask;
  const uint32_t host_order = 1;
  const int host_lsb_first = *(const unsigned char*)&host_order == 1;
  const int direct = image->bits_per_pixel == 32 && (image->byte_order == LSBFirst) == host_lsb_first;
  int found = 0;
  for (int y = 0; y < image->height && !found; ++y) {
    const char* row = image->data + (size_t)y * (size_t)image->bytes_per_line;
    for (int x = 0; x < image->width && !found; ++x) {
      unsigned long pixel;
      if (direct) {
        uint32_t p;
        memcpy(&p, row + (size_t)x * 4, 4);
        pixel = p;
      } else {
        pixel = XGetPixel(image, x, y);
      }
      found = (pixel & colour) != 0;
    }
  }
  XDestroyImage(image);
  return found;
}

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: wait_frame PID TITLE SECONDS\n");
    return 2;
  }
  const pid_t pid = (pid_t)strtol(argv[1], NULL, 10);
  const char* title = argv[2];
  const double limit = now() + strtod(argv[3], NULL);
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "wait_frame: no X display\n");
    return 2;
  }
  XSetErrorHandler(ignore_x_errors);
  Window w = 0;
  int status = 1;
  for (;;) {
    if (!w) w = find_window(dpy, DefaultRootWindow(dpy), title, 0);
    if (w) {
      int d = drawn(dpy, w);
      if (d > 0) {
        printf("%lu\n", (unsigned long)w);
        status = 0;
        break;
      }
      if (d < 0) w = 0; /* look for it again */
    }
    if (!process_alive(pid)) {
      fprintf(stderr, "wait_frame: process %ld has ended\n", (long)pid);
      status = 3;
      break;
    }
    if (now() > limit) {
      fprintf(stderr, "wait_frame: %s within %s s\n",
              w ? "the window drew no frame" : "no viewable window with that title", argv[3]);
      break;
    }
    usleep(20000);
  }
  XCloseDisplay(dpy);
  return status;
}
