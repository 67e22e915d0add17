// A skin image read in the test's own process, to compare with what a program shows.
#pragma once

#include <optional>
#include <vector>

#include <base/wintypes.h>

namespace vemo::test {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;

  COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The current skin's image of that name, nothing when the skin lacks it.
std::optional<Picture> LoadSkinPicture(const wchar_t* name);

}  // namespace vemo::test
