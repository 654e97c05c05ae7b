// Any bytes read as a run file: the reading must never read outside what it
// is given, never make more of a count than the bytes hold, and whatever it
// accepts must write back to the very run it read (its inputs as far as
// they read).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/RunFile.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunFile run;
  std::string why;
  if (!decodeRunFile(std::string_view(reinterpret_cast<const char*>(data), size), run, why)) {
    check(!why.empty());
    return 0;
  }
  // Damage stops the inputs at its tick, or follows them (bytes after the
  // last tick); undamaged, they are every tick's.
  check(run.inputs.size() <= run.ticks);
  if (!run.inputsDamage.empty()) return 0;
  check(run.inputs.size() == run.ticks);
  // Written again and read back: the same run.
  RunFile again;
  check(decodeRunFile(encodeRunFile(run), again, why));
  check(again.inputs == run.inputs && again.checksums == run.checksums && again.ticks == run.ticks &&
        again.mazeHash == run.mazeHash && again.clockTicks == run.clockTicks &&
        again.mazePath == run.mazePath && again.result == run.result);
  return 0;
}
