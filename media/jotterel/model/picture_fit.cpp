/*
 * Works out where a picture goes on the screen and reads its size from the file header.
 * ProbePictureSize picks the format by its leading bytes and checks the length before it reads a
 * field, since the byte readers do no bounds check. Sizes pass through Positive, so a returned
 * size fits a LONG and is above zero, as FitPicture needs.
 */
#include "jotterel/picture_fit.h"

#include <algorithm>
#include <cstdlib>

namespace vemo::jotterel {

RECT FitPicture(int width, int height) {
  if (width <= 0 || height <= 0) return RECT{0, 0, 0, 0};
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  // Compared before it is made an int: a picture thousands of times wider than high gives more
  // than an int holds.
  const float acrossExact = ratio * static_cast<float>(kScreenHeight);
  // The limit is 801 because the cast drops the fraction: 800.9 still fills the width exactly.
  // 1600 x 1200 gives 640, so x is 80 and the rectangle spans 80..720. An odd 639 also gives 80,
  // and the equal margins make it 640 wide.
  if (acrossExact < static_cast<float>(kScreenWidth + 1)) {
    const int x = (kScreenWidth - static_cast<int>(acrossExact)) / 2;
    return RECT{x, 0, kScreenWidth - x, kScreenHeight};
  }
  // 1000 x 200 has ratio 5, which gives 160 down and the rows 160..320.
  const int down = static_cast<int>(static_cast<float>(kScreenWidth) / ratio);
  const int y = (kScreenHeight - down) / 2;
  return RECT{0, y, kScreenWidth, kScreenHeight - y};
}

namespace {

std::uint32_t Big16(std::span<const std::uint8_t> b, std::size_t at) { return (b[at] << 8) | b[at + 1]; }
std::uint32_t Big32(std::span<const std::uint8_t> b, std::size_t at) { return (Big16(b, at) << 16) | Big16(b, at + 2); }
std::uint32_t Little16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::int32_t Little32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(Little16(b, at) | (Little16(b, at + 2) << 16));
}

std::optional<SIZE> Positive(std::int64_t width, std::int64_t height) {
  // Taken as 64 bits so that a PNG field of 0x80000000 or more is refused here instead of turning
  // negative.
  if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return std::nullopt;
  return SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
}

// The first frame header (SOF0..SOF15 but the table markers C4, C8 and CC) before the scan.
std::optional<SIZE> JpegSize(std::span<const std::uint8_t> b) {
  std::size_t at = 2;
  while (at + 1 < b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    // Moves on by one byte only, as the second FF may itself introduce the marker.
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA || at + 2 > b.size()) return std::nullopt;
    const std::size_t length = Big16(b, at);
    if (length < 2) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Length, precision, height and width take 7 bytes, with height stored before width.
      if (length < 7 || at + 7 > b.size()) return std::nullopt;
      return Positive(Big16(b, at + 5), Big16(b, at + 3));
    }
    // The length counts its own two bytes, so this lands on the next marker: from 4, a length of
    // 16 leads to 20.
    at += length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SIZE> ProbePictureSize(std::span<const std::uint8_t> b) {
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) return JpegSize(b);
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() >= 24 && std::equal(kPng, kPng + 8, b.begin()) && b[12] == 'I' && b[13] == 'H' && b[14] == 'D' &&
      b[15] == 'R') {
    return Positive(Big32(b, 16), Big32(b, 20));
  }
  if (b.size() >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') return Positive(Little16(b, 6), Little16(b, 8));
  if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
    const std::int32_t header = Little32(b, 14);
    if (header == 12) return Positive(Little16(b, 18), Little16(b, 20));
    // A negative height marks a BMP stored top row first. It is widened before llabs, so
    // -2147483648 becomes 2147483648 without overflow and Positive refuses it.
    if (header >= 40) return Positive(Little32(b, 18), std::llabs(static_cast<long long>(Little32(b, 22))));
  }
  return std::nullopt;
}

}  // namespace vemo::jotterel
