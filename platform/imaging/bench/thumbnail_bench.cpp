// A 12-megapixel photograph to a 64x64 thumbnail: decoding at reduced scale against decoding
// it whole and scaling afterwards.
#include <benchmark/benchmark.h>

#include "encoders.h"

namespace {

using vemo::imaging::Image;

// 4000 x 3000 with the test pattern and some grain, so that it compresses like a photograph.
const std::vector<std::uint8_t>& photo() {
  static const std::vector<std::uint8_t> bytes = [] {
    Image image = vemo::imaging::testkit::MakePattern(4000, 3000);
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    std::uint32_t noise = 12345;
    for (int y = 0; y < 3000; ++y) {
      auto* row =
          reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + cairo_image_surface_get_stride(s) * y);
      for (int x = 0; x < 4000; ++x) {
        noise = noise * 1664525u + 1013904223u;
        row[x] ^= (noise >> 24) & 0x1F1F1F;
      }
    }
    cairo_surface_mark_dirty(s);
    return vemo::imaging::testkit::EncodeJpeg(s, 88);
  }();
  return bytes;
}

void BM_FullDecodeThenScale(benchmark::State& state) {
  const auto& bytes = photo();
  for (auto _ : state) {
    const auto decoded = vemo::imaging::Decode(bytes);
    const Image thumb = vemo::imaging::ScaleToFit(decoded.image, 64, 64);
    benchmark::DoNotOptimize(thumb.width());
  }
}
BENCHMARK(BM_FullDecodeThenScale)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The decode alone, for reference: the thumbnail path must beat even this by a wide margin.
void BM_FullDecodeOnly(benchmark::State& state) {
  const auto& bytes = photo();
  for (auto _ : state) benchmark::DoNotOptimize(vemo::imaging::Decode(bytes).image.width());
}
BENCHMARK(BM_FullDecodeOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ThumbnailDecode(benchmark::State& state) {
  const auto& bytes = photo();
  for (auto _ : state) {
    const auto thumb = vemo::imaging::DecodeThumbnail(bytes, 64, 64);
    benchmark::DoNotOptimize(thumb.image.width());
  }
}
BENCHMARK(BM_ThumbnailDecode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
