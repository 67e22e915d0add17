// Pictures for the viewer's tests: solid colours of a given size written where a test wants them,
// and the hand-over file that points at one of them.
#pragma once

#include <base/archive.h>
#include <imaging/imaging.h>
#include <support/scoped_session.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "encoders.h"

namespace vemo::jotterel::testing {

// A width x height picture of one colour, as PNG (exact colours) or JPEG.
inline std::string SolidPicture(int width, int height, COLORREF colour, bool jpeg = false) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const std::vector<std::uint8_t> bytes =
      jpeg ? imaging::testkit::EncodeJpeg(surface, 95) : imaging::testkit::EncodePng(surface);
  cairo_surface_destroy(surface);
  return std::string(bytes.begin(), bytes.end());
}

inline std::string PhotoPathFile(const std::wstring& path) {
  ArchiveWriter writer;
  writer.WriteString(path);
  const auto& bytes = writer.Bytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

inline void HandOver(const test::ScopedSession& session, const std::wstring& path) {
  session.WriteFile("NAND FLASH/Profile/Photo.path", PhotoPathFile(path));
}

// Colours a test can tell apart from black and from each other after scaling.
constexpr COLORREF kRed = RGB(220, 30, 40);
constexpr COLORREF kGreen = RGB(30, 200, 60);
constexpr COLORREF kBlue = RGB(40, 50, 210);

inline bool Near(COLORREF a, COLORREF b, int tolerance = 6) {
  const auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(GetRValue(a), GetRValue(b)) <= tolerance && d(GetGValue(a), GetGValue(b)) <= tolerance &&
         d(GetBValue(a), GetBValue(b)) <= tolerance;
}

}  // namespace vemo::jotterel::testing
