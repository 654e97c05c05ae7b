#include "app/RunRecorder.h"

#include <algorithm>

void RunRecorder::begin(const RunStart& from) {
  runStart = from;
  if (recordedInputs.capacity() < kFirstTicks) {
    // Taken and touched now, as a level begins, so the run's ticks write
    // into memory that is there (a fresh page costs its first writer).
    recordedInputs.resize(kFirstTicks);
    recordedChecksums.resize(kFirstTicks);
  }
  recordedInputs.clear();
  recordedChecksums.clear();
}

void RunRecorder::record(const TickInput& input, uint64_t checksum) {
  if (recordedInputs.size() == recordedInputs.capacity()) {
    // Ten minutes at first, then twice as much each time.
    const size_t more = std::max(kFirstTicks, 2 * recordedInputs.capacity());
    recordedInputs.reserve(more);
    recordedChecksums.reserve(more);
  }
  recordedInputs.push_back(input);
  recordedChecksums.push_back(checksum);
}
