// Feeds arbitrary or seed-derived bytes to the BMP decoder. The pixel cap is lowered so that
// the fuzzer's memory limit is about hostile structure, not honest large pictures.
#include <cstddef>
#include <cstdint>

#include "../src/decoders.h"
#include "encoders.h"
#include "shaped_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> seed = [] {
    const auto image = vemo::imaging::testkit::MakePattern(13, 7);
    return vemo::imaging::EncodeBmp(image.surface(), vemo::imaging::BmpLayout::BottomUp24);
  }();
  std::vector<std::uint8_t> file = shapeInput(data, size, seed);
  vemo::imaging::DecodeOptions options;
  options.maxPixels = 4u * 1024 * 1024;
  vemo::imaging::Image image;
  const auto status = vemo::imaging::detail::decodeBmp(file, options, image);
  if (status == vemo::imaging::DecodeStatus::Ok && (image.width() <= 0 || image.height() <= 0)) __builtin_trap();
  return 0;
}
