// Simple vector pictograms for buttons and icons, drawn into a box in two inks.
#pragma once

#include <cairo.h>

#include <string_view>

#include "canvas.h"

namespace vemo::skingen {

struct Ink {
  Rgb primary;
  Rgb accent;
};

// Draws the named glyph centred in the box; false (and nothing drawn) for an unknown name.
bool DrawGlyph(cairo_t* cr, std::string_view name, double x, double y, double w, double h, const Ink& ink);
bool IsKnownGlyph(std::string_view name);

// Text centred on (cx, cy) at `pixels` height, in a free face (CJK text falls back through
// fontconfig).
void DrawCentredText(cairo_t* cr, std::string_view utf8, double cx, double cy, double pixels, bool bold,
                     bool italic = false);

}  // namespace vemo::skingen
