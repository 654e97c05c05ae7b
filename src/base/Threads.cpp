#include "base/Threads.h"

#include <sys/resource.h>
#include <unistd.h>

std::atomic<bool>& threadsRefusedForTesting() {
  static std::atomic<bool> refused{false};
  return refused;
}

void runThisThreadInTheBackground() {
  // On Linux a nice value is a thread's own: this one alone is lowered.
  const id_t self = static_cast<id_t>(gettid());
  const int now = getpriority(PRIO_PROCESS, self);
  if (now < kBackgroundNice) (void)setpriority(PRIO_PROCESS, self, kBackgroundNice);
}
