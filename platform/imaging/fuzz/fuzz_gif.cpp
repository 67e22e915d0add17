// Feeds arbitrary or seed-derived bytes to the GIF decoder. The pixel cap is lowered so that
// the fuzzer's memory limit is about hostile structure, not honest large pictures.
#include <cstddef>
#include <cstdint>

#include "../src/decoders.h"
#include "encoders.h"
#include "shaped_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> seed = [] {
    vemo::imaging::testkit::GifFrame frame;
    frame.screenWidth = frame.width = 9;
    frame.screenHeight = frame.height = 6;
    frame.palette = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    frame.transparent = 2;
    frame.interlaced = true;
    for (int i = 0; i < 54; ++i) frame.indices.push_back(static_cast<std::uint8_t>(i % 3));
    return vemo::imaging::testkit::EncodeGif(frame);
  }();
  std::vector<std::uint8_t> file = shapeInput(data, size, seed);
  vemo::imaging::DecodeOptions options;
  options.maxPixels = 4u * 1024 * 1024;
  vemo::imaging::Image image;
  const auto status = vemo::imaging::detail::decodeGif(file, options, image);
  if (status == vemo::imaging::DecodeStatus::Ok && (image.width() <= 0 || image.height() <= 0)) __builtin_trap();
  return 0;
}
