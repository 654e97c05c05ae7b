#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/RunFile.h"
#include "app/TickInput.h"

// The run being played, as it can be played again: the input of every tick
// from the run's first (its start, R, a new level) and the checksum of the
// state each tick led to. Memory for ten minutes is taken when the first
// run begins (or at its first tick, for a run recorded without a beginning)
// and kept from run to run; a longer run grows it in large steps, never a
// tick at a time.
class RunRecorder {
 public:
  static constexpr size_t kFirstTicks = 10 * 60 * 60;

  // A new run from `from`: what was recorded is let go of (its memory kept).
  void begin(const RunStart& from);
  void record(const TickInput& input, uint64_t checksum);
  const RunStart& start() const { return runStart; }
  const std::vector<TickInput>& inputs() const { return recordedInputs; }
  const std::vector<uint64_t>& checksums() const { return recordedChecksums; }

 private:
  RunStart runStart;
  std::vector<TickInput> recordedInputs;
  std::vector<uint64_t> recordedChecksums;
};
