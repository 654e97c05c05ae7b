// Holds the opening of one file until the test lets it go, so that a test
// can look at the game while it is loading that file, for as long as it
// needs: loaded with LD_PRELOAD, open() of exactly HOLD_OPEN_PATH (as the
// game names it) waits until the file HOLD_OPEN_UNTIL exists, then opens
// as usual. Every other open is passed straight on.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static void holdIfNamed(const char* path) {
  const char* held = getenv("HOLD_OPEN_PATH");
  const char* until = getenv("HOLD_OPEN_UNTIL");
  if (held == NULL || until == NULL || path == NULL || strcmp(path, held) != 0) return;
  while (access(until, F_OK) != 0) usleep(10000);
}

static mode_t modeOf(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(args, int) : 0;
}

// The real open or open64 (`name`), after the hold.
static int passOn(const char* name, const char* path, int flags, mode_t mode) {
  int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, name);
  holdIfNamed(path);
  return real(path, flags, mode);
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = modeOf(flags, args);
  va_end(args);
  return passOn("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = modeOf(flags, args);
  va_end(args);
  return passOn("open64", path, flags, mode);
}
