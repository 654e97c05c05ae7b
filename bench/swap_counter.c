// Counts the buffer swaps of a running game from outside, to measure its
// real frame rate: loaded with LD_PRELOAD, it passes every glXSwapBuffers
// on and writes, about once a second, the seconds since the first swap, the
// swaps so far and the rate over the last interval:
//   LD_PRELOAD=build/bench/libswap_counter.so SWAP_COUNTER_LOG=swaps.txt build/tarvish
// Without SWAP_COUNTER_LOG the lines go to standard error.
// With SWAP_COUNTER_FIRST=FILE it also writes the wall-clock time of the
// first swap (seconds since 1970, CLOCK_REALTIME, the clock of bash's
// EPOCHREALTIME) to FILE, and with SWAP_COUNTER_EXIT=1 the process then
// ends at once: scripts/first_frame.sh times process start to first frame.
// With SWAP_COUNTER_NOW=FILE the swaps so far are written over FILE after
// every swap, one number on a line of fixed width: the end-to-end tests
// wait on it for frames to be drawn (tests/e2e/lib.sh, e2e_wait_frames).
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static void (*realSwap)(Display*, GLXDrawable);
static FILE* out;
static double firstSwap, lastLine;
static long swaps, swapsSinceLine;
static int nowFile = -2;  // -2: not opened yet; -1: none asked for, or it would not open

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  if (realSwap == NULL) realSwap = (void (*)(Display*, GLXDrawable))dlsym(RTLD_NEXT, "glXSwapBuffers");
  if (realSwap != NULL) realSwap(display, drawable);
  double t = now();
  if (swaps == 0) {
    const char* path = getenv("SWAP_COUNTER_LOG");
    out = path != NULL ? fopen(path, "w") : NULL;
    if (out == NULL) out = stderr;
    firstSwap = lastLine = t;
    const char* firstPath = getenv("SWAP_COUNTER_FIRST");
    if (firstPath != NULL) {
      struct timespec wall;
      clock_gettime(CLOCK_REALTIME, &wall);
      FILE* first = fopen(firstPath, "w");
      if (first != NULL) {
        fprintf(first, "%ld.%06ld\n", (long)wall.tv_sec, wall.tv_nsec / 1000);
        fclose(first);
      }
      const char* exitNow = getenv("SWAP_COUNTER_EXIT");
      if (exitNow != NULL && exitNow[0] == '1') _exit(0);
    }
  }
  ++swaps;
  ++swapsSinceLine;
  if (nowFile == -2) {
    const char* nowPath = getenv("SWAP_COUNTER_NOW");
    nowFile = nowPath != NULL ? open(nowPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  }
  if (nowFile >= 0) {
    char line[24];
    int n = snprintf(line, sizeof line, "%20ld\n", swaps);
    if (n > 0 && pwrite(nowFile, line, (size_t)n, 0) != n) {
      close(nowFile);
      nowFile = -1;
    }
  }
  if (t - lastLine >= 1.0) {
    fprintf(out, "%.3f s: %ld swaps, %.2f per second\n", t - firstSwap, swaps,
            (double)swapsSinceLine / (t - lastLine));
    fflush(out);
    lastLine = t;
    swapsSinceLine = 0;
  }
}
