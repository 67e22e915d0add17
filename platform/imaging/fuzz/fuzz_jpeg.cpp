// Feeds arbitrary or seed-derived bytes to the JPEG decoder. The pixel cap is lowered so that
// the fuzzer's memory limit is about hostile structure, not honest large pictures.
#include <cstddef>
#include <cstdint>

#include "../src/decoders.h"
#include "encoders.h"
#include "shaped_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> progressive = [] {
    const auto image = vemo::imaging::testkit::MakePattern(40, 24);
    return vemo::imaging::testkit::EncodeJpeg(image.surface(), 75, true);
  }();
  // A sequential one with restart markers, for the thumbnails' quick decoder.
  static const std::vector<std::uint8_t> sequential = [] {
    const auto image = vemo::imaging::testkit::MakePattern(40, 24);
    vemo::imaging::testkit::JpegForm form;
    form.quality = 75;
    form.restartRows = 1;
    return vemo::imaging::testkit::EncodeJpeg(image.surface(), form);
  }();
  const bool quick = size > 1 && (data[size - 2] & 1);
  std::vector<std::uint8_t> file = shapeInput(data, size, quick ? sequential : progressive);
  vemo::imaging::DecodeOptions options;
  options.maxPixels = 4u * 1024 * 1024;
  // The last byte picks a reduced-scale decode, so that every scale path is reached.
  if (size > 0 && (data[size - 1] & 1)) {
    options.fitWidth = 1 + data[size - 1] / 2;
    options.fitHeight = 1 + data[size - 1] / 4;
  }
  vemo::imaging::Image image;
  const auto status = vemo::imaging::detail::decodeJpeg(file, options, image);
  if (status == vemo::imaging::DecodeStatus::Ok && (image.width() <= 0 || image.height() <= 0)) __builtin_trap();
  return 0;
}
