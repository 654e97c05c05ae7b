/*
 * Walks a WAV's chunks from byte 12 and returns at the first data chunk or the first problem met.
 * The format fields are checked before the data chunk is measured by them, and the caller's
 * WavFormat is written only on success.
 */
#include "app/SoundFile.h"

#include <cstring>

namespace {

// Read as unsigned, so a byte of 0x80 or more is not sign-extended into the higher ones.
uint32_t le32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}
uint16_t le16(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

}  // namespace

std::string wavProblem(std::string_view bytes, WavFormat* format) {
  if (bytes.size() > kMaxSoundFileBytes) return "it is over 16 MiB, too large for a sound";
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return "not a WAV file";
  WavFormat f;
  bool haveFormat = false;
  // Chunks one after another: a four-letter name, a length, the body, and a
  // pad byte after a body of odd length. The sound is the first data chunk,
  // which Allegro reads after the format chunk before it.
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const char* chunk = bytes.data() + at;
    const uint32_t length = le32(chunk + 4);
    const size_t body = at + 8;
    // Cannot wrap: the loop condition keeps body within the file.
    const size_t left = bytes.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
      // Sixteen bytes cover the last field read below, the two at chunk + 22.
      if (length < 16 || length > left) return "its format chunk is cut short";
      if (le16(chunk + 8) != 1) return "not plain PCM";
      f.channels = le16(chunk + 10);
      f.rate = le32(chunk + 12);
      f.bits = le16(chunk + 22);
      if (f.channels < 1 || f.channels > 2)
        return "it has " + std::to_string(f.channels) + " channels, not one or two";
      if (f.rate < kMinSoundRate || f.rate > kMaxSoundRate)
        return "its rate, " + std::to_string(f.rate) + " a second, is not from 8000 to 192000";
      if (f.bits != 8 && f.bits != 16)
        return "its samples are " + std::to_string(f.bits) + "-bit, not 8- or 16-bit";
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return "its data comes before its format";
      // Bytes per frame: 16-bit stereo gives 2 * 2 = 4, so a length of 3 counts as empty.
      const uint32_t frame = f.channels * (f.bits / 8u);
      if (length < frame) return "it holds no sound (its data chunk is empty)";
      if (length > left)
        return "its header claims " + std::to_string(length) + " bytes of sound, more than the " +
               std::to_string(left) + " the file holds";
      f.dataBytes = length;
      if (format != nullptr) *format = f;
      return "";
    }
    if (length > left) break;
    // A body of 5 bytes at 20 puts the next chunk at 26. Even an empty chunk advances by 8, so the
    // loop ends.
    at = body + length + (length & 1u);
  }
  return haveFormat ? "it has no data chunk" : "it has no format chunk";
}
