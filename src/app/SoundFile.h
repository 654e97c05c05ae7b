#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The sounds are outside input, like the images: a file under a sound's
// name may be anything. Allegro's mixer trusts a sample's header (a rate of
// 4294967295, a data chunk of no bytes or one claiming more than the file
// holds crash its thread or make it take gigabytes), so a sound file is
// read whole, within a size bound, and its header checked here before
// Allegro sees a byte of it.
//
// Playable: a RIFF WAVE file of 8- or 16-bit PCM, one or two channels, a
// rate of 8,000 to 192,000 a second, with a data chunk of at least one
// frame that lies wholly inside the file.
struct WavFormat {
  uint32_t rate = 0;
  uint16_t channels = 0, bits = 0;
  uint32_t dataBytes = 0;
};

constexpr size_t kMaxSoundFileBytes = size_t{16} << 20;  // 16 MiB: about 45 s of stereo at 48 kHz
constexpr uint32_t kMinSoundRate = 8000, kMaxSoundRate = 192000;

// "" when `bytes` hold a playable WAV (its format in `format`), else what
// is wrong with it, a short phrase.
std::string wavProblem(std::string_view bytes, WavFormat* format = nullptr);
