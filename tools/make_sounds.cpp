// Writes the game's sounds into assets/sounds/, synthesised here from sine
// waves and a seeded noise, so the same program writes the same bytes on
// every machine:
//
//   build/tools/make_sounds [ASSETS_FOLDER]     (default: assets)
//
// Every sound is a 16-bit mono WAV at 22050 samples a second, well under
// 100 kB: a footstep, a soft bump, a sparkling loop for the particles, a
// chime for the goal and a click for the pause panel.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;  // -1 to 1

// A small deterministic noise (xorshift), not the platform's rand.
struct Noise {
  uint32_t state = 0x9E3779B9u;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

Samples silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0); }

// A footstep on grass: a short burst of darkened noise over a low thump.
Samples step() {
  Samples s = silence(0.13);
  Noise noise;
  double low = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    low += (noise.next() - low) * 0.18;  // a one-pole low-pass: a soft crunch
    double crunch = low * std::exp(-t * 38.0);
    double thump = std::sin(2.0 * kPi * 95.0 * t) * std::exp(-t * 30.0);
    s[i] = 0.55 * crunch + 0.45 * thump;
  }
  return s;
}

// A wall met: a soft, low knock.
Samples bump() {
  Samples s = silence(0.22);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = 70.0 + 40.0 * std::exp(-t * 25.0);  // the pitch sags as it fades
    s[i] = 0.8 * std::sin(2.0 * kPi * f * t) * std::exp(-t * 18.0) * std::min(1.0, t * 400.0);
  }
  return s;
}

// The particles' shimmer: high partials, each beating a whole number of
// times a second, so one second loops without a seam.
Samples sparkle() {
  Samples s = silence(1.0);
  const double partials[][3] = {{1760.0, 3.0, 0.3}, {2217.0, 5.0, 0.25}, {2637.0, 7.0, 0.2},
                                {3520.0, 4.0, 0.12}};
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double v = 0.0;
    for (const auto& p : partials) v += p[2] * std::sin(2.0 * kPi * p[0] * t) *
                                        (0.5 + 0.5 * std::sin(2.0 * kPi * p[1] * t));
    s[i] = 0.6 * v;
  }
  return s;
}

// The goal: three bell tones rising, each with its own fading overtones.
Samples chime() {
  Samples s = silence(1.4);
  const double notes[] = {1046.5, 1318.5, 1568.0};
  for (int n = 0; n < 3; ++n) {
    size_t start = static_cast<size_t>(0.12 * n * kRate);
    for (size_t i = start; i < s.size(); ++i) {
      double t = static_cast<double>(i - start) / kRate;
      double attack = std::min(1.0, t * 300.0);
      double f = notes[n];
      double bell = std::sin(2.0 * kPi * f * t) * std::exp(-t * 3.0) +
                    0.4 * std::sin(2.0 * kPi * f * 2.76 * t) * std::exp(-t * 6.0) +
                    0.2 * std::sin(2.0 * kPi * f * 5.4 * t) * std::exp(-t * 11.0);
      s[i] += 0.28 * attack * bell;
    }
  }
  return s;
}

// The pause panel: a short, dry click.
Samples click() {
  Samples s = silence(0.045);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    s[i] = 0.7 * std::sin(2.0 * kPi * 1900.0 * t) * std::exp(-t * 140.0);
  }
  return s;
}

void put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void put32(std::string& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xFFFF));
  put16(out, static_cast<uint16_t>(v >> 16));
}

std::string wav(const Samples& s) {
  std::string data;
  for (double v : s) {
    double c = std::fmax(-1.0, std::fmin(1.0, v));
    put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0))));
  }
  std::string out = "RIFF";
  put32(out, static_cast<uint32_t>(36 + data.size()));
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, static_cast<uint32_t>(data.size()));
  return out + data;
}

bool write(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = std::string(argc > 1 ? argv[1] : "assets") + "/sounds";
  const struct {
    const char* name;
    Samples samples;
  } sounds[] = {{"step.wav", step()},   {"bump.wav", bump()},   {"sparkle_loop.wav", sparkle()},
                {"chime.wav", chime()}, {"click.wav", click()}};
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "make_sounds: could not make %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return 1;
  }
  for (const auto& s : sounds) {
    std::string path = folder + "/" + s.name;
    if (!write(path, wav(s.samples))) {
      std::fprintf(stderr, "make_sounds: could not write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
