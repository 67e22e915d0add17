// Reads a rectangle of an X window's pixels over a connection of its own (kept apart from the other
// headers: Xlib's macros clash with them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class XRegionReader {
 public:
  explicit XRegionReader(const std::string& display);
  ~XRegionReader();
  XRegionReader(const XRegionReader&) = delete;
  XRegionReader& operator=(const XRegionReader&) = delete;

  std::vector<unsigned long> Read(std::uint64_t window, int x, int y, int width, int height);

 private:
  void* display_ = nullptr;
};
