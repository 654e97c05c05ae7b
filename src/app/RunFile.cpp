/*
 * Turns a run into bytes and back, and reads such bytes from disk within fixed limits.
 * encodeRunFile appends the fields through Writer, and decodeRunFile takes them through Reader in
 * the same order, so a change to one needs the same change in the other. The inputs are packed
 * against the tick before, which encodeInputs and decodeInputs must both track alike. A bad header
 * or checksum table refuses the whole file, while damaged inputs still leave the ticks before the
 * damage usable.
 */
#include "app/RunFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/SafeFile.h"

namespace {

constexpr char kMagic[8] = {'T', 'A', 'R', 'V', 'R', 'U', 'N', '\n'};
// The tokens of the inputs' stream (RunFile.h).
constexpr uint8_t kSmallMask = 0x80, kSmall = 0x00;
constexpr uint8_t kRepeatMask = 0xC0, kRepeat = 0x80;
constexpr uint8_t kFullMask = 0xE0, kFull = 0xC0;
// Bit 0 of a full token announces the keys, bit 1 the x motion, bit 2 the y motion and bit 3 the
// zoom; bit 4 must be clear. The values follow in that order.
constexpr uint8_t kFlagsGiven = 0x01, kLookXGiven = 0x02, kLookYGiven = 0x04, kZoomGiven = 0x08,
                  kReservedBit = 0x10;
// A repeat token has six bits for the count less one, hence 64.
constexpr int kMaxRepeat = 64;
constexpr uint32_t kChecksumEvery = 60;
// The encoded inputs are at most this many bytes a tick (a full token: the
// keys, two varints of motion, the zoom).
constexpr size_t kMaxEncodedBytesPerTick = 1 + 2 + 5 + 5 + 4;

// Writing -----------------------------------------------------------------

struct Writer {
  std::string bytes;
  void u8(uint8_t v) { bytes.push_back(static_cast<char>(v)); }
  void u16(uint16_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
  }
  // Shifting out the low byte first fixes the order in the file, whatever the machine's own.
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
  }
  void vec3(const glm::vec3& v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
  }
  // Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC 0x02.
  void varint(uint32_t v) {
    while (v >= 0x80) {
      u8(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    u8(static_cast<uint8_t>(v));
  }
  // Folds the sign into bit 0 so that small motions either way stay short: 0, -1, 1, -2 become 0,
  // 1, 2, 3.
  void zigzag(int32_t v) {
    varint((static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31));
  }
  void text(const std::string& s) { bytes.append(s); }
};

// A key's bit is its place in this list, so forward with run gives 0x11. setFlags must keep the
// same order, and reordering both would change what existing files mean.
uint16_t flagsOf(const TickInput& in) {
  const bool bits[] = {in.forward, in.back,        in.left,       in.right,
                       in.run,     in.up,          in.down,       in.button,
                       in.firstPerson, in.freeCamera, in.freeCameraPlayerControl, in.restart};
  uint16_t flags = 0;
  for (size_t i = 0; i < sizeof bits / sizeof bits[0]; ++i)
    if (bits[i]) flags = static_cast<uint16_t>(flags | (1u << i));
  return flags;
}

void setFlags(TickInput& in, uint16_t flags) {
  bool* bits[] = {&in.forward, &in.back,        &in.left,       &in.right,
                  &in.run,     &in.up,          &in.down,       &in.button,
                  &in.firstPerson, &in.freeCamera, &in.freeCameraPlayerControl, &in.restart};
  for (size_t i = 0; i < sizeof bits / sizeof bits[0]; ++i) *bits[i] = (flags >> i) & 1u;
}
// One bit for each of the twelve entries in the two lists above; decodeInputs refuses flags
// outside it.
constexpr uint16_t kKnownFlags = (1u << 12) - 1;

// Compares bits, not values, so 0.0 and -0.0 count as different and the zoom comes back exactly as
// it was.
bool sameZoom(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Reading -----------------------------------------------------------------

struct Reader {
  std::string_view bytes;
  size_t at = 0;
  // Once set it stays set and every later read yields zeros, so a row of reads can be checked once
  // at its end.
  bool shortOf = false;  // a read ran past the end

  // `out` points into `bytes` without a copy. `at` never passes the end, so the subtraction cannot
  // wrap.
  bool take(size_t n, const char*& out) {
    if (shortOf || bytes.size() - at < n) {
      shortOf = true;
      return false;
    }
    out = bytes.data() + at;
    at += n;
    return true;
  }
  uint8_t u8() {
    const char* p;
    return take(1, p) ? static_cast<uint8_t>(*p) : 0;
  }
  uint16_t u16() {
    uint16_t lo = u8();
    return static_cast<uint16_t>(lo | (u8() << 8));
  }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(u8()) << (8 * i);
    return v;
  }
  uint64_t u64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(u8()) << (8 * i);
    return v;
  }
  float f32() {
    uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  glm::vec3 vec3() {
    float x = f32(), y = f32();
    // x and y are read in statements of their own because C++ leaves the order of evaluating call
    // arguments open.
    return glm::vec3(x, y, f32());
  }
  // False for more than five bytes or a value over 32 bits.
  bool varint(uint32_t& v) {
    v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      uint8_t b = u8();
      if (shortOf) return false;
      // The fifth byte supplies bits 28 to 31, so its bits 4 to 6 would fall beyond 32 bits.
      if (shift == 28 && (b & 0x70) != 0) return false;
      v |= static_cast<uint32_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }
  bool zigzag(int32_t& v) {
    uint32_t u;
    if (!varint(u)) return false;
    // Undoes Writer's zigzag: 3 gives 1 with every bit flipped, which is -2.
    v = static_cast<int32_t>((u >> 1) ^ (0u - (u & 1u)));
    return true;
  }
  bool text(size_t n, std::string& out) {
    const char* p;
    if (!take(n, p)) return false;
    out.assign(p, n);
    return true;
  }
};

bool finiteVec(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// For 130 ticks these are ticks 59, 119 and 129; for 120 the last is also a 60th and counts once.
bool checksumKeptAfter(uint32_t tick, uint32_t ticks) {
  return (tick + 1) % kChecksumEvery == 0 || tick + 1 == ticks;
}

std::string encodeInputs(const std::vector<TickInput>& inputs) {
  Writer w;
  TickInput last;
  int repeats = 0;
  auto flushRepeats = [&] {
    // 150 repeats become runs of 64, 64 and 22, the bytes 0xBF, 0xBF, 0x95. The count ends below
    // zero, so it is reset after the loop.
    for (; repeats > 0; repeats -= kMaxRepeat)
      w.u8(static_cast<uint8_t>(kRepeat | (std::min(repeats, kMaxRepeat) - 1)));
    repeats = 0;
  };
  for (const TickInput& in : inputs) {
    const bool sameHeld = flagsOf(in) == flagsOf(last) && sameZoom(in.zoom, last.zoom);
    if (sameHeld && in.lookX == 0 && in.lookY == 0) {
      ++repeats;
      // `last` can stay as it is: keys, modes and zoom are equal, and its motion is never
      // compared.
      continue;
    }
    // The still ticks counted so far came before this one, so their tokens must go out first.
    flushRepeats();
    if (sameHeld && in.lookX >= -8 && in.lookX <= 7 && in.lookY >= -4 && in.lookY <= 3) {
      // A motion of x -3, y 2 gives 0xD in bits 3 to 6 and 2 below: the byte 0x6A.
      w.u8(static_cast<uint8_t>(kSmall | (static_cast<uint32_t>(in.lookX) & 0xF) << 3 |
                                (static_cast<uint32_t>(in.lookY) & 0x7)));
    } else {
      uint8_t token = kFull;
      if (flagsOf(in) != flagsOf(last)) token |= kFlagsGiven;
      if (in.lookX != 0) token |= kLookXGiven;
      if (in.lookY != 0) token |= kLookYGiven;
      if (!sameZoom(in.zoom, last.zoom)) token |= kZoomGiven;
      w.u8(token);
      if (token & kFlagsGiven) w.u16(flagsOf(in));
      if (token & kLookXGiven) w.zigzag(in.lookX);
      if (token & kLookYGiven) w.zigzag(in.lookY);
      if (token & kZoomGiven) w.f32(in.zoom);
    }
    last = in;
  }
  flushRepeats();
  return w.bytes;
}

bool decodeInputs(std::string_view bytes, uint32_t ticks, std::vector<TickInput>& out,
                  std::string& why) {
  out.clear();
  out.reserve(ticks);
  Reader r{bytes};
  TickInput last;
  // The inputs accepted so far number the tick that failed, counted from 0. Returning false lets
  // each caller report and leave in one statement.
  auto damaged = [&](const std::string& what) {
    why = what + " at tick " + std::to_string(out.size());
    return false;
  };
  while (r.at < bytes.size()) {
    const uint8_t token = r.u8();
    TickInput in = last;
    // Keys, modes and zoom carry over from the tick before; motion belongs to one tick only.
    in.lookX = in.lookY = 0;
    if ((token & kSmallMask) == kSmall) {
      // Two's complement in 4 and 3 bits.
      in.lookX = static_cast<int32_t>((token >> 3) & 0xF) - (((token >> 3) & 0x8) ? 16 : 0);
      // Subtracting 8 when the sign bit is set turns 7 into -1, as the 16 does for x.
      in.lookY = static_cast<int32_t>(token & 0x7) - ((token & 0x4) ? 8 : 0);
    } else if ((token & kRepeatMask) == kRepeat) {
      const uint32_t n = (token & 0x3Fu) + 1;
      // `out` never grows past `ticks`, so the difference cannot wrap, and the count is checked
      // before anything is inserted.
      if (n > ticks - out.size()) return damaged("its inputs run past its ticks");
      out.insert(out.end(), n, in);
      continue;
    } else if ((token & kFullMask) == kFull && (token & kReservedBit) == 0) {
      if (token & kFlagsGiven) {
        const uint16_t flags = r.u16();
        if ((flags & ~kKnownFlags) != 0) return damaged("its inputs hold keys that mean nothing");
        setFlags(in, flags);
      }
      if (((token & kLookXGiven) && !r.zigzag(in.lookX)) || ((token & kLookYGiven) && !r.zigzag(in.lookY))) {
        // A number cut off by the end of the bytes falls through to the check for short reads
        // below, which words it properly.
        if (!r.shortOf) return damaged("its inputs hold a number longer than any");
      }
      if (token & kZoomGiven) in.zoom = r.f32();
      if (r.shortOf) return damaged("its inputs are cut short");
      if (std::abs(in.lookX) > kMaxLookPixels || std::abs(in.lookY) > kMaxLookPixels ||
          !std::isfinite(in.zoom) || std::fabs(in.zoom) > 360.0f)
        return damaged("its inputs move the pointer or the zoom beyond any window");
    } else {
      return damaged("its inputs hold a byte that means nothing");
    }
    if (out.size() >= ticks) return damaged("its inputs run past its ticks");
    out.push_back(in);
    last = in;
  }
  if (out.size() != ticks) return damaged("its inputs end");
  return true;
}

std::string encodeRunFile(const RunFile& run) {
  Writer w;
  for (char c : kMagic) w.u8(static_cast<uint8_t>(c));
  w.u16(kRunFileVersion);
  // The length is written in one byte, so a longer version is cut to fit; the path below is cut
  // likewise for its u16.
  const std::string version = run.gameVersion.substr(0, 255);
  w.u8(static_cast<uint8_t>(version.size()));
  w.text(version);
  w.u64(run.mazeHash);
  w.u32(run.mazeWidth);
  w.u32(run.mazeHeight);
  w.u32(run.randomSize);
  w.u64(run.randomSeed);
  const std::string path = run.mazePath.substr(0, 65535);
  w.u16(static_cast<uint16_t>(path.size()));
  w.text(path);
  w.f32(run.mouseSensitivity);
  w.u8(run.invertLook ? 1 : 0);
  const RunStart& s = run.start;
  w.vec3(s.position);
  w.vec3(s.boxCenter);
  w.vec3(s.direction);
  w.f32(s.cameraYaw);
  w.f32(s.cameraPitch);
  w.vec3(s.cameraPosition);
  w.f32(s.followDistance);
  w.u8(static_cast<uint8_t>(run.result));
  w.u32(run.clockTicks);
  // The count comes from the inputs themselves; run.ticks is filled on reading and not consulted
  // here.
  w.u32(static_cast<uint32_t>(run.inputs.size()));
  w.u32(static_cast<uint32_t>(run.checksums.size()));
  for (uint64_t c : run.checksums) w.u64(c);
  const std::string inputs = encodeInputs(run.inputs);
  w.u32(static_cast<uint32_t>(inputs.size()));
  w.text(inputs);
  return w.bytes;
}

bool decodeRunFile(std::string_view bytes, RunFile& out, std::string& why) {
  out = RunFile{};
  if (bytes.size() > kMaxRunFileBytes) {
    why = "it is larger than a run file can be (16 MiB)";
    return false;
  }
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    why = "it is not a run file";
    return false;
  }
  Reader r{bytes, sizeof kMagic};
  const uint16_t version = r.u16();
  // With fewer than two bytes the version is meaningless, so that case is left to the header's
  // check for short reads.
  if (!r.shortOf && version != kRunFileVersion) {
    why = "it is a run file of another version (" + std::to_string(version) + ", this game reads " +
          std::to_string(kRunFileVersion) + ")";
    return false;
  }
  r.text(r.u8(), out.gameVersion);
  out.mazeHash = r.u64();
  out.mazeWidth = r.u32();
  out.mazeHeight = r.u32();
  out.randomSize = r.u32();
  out.randomSeed = r.u64();
  r.text(r.u16(), out.mazePath);
  out.mouseSensitivity = r.f32();
  const uint8_t invert = r.u8();
  out.invertLook = invert == 1;
  RunStart& s = out.start;
  s.position = r.vec3();
  s.boxCenter = r.vec3();
  s.direction = r.vec3();
  s.cameraYaw = r.f32();
  s.cameraPitch = r.f32();
  s.cameraPosition = r.vec3();
  s.followDistance = r.f32();
  const uint8_t result = r.u8();
  out.clockTicks = r.u32();
  const uint32_t ticks = r.u32();
  out.ticks = ticks;
  const uint32_t checksums = r.u32();
  if (r.shortOf) {
    why = "it is cut short in its header";
    return false;
  }
  // The result must be checked before it is cast to RunResult below. A sensitivity of 0 is
  // refused, 1 is allowed.
  if (invert > 1 || result > 2 || !std::isfinite(out.mouseSensitivity) ||
      !(out.mouseSensitivity > 0.0f && out.mouseSensitivity <= 1.0f) || !finiteVec(s.position) ||
      !finiteVec(s.boxCenter) || !finiteVec(s.direction) || !std::isfinite(s.cameraYaw) ||
      !std::isfinite(s.cameraPitch) || !finiteVec(s.cameraPosition) || !std::isfinite(s.followDistance)) {
    why = "its header holds values no game writes";
    return false;
  }
  out.result = static_cast<RunResult>(result);
  // This bound comes before the loop over the ticks and the reserve in decodeInputs, so a false
  // count cannot make either huge.
  if (ticks > kMaxRunTicks) {
    why = "it claims more ticks than a run can have (four hours)";
    return false;
  }
  if (out.clockTicks > ticks) {
    why = "its clock ran longer than its ticks";
    return false;
  }
  uint32_t kept = 0;
  // Counted with the very rule that chooses the ticks, so the table's length must match exactly.
  for (uint32_t t = 0; t < ticks; ++t) kept += checksumKeptAfter(t, ticks);
  if (checksums != kept) {
    why = "it holds " + std::to_string(checksums) + " checksums where its ticks have " + std::to_string(kept);
    return false;
  }
  // Checked before the resize; size_t keeps the product from wrapping at 32 bits.
  if (bytes.size() - r.at < size_t{checksums} * 8) {
    why = "it is cut short in its checksums";
    return false;
  }
  out.checksums.resize(checksums);
  for (uint64_t& c : out.checksums) c = r.u64();
  const uint32_t encodedSize = r.u32();
  if (r.shortOf) {
    why = "it is cut short before its inputs";
    return false;
  }
  // A tick takes at most 17 bytes, so 60 ticks may claim up to 1036.
  if (encodedSize > size_t{ticks} * kMaxEncodedBytesPerTick + 16) {
    why = "its inputs claim more bytes than its ticks can take";
    return false;
  }
  const char* encoded = nullptr;
  if (!r.take(encodedSize, encoded)) {
    why = "it is cut short in its inputs";
    return false;
  }
  if (r.at != bytes.size()) {
    why = "it goes on after its inputs";
    return false;
  }
  // Damage in the inputs is the replay's to report, at its tick.
  if (!decodeInputs(std::string_view(encoded, encodedSize), ticks, out.inputs, out.inputsDamage) &&
      out.inputsDamage.empty())
    out.inputsDamage = "its inputs are damaged";
  // True even with damaged inputs: callers must look at inputsDamage, and `inputs` may then be
  // shorter than `ticks`.
  return true;
}

bool readRunFile(const std::string& path, RunFile& out, std::string& why) {
  FileOpenError failure;
  std::FILE* file = openRegularFile(path.c_str(), "rb", &failure);
  if (file == nullptr) {
    why = failure.describe();
    return false;
  }
  // Its size as it stands (a file that grows meanwhile is read up to one
  // byte more than a run file may have, so it is refused for its size).
  struct stat st {};
  // When the size cannot be had, the limit itself serves as the size to read.
  const size_t size = fstat(fileno(file), &st) == 0 && st.st_size >= 0
                          ? std::min(static_cast<size_t>(st.st_size), kMaxRunFileBytes)
                          : kMaxRunFileBytes;
  std::string bytes(size + 1, '\0');
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  // Asked before fclose, after which the stream may no longer be used.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    why = "it could not be read";
    return false;
  }
  // Drops the unread padding, which decodeRunFile would otherwise take for bytes after the inputs.
  bytes.resize(got);
  return decodeRunFile(bytes, out, why);
}
