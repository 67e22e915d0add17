// Where a picture goes on the 800 x 480 screen: scaled to touch two opposite edges, centred on the
// other axis. The arithmetic is single precision, so results match the unit's to the pixel.
#pragma once

#include <base/wintypes.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vemo::jotterel {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;

// The destination rectangle of a width x height picture; empty for a size that is not positive.
RECT FitPicture(int width, int height);

// The size a picture file declares in its header (JPEG, PNG, GIF or BMP), read without decoding;
// nothing when the header is missing, cut short or declares no pixels.
std::optional<SIZE> ProbePictureSize(std::span<const std::uint8_t> bytes);

}  // namespace vemo::jotterel
