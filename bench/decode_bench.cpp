// The image decoder against files made to hold it up: a progressive JPEG of
// 50,000 nearly empty scans (refused once it passes kMaxJpegScans), beside
// an ordinary progressive JPEG of the same size for scale. No window.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "gfx/ImageDecode.h"

namespace {

// Decodes into one reused row, as a probe does: the cost is the decoder's.
class RowSink : public PixelSink {
 public:
  uint8_t* allocate(int width, int, ptrdiff_t& pitch) override {
    row.assign(static_cast<size_t>(width) * 3, 0);
    pitch = 0;  // every row into the same memory
    return row.data();
  }

 private:
  std::vector<uint8_t> row;
};

DecodeStatus decode(const std::string& bytes) {
  std::FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  RowSink sink;
  ImageSize size;
  DecodeStatus status =
      decodeImage(f, PixelLayout::Rgb, ImageLimits{16384, 16384LL * 16384LL}, sink, size);
  std::fclose(f);
  return status;
}

// range(0): the side; range(1): the scans in the file.
void DecodeProgressiveJpeg(benchmark::State& state) {
  int side = static_cast<int>(state.range(0)), scans = static_cast<int>(state.range(1));
  std::string jpeg = jpegWithScans(side, side, scans);
  DecodeStatus status = DecodeStatus::Ok;
  for (auto _ : state) status = decode(jpeg);
  state.counters["refused"] = status == DecodeStatus::TooManyScans ? 1 : 0;
  state.counters["file KB"] = static_cast<double>(jpeg.size()) / 1000.0;
}

}  // namespace

BENCHMARK(DecodeProgressiveJpeg)
    ->Args({2048, 10})
    ->Args({2048, 50000})
    ->Args({8192, 50000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_MAIN();
