// One pixel of an X server's screen, read straight from the server: far cheaper than a picture
// of the whole window, so that a wait for a change sees it within a fraction of a millisecond.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class PixelProbe {
 public:
  explicit PixelProbe(const std::string& display);
  ~PixelProbe();
  PixelProbe(const PixelProbe&) = delete;
  PixelProbe& operator=(const PixelProbe&) = delete;

  // The pixel at a screen point as 0x00RRGGBB, nothing when it cannot be read.
  std::optional<std::uint32_t> At(int x, int y);

 private:
  void* display_ = nullptr;  // Display*, kept out of this header: Xlib's macros clash with ours
};
