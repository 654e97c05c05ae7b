#include "base/Threads.h"

std::atomic<bool>& threadsRefusedForTesting() {
  static std::atomic<bool> refused{false};
  return refused;
}
