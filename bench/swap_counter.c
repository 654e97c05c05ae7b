// Counts the buffer swaps of a running game from outside, to measure its
// real frame rate: loaded with LD_PRELOAD, it passes every glXSwapBuffers
// on and writes, about once a second, the seconds since the first swap, the
// swaps so far and the rate over the last interval:
//   LD_PRELOAD=build/bench/libswap_counter.so SWAP_COUNTER_LOG=swaps.txt build/tarvish
// Without SWAP_COUNTER_LOG the lines go to standard error.
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void (*realSwap)(Display*, GLXDrawable);
static FILE* out;
static double firstSwap, lastLine;
static long swaps, swapsSinceLine;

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
  }
  ++swaps;
  ++swapsSinceLine;
  if (t - lastLine >= 1.0) {
    fprintf(out, "%.3f s: %ld swaps, %.2f per second\n", t - firstSwap, swaps,
            (double)swapsSinceLine / (t - lastLine));
    fflush(out);
    lastLine = t;
    swapsSinceLine = 0;
  }
}
