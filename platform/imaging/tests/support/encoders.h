// Test pictures, made at test time with our BMP writer, cairo's PNG writer and the JPEG and GIF
// encoders of libjpeg and giflib.
#pragma once

#include <cstdint>
#include <vector>

#include <imaging/imaging.h>

namespace vemo::imaging::testkit {

// An RGB24 picture whose colour says where a pixel is: red = x * 255 / (w - 1), green = y * 255 /
// (h - 1), blue 128 on the left half and 0 on the right.
Image MakePattern(int width, int height);

std::vector<std::uint8_t> EncodePng(cairo_surface_t* surface);
std::vector<std::uint8_t> EncodeJpeg(cairo_surface_t* surface, int quality = 90, bool progressive = false);

// The forms a JPEG file may take.
struct JpegForm {
  int quality = 90;
  bool progressive = false;
  bool grey = false;
  // The luma's sampling factors: 2 x 2 halves the chroma both ways, 1 x 1 keeps it whole.
  int lumaWide = 2, lumaHigh = 2;
  int restartRows = 0;     // a restart marker after every so many MCU rows (0: none)
  bool optimized = false;  // Huffman tables made for the picture, with longer codes
};
std::vector<std::uint8_t> EncodeJpeg(cairo_surface_t* surface, const JpegForm& form);

// A four-component JPEG with the Adobe marker, so its values are read as inverted CMYK (255 = no ink).
std::vector<std::uint8_t> EncodeCmykJpeg(int width, int height, const std::vector<std::uint8_t>& cmyk);

struct GifFrame {
  int screenWidth = 0, screenHeight = 0;
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> indices;  // width * height, row by row
  std::vector<COLORREF> palette;      // up to 256 colours
  int transparent = -1;
  bool interlaced = false;
};
std::vector<std::uint8_t> EncodeGif(const GifFrame& frame);

}  // namespace vemo::imaging::testkit
