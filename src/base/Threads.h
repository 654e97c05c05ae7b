#pragma once
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

// A thread of the game's own: the level's reading and scanning, start-up's
// files read ahead, the second half of a large maze's scan. The system may
// refuse one (too many threads, no memory for its stack); then the caller
// does the work itself, on its own thread, and the game goes on the same,
// only slower.

// The third seam (beside the clock and rand, base/Seams.h): a test can have
// every start refused, to see the work done all the same.
std::atomic<bool>& threadsRefusedForTesting();

// Starts `work` on a new thread, into `thread`. False, with `work` not run,
// when the system would not start one.
template <typename Work>
bool startThread(std::thread& thread, Work&& work) {
  if (threadsRefusedForTesting().load(std::memory_order_relaxed)) return false;
  try {
    thread = std::thread(std::forward<Work>(work));
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

// The calling thread yields to the game's others when the cores are all
// busy (its nice value raised to kBackgroundNice): work that is never
// waited on, such as the editor's live check, runs in the time the frames
// leave over. Nothing happens where the system will not have it.
constexpr int kBackgroundNice = 10;
void runThisThreadInTheBackground();
