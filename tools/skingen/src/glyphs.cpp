/*
 * Keeps a table from glyph name to drawing function and maps the unit square those functions draw
 * in onto a caller's box. DrawGlyph saves the cairo state, moves the origin to the box centre,
 * scales, sets the primary ink and runs the function, then restores, so a glyph may change colour,
 * rotation or line style without cleaning up. The current path is not part of that saved state, so
 * each glyph has to fill or stroke what it builds. The small helpers differ in this: some only add
 * to the path, others paint at once with the current source. Text goes through Pango and works in
 * the same unit space.
 */
#include "glyphs.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vemo::skingen {
namespace {

// Every glyph draws in a unit square centred on the origin (-0.5..0.5 both ways).
using GlyphFn = std::function<void(cairo_t*, const Ink&)>;

// Adds to the path without painting, so several lines can share one Stroke.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}

void Stroke(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Fills at once, together with anything still pending in the path, so stroke or fill earlier
// shapes first and set the colour before the call.
void Triangle(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void Rect(cairo_t* cr, double x, double y, double w, double h, double r = 0.02) {
  RoundedRect(cr, x, y, w, h, r);
  cairo_fill(cr);
}

// Path only; the caller chooses fill or stroke. The new sub-path keeps cairo from drawing a line
// from the current point to the start of the arc.
void Circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

// Right-pointing triangle of height h with its left edge at x.
void PlayTriangle(cairo_t* cr, double x, double w, double h) { Triangle(cr, x, -h / 2, x + w, 0, x, h / 2); }
// The mirror of PlayTriangle: x is still the left edge, but that is now where the tip lies.
void BackTriangle(cairo_t* cr, double x, double w, double h) { Triangle(cr, x + w, -h / 2, x, 0, x + w, h / 2); }

void Handset(cairo_t* cr) {
  // A receiver: a thick arc with the ear and mouth pieces at its ends.
  cairo_save(cr);
  cairo_rotate(cr, -M_PI / 4);
  // The arc runs from 216 to 324 degrees, over the top, and ends near (-0.29, 0.09) and (0.29,
  // 0.09), where the two end pieces below cover its caps.
  cairo_arc(cr, 0, 0.3, 0.36, M_PI * 1.2, M_PI * 1.8);
  Stroke(cr, 0.15);
  for (double side : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, side * 0.3, 0.14);
    // The sign of side mirrors the tilt, so both pieces lean symmetrically.
    cairo_rotate(cr, side * 0.55);
    RoundedRect(cr, -0.14, -0.08, 0.28, 0.2, 0.06);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

// Both circles run the same way round, so the default winding rule would fill the hole; even-odd
// leaves it open. For r = 0.42 the hole has radius 0.092 and the highlights lie at radius 0.294.
void Disc(cairo_t* cr, const Ink& ink, double r) {
  Circle(cr, 0, 0, r);
  Circle(cr, 0, 0, r * 0.22);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetSource(cr, ink.primary);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  SetSource(cr, ink.accent);
  // The two highlights face each other: -162 to -99 degrees here, and the same span turned by 180
  // degrees, 18 to 81, below.
  cairo_arc(cr, 0, 0, r * 0.7, -M_PI * 0.9, -M_PI * 0.55);
  Stroke(cr, r * 0.12);
  cairo_arc(cr, 0, 0, r * 0.7, M_PI * 0.1, M_PI * 0.45);
  Stroke(cr, r * 0.12);
}

void RepeatLoop(cairo_t* cr) {
  RoundedRect(cr, -0.34, -0.2, 0.68, 0.4, 0.14);
  Stroke(cr, 0.08);
}

// Built on the first call and shared afterwards. The string_view keys are valid for the whole run
// because they point at literals. Each function starts with the primary ink as source and switches
// to the accent itself; shapes painted later cover earlier ones, so the order of calls within a
// glyph matters.
const std::map<std::string_view, GlyphFn>& Glyphs() {
  static const std::map<std::string_view, GlyphFn> glyphs = {
      {"tick",
       [](cairo_t* cr, const Ink&) {
         cairo_move_to(cr, -0.3, 0.0);
         cairo_line_to(cr, -0.08, 0.22);
         cairo_line_to(cr, 0.32, -0.24);
         Stroke(cr, 0.13);
       }},
      {"cross",
       [](cairo_t* cr, const Ink&) {
         Line(cr, -0.22, -0.22, 0.22, 0.22);
         Line(cr, 0.22, -0.22, -0.22, 0.22);
         Stroke(cr, 0.12);
       }},
      {"minus",
       [](cairo_t* cr, const Ink&) {
         Line(cr, -0.24, 0.16, 0.24, 0.16);
         Stroke(cr, 0.12);
       }},
      {"up", [](cairo_t* cr, const Ink&) { Triangle(cr, 0, -0.3, 0.32, 0.2, -0.32, 0.2); }},
      {"down", [](cairo_t* cr, const Ink&) { Triangle(cr, 0, 0.3, 0.32, -0.2, -0.32, -0.2); }},
      {"page_up",
       [](cairo_t* cr, const Ink&) {
         Rect(cr, -0.3, -0.36, 0.6, 0.08);
         Triangle(cr, 0, -0.22, 0.28, 0.04, -0.28, 0.04);
         Triangle(cr, 0, 0.06, 0.28, 0.32, -0.28, 0.32);
       }},
      {"page_down",
       [](cairo_t* cr, const Ink&) {
         // This is page_up with the sign of each y turned: the bar at -0.36..-0.28 becomes
         // 0.28..0.36, and the arrows point down.
         Rect(cr, -0.3, 0.28, 0.6, 0.08);
         Triangle(cr, 0, 0.22, 0.28, -0.04, -0.28, -0.04);
         Triangle(cr, 0, -0.06, 0.28, -0.32, -0.28, -0.32);
       }},
      {"play", [](cairo_t* cr, const Ink&) { PlayTriangle(cr, -0.2, 0.46, 0.56); }},
      {"pause",
       [](cairo_t* cr, const Ink&) {
         Rect(cr, -0.24, -0.28, 0.16, 0.56);
         Rect(cr, 0.08, -0.28, 0.16, 0.56);
       }},
      {"playpause",
       [](cairo_t* cr, const Ink&) {
         PlayTriangle(cr, -0.38, 0.34, 0.44);
         Rect(cr, 0.06, -0.22, 0.11, 0.44);
         Rect(cr, 0.24, -0.22, 0.11, 0.44);
       }},
      {"prev",
       [](cairo_t* cr, const Ink&) {
         // The pieces touch without gaps: bar -0.34..-0.26, triangles -0.26..0.02 and 0.02..0.30.
         // The next glyph is the same figure mirrored, so change both together.
         Rect(cr, -0.34, -0.24, 0.08, 0.48);
         BackTriangle(cr, -0.26, 0.28, 0.48);
         BackTriangle(cr, 0.02, 0.28, 0.48);
       }},
      {"next",
       [](cairo_t* cr, const Ink&) {
         PlayTriangle(cr, -0.30, 0.28, 0.48);
         PlayTriangle(cr, -0.02, 0.28, 0.48);
         Rect(cr, 0.26, -0.24, 0.08, 0.48);
       }},
      {"seek_up",
       [](cairo_t* cr, const Ink& ink) {
         PlayTriangle(cr, -0.36, 0.3, 0.5);
         PlayTriangle(cr, -0.06, 0.3, 0.5);
         // The triangles are already painted, so the accent reaches only the bar.
         SetSource(cr, ink.accent);
         Rect(cr, 0.26, -0.25, 0.09, 0.5);
       }},
      {"seek_down",
       [](cairo_t* cr, const Ink& ink) {
         BackTriangle(cr, 0.06, 0.3, 0.5);
         BackTriangle(cr, -0.24, 0.3, 0.5);
         SetSource(cr, ink.accent);
         Rect(cr, -0.35, -0.25, 0.09, 0.5);
       }},
      {"menu",
       [](cairo_t* cr, const Ink&) {
         // Bars 0.09 high at steps of 0.18 leave gaps as tall as the bars.
         for (double y : {-0.22, -0.04, 0.14}) Rect(cr, -0.3, y, 0.6, 0.09, 0.04);
       }},
      {"slideshow",
       [](cairo_t* cr, const Ink&) {
         RoundedRect(cr, -0.42, -0.32, 0.84, 0.64, 0.06);
         Stroke(cr, 0.08);
         PlayTriangle(cr, -0.1, 0.26, 0.32);
       }},
      {"handset", [](cairo_t* cr, const Ink&) { Handset(cr); }},
      {"hangup",
       [](cairo_t* cr, const Ink&) {
         // Adds to Handset's own turn of -45 degrees, giving 90 degrees clockwise in all.
         // DrawGlyph's restore undoes it.
         cairo_rotate(cr, M_PI * 0.75);
         Handset(cr);
       }},
      {"help", [](cairo_t* cr, const Ink&) { DrawCentredText(cr, "?", 0, 0.02, 0.8, true); }},
      {"shuffle",
       [](cairo_t* cr, const Ink&) {
         // Two mirrored curves cross between the rows and end at x = 0.26, slightly inside the
         // arrowheads that start at 0.22, so no gap shows at the joins.
         cairo_move_to(cr, -0.38, -0.2);
         cairo_curve_to(cr, -0.05, -0.2, 0.0, 0.2, 0.26, 0.2);
         cairo_move_to(cr, -0.38, 0.2);
         cairo_curve_to(cr, -0.05, 0.2, 0.0, -0.2, 0.26, -0.2);
         Stroke(cr, 0.08);
         Triangle(cr, 0.22, -0.32, 0.4, -0.2, 0.22, -0.08);
         Triangle(cr, 0.22, 0.08, 0.4, 0.2, 0.22, 0.32);
       }},
      {"repeat",
       [](cairo_t* cr, const Ink& ink) {
         RepeatLoop(cr);
         SetSource(cr, ink.accent);
         Triangle(cr, 0.02, -0.32, 0.18, -0.2, 0.02, -0.08);
         Triangle(cr, -0.02, 0.08, -0.18, 0.2, -0.02, 0.32);
       }},
      {"repeat_one",
       [](cairo_t* cr, const Ink& ink) {
         RepeatLoop(cr);
         // Unlike in repeat, the arrowheads stay in the primary ink here; the switch to the accent
         // comes after them and marks the digit alone.
         Triangle(cr, 0.02, -0.32, 0.18, -0.2, 0.02, -0.08);
         Triangle(cr, -0.02, 0.08, -0.18, 0.2, -0.02, 0.32);
         SetSource(cr, ink.accent);
         DrawCentredText(cr, "1", 0, 0, 0.3, true);
       }},
      {"navigation",
       [](cairo_t* cr, const Ink& ink) {
         Circle(cr, 0, 0, 0.42);
         Stroke(cr, 0.05);
         SetSource(cr, ink.accent);
         cairo_move_to(cr, 0, -0.32);
         cairo_line_to(cr, 0.22, 0.28);
         // This point sits above the two lower corners at y = 0.28 and cuts the notch into the
         // needle's base.
         cairo_line_to(cr, 0, 0.14);
         cairo_line_to(cr, -0.22, 0.28);
         cairo_close_path(cr);
         cairo_fill(cr);
       }},
      {"radio",
       [](cairo_t* cr, const Ink& ink) {
         // Drawn before the body, whose top edge at y = -0.14 then covers the lower end of this
         // line.
         Line(cr, -0.22, -0.12, 0.3, -0.42);
         Stroke(cr, 0.05);
         RoundedRect(cr, -0.44, -0.14, 0.88, 0.48, 0.08);
         cairo_fill(cr);
         SetSource(cr, ink.accent);
         Circle(cr, -0.2, 0.1, 0.13);
         cairo_fill(cr);
         for (double y : {-0.02, 0.1, 0.22}) Line(cr, 0.06, y, 0.34, y);
         Stroke(cr, 0.04);
       }},
      {"dvd", [](cairo_t* cr, const Ink& ink) { Disc(cr, ink, 0.42); }},
      {"music",
       [](cairo_t* cr, const Ink&) {
         // Points are transformed when they are added and the path survives cairo_restore, so both
         // stretched note heads can be filled by the single fill further down. Each reaches 0.13
         // to the side, far enough to run into its stem.
         cairo_save(cr);
         cairo_translate(cr, -0.2, 0.24);
         cairo_scale(cr, 1.3, 1);
         Circle(cr, 0, 0, 0.1);
         cairo_restore(cr);
         cairo_save(cr);
         cairo_translate(cr, 0.22, 0.16);
         cairo_scale(cr, 1.3, 1);
         Circle(cr, 0, 0, 0.1);
         cairo_restore(cr);
         cairo_fill(cr);
         Rect(cr, -0.1, -0.3, 0.06, 0.54, 0.0);
         Rect(cr, 0.32, -0.38, 0.06, 0.54, 0.0);
         // The slanted beam runs between the outer edges of the stems, from -0.1 to 0.38, so the
         // three parts read as one shape.
         cairo_move_to(cr, -0.1, -0.3);
         cairo_line_to(cr, 0.38, -0.38);
         cairo_line_to(cr, 0.38, -0.26);
         cairo_line_to(cr, -0.1, -0.18);
         cairo_close_path(cr);
         cairo_fill(cr);
       }},
      {"network",
       [](cairo_t* cr, const Ink& ink) {
         Circle(cr, 0, 0, 0.4);
         Stroke(cr, 0.06);
         // The narrow scale shapes the ellipse, 0.18 to each side, and is undone before the
         // stroke; stroking inside it would thin the pen at the sides.
         cairo_save(cr);
         cairo_scale(cr, 0.45, 1);
         Circle(cr, 0, 0, 0.4);
         cairo_restore(cr);
         Stroke(cr, 0.05);
         SetSource(cr, ink.accent);
         Line(cr, -0.4, 0, 0.4, 0);
         // The circle of radius 0.4 is about 0.346 wide to each side at y = 0.2, so 0.34 brings
         // these lines just up to it.
         Line(cr, -0.34, -0.2, 0.34, -0.2);
         Line(cr, -0.34, 0.2, 0.34, 0.2);
         Stroke(cr, 0.04);
       }},
      {"grid",
       [](cairo_t* cr, const Ink& ink) {
         for (int row = 0; row < 3; ++row) {
           for (int col = 0; col < 3; ++col) {
             SetSource(cr, row == 1 && col == 1 ? ink.accent : ink.primary);
             // Squares of 0.22 at steps of 0.27 span -0.38..0.38, so the block is centred.
             Rect(cr, -0.38 + col * 0.27, -0.38 + row * 0.27, 0.22, 0.22, 0.05);
           }
         }
       }},
      {"bluetooth",
       [](cairo_t* cr, const Ink& ink) {
         SetSource(cr, ink.accent);
         // The radius is half the width, which rounds the ends into full half circles.
         RoundedRect(cr, -0.26, -0.44, 0.52, 0.88, 0.26);
         cairo_fill(cr);
         SetSource(cr, ink.primary);
         // One continuous line through six points, so the joins are rounded and there is no cap
         // inside the figure.
         cairo_move_to(cr, -0.14, -0.14);
         cairo_line_to(cr, 0.14, 0.14);
         cairo_line_to(cr, 0, 0.3);
         cairo_line_to(cr, 0, -0.3);
         cairo_line_to(cr, 0.14, -0.14);
         cairo_line_to(cr, -0.14, 0.14);
         Stroke(cr, 0.06);
       }},
      {"video",
       [](cairo_t* cr, const Ink& ink) {
         Rect(cr, -0.42, -0.2, 0.56, 0.42, 0.06);
         Triangle(cr, 0.18, 0.01, 0.42, -0.18, 0.42, 0.2);
         SetSource(cr, ink.accent);
         Circle(cr, -0.26, -0.32, 0.1);
         Circle(cr, -0.02, -0.32, 0.1);
         cairo_fill(cr);
       }},
      {"player",
       [](cairo_t* cr, const Ink& ink) {
         Rect(cr, -0.24, -0.42, 0.48, 0.84, 0.08);
         SetSource(cr, ink.accent);
         Rect(cr, -0.17, -0.35, 0.34, 0.28, 0.03);
         Circle(cr, 0, 0.19, 0.15);
         Stroke(cr, 0.06);
       }},
      {"tv",
       [](cairo_t* cr, const Ink& ink) {
         RoundedRect(cr, -0.44, -0.3, 0.88, 0.56, 0.06);
         Stroke(cr, 0.07);
         SetSource(cr, ink.accent);
         Rect(cr, -0.36, -0.22, 0.72, 0.4, 0.02);
         SetSource(cr, ink.primary);
         // The legs meet at (0, 0.28), under the lower edge of the stroked frame, and need the
         // primary ink back after the screen.
         Line(cr, -0.16, 0.4, 0, 0.28);
         Line(cr, 0.16, 0.4, 0, 0.28);
         Stroke(cr, 0.05);
       }},
      {"folder",
       [](cairo_t* cr, const Ink& ink) {
         SetSource(cr, ink.accent);
         cairo_move_to(cr, -0.42, -0.3);
         cairo_line_to(cr, -0.14, -0.3);
         cairo_line_to(cr, -0.06, -0.2);
         cairo_line_to(cr, 0.42, -0.2);
         cairo_line_to(cr, 0.42, 0.32);
         cairo_line_to(cr, -0.42, 0.32);
         cairo_close_path(cr);
         cairo_fill(cr);
         SetSource(cr, ink.primary);
         // The front is laid over the accent back and starts at y = -0.1, leaving the tab and a
         // band above it visible. Its slanted right side shows a sliver of the back as well.
         cairo_move_to(cr, -0.42, -0.1);
         cairo_line_to(cr, 0.42, -0.1);
         cairo_line_to(cr, 0.36, 0.32);
         cairo_line_to(cr, -0.42, 0.32);
         cairo_close_path(cr);
         cairo_fill(cr);
       }},
      {"notes",
       [](cairo_t* cr, const Ink& ink) {
         Rect(cr, -0.32, -0.4, 0.56, 0.8, 0.04);
         SetSource(cr, ink.accent);
         for (double y : {-0.22, -0.08, 0.06, 0.2}) Line(cr, -0.22, y, 0.12, y);
         Stroke(cr, 0.04);
         Line(cr, 0.4, -0.3, 0.08, 0.3);
         Stroke(cr, 0.08);
       }},
      {"gamepad",
       [](cairo_t* cr, const Ink& ink) {
         RoundedRect(cr, -0.44, -0.2, 0.88, 0.44, 0.2);
         cairo_fill(cr);
         SetSource(cr, ink.accent);
         // Two bars with a common centre at (-0.2, -0.005) form the cross; radius 0 keeps its
         // corners square.
         Rect(cr, -0.3, -0.04, 0.2, 0.07, 0.0);
         Rect(cr, -0.235, -0.11, 0.07, 0.21, 0.0);
         Circle(cr, 0.18, -0.04, 0.05);
         Circle(cr, 0.29, 0.06, 0.05);
         cairo_fill(cr);
       }},
      {"gear",
       [](cairo_t* cr, const Ink& ink) {
         const int teeth = 8;
         for (int i = 0; i < teeth; ++i) {
           cairo_save(cr);
           cairo_rotate(cr, i * 2 * M_PI / teeth);
           // A tooth at the top, turned by 45 degrees for each step. It reaches from radius 0.44
           // in to 0.28, inside the body's 0.32, so no seam shows between them.
           cairo_rectangle(cr, -0.07, -0.44, 0.14, 0.16);
           cairo_fill(cr);
           cairo_restore(cr);
         }
         Circle(cr, 0, 0, 0.32);
         Circle(cr, 0, 0, 0.12);
         // Even-odd opens the hole of radius 0.12; the accent ring at 0.2 then lies on the solid
         // part between hole and rim.
         cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
         cairo_fill(cr);
         cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
         SetSource(cr, ink.accent);
         Circle(cr, 0, 0, 0.2);
         Stroke(cr, 0.04);
       }},
      {"av",
       [](cairo_t* cr, const Ink& ink) {
         // The outer two colours are fixed and ignore the ink; the middle plug follows the
         // primary.
         const Rgb plugs[] = {Rgb::FromBytes(250, 210, 40), ink.primary, Rgb::FromBytes(230, 60, 50)};
         for (int i = 0; i < 3; ++i) {
           const double x = -0.3 + i * 0.3;
           SetSource(cr, plugs[i]);
           Circle(cr, x, 0, 0.12);
           Stroke(cr, 0.06);
           Circle(cr, x, 0, 0.04);
           cairo_fill(cr);
         }
       }},
      {"changer",
       [](cairo_t* cr, const Ink& ink) {
         // Counts down so that the accent disc, i = 0 at (-0.12, -0.1), is painted last and lies
         // on top.
         for (int i = 2; i >= 0; --i) {
           cairo_save(cr);
           cairo_translate(cr, -0.12 + i * 0.12, -0.1 + i * 0.1);
           cairo_scale(cr, 1, 0.45);
           Circle(cr, 0, 0, 0.3);
           SetSource(cr, i == 0 ? ink.accent : ink.primary);
           // Keeps the path for the outline. That stroke happens inside the flattening scale, so
           // its pen is 0.03 wide at the sides but 0.0135 at top and bottom.
           cairo_fill_preserve(cr);
           SetSource(cr, ink.primary.Scaled(0.4));
           cairo_set_line_width(cr, 0.03);
           cairo_stroke(cr);
           cairo_restore(cr);
         }
       }},
      {"trail",
       [](cairo_t* cr, const Ink& ink) {
         cairo_move_to(cr, -0.4, 0.34);
         cairo_curve_to(cr, -0.1, 0.3, -0.3, -0.05, 0.05, -0.02);
         cairo_curve_to(cr, 0.3, 0.0, 0.1, -0.22, 0.22, -0.22);
         const double dashes[] = {0.08, 0.08};
         cairo_set_dash(cr, dashes, 2, 0);
         Stroke(cr, 0.08);
         cairo_set_dash(cr, nullptr, 0, 0);
         SetSource(cr, ink.accent);
         // A half circle over the top, left to right, then a line down to the tip at (0.24,
         // -0.02); closing the path completes the pin.
         cairo_arc(cr, 0.24, -0.28, 0.15, M_PI, 2 * M_PI);
         cairo_line_to(cr, 0.24, -0.02);
         cairo_close_path(cr);
         cairo_fill(cr);
       }},
      {"qibla",
       [](cairo_t* cr, const Ink& ink) {
         Circle(cr, 0, 0, 0.4);
         Stroke(cr, 0.05);
         SetSource(cr, ink.accent);
         Triangle(cr, 0.0, -0.34, 0.09, 0.0, -0.09, 0.0);
         SetSource(cr, ink.primary);
         Triangle(cr, 0.0, 0.34, 0.09, 0.0, -0.09, 0.0);
         Circle(cr, 0, 0, 0.04);
         cairo_fill(cr);
       }},
      {"chess",
       [](cairo_t* cr, const Ink&) {
         // The path may come before its colour, since cairo reads the source only when it paints.
         // This glyph uses fixed colours and leaves both inks unused; the character takes the red
         // set for the ring.
         Circle(cr, 0, 0, 0.42);
         SetSource(cr, Rgb::FromBytes(244, 226, 190));
         cairo_fill(cr);
         Circle(cr, 0, 0, 0.36);
         SetSource(cr, Rgb::FromBytes(190, 30, 30));
         Stroke(cr, 0.04);
         DrawCentredText(cr, "帥", 0, 0, 0.5, true);
       }},
      {"reversi",
       [](cairo_t* cr, const Ink&) {
         SetSource(cr, Rgb::FromBytes(0, 146, 0));
         Rect(cr, -0.46, -0.4, 0.92, 0.8, 0.08);
         SetSource(cr, Rgb::FromBytes(20, 20, 20));
         Circle(cr, -0.16, 0, 0.26);
         cairo_fill(cr);
         // Painted second, so this disc covers the black one where they overlap, from x = -0.1 to
         // 0.1.
         SetSource(cr, Rgb::FromBytes(246, 246, 246));
         Circle(cr, 0.16, 0, 0.26);
         cairo_fill(cr);
       }},
      {"car",
       [](cairo_t* cr, const Ink& ink) {
         // Seen from above, nose up, fitted into the tall box.
         cairo_save(cr);
         // Narrows x only, so the body is 0.76 * 0.62, about 0.47 of the box height, in width.
         cairo_scale(cr, 0.62, 1.0);
         // The wheels go first: the body's sides at -0.38 and 0.38 cover their inner parts and
         // leave the outer edges showing.
         SetSource(cr, Rgb::FromBytes(20, 24, 30));
         for (double y : {-0.28, 0.24})
           for (double x : {-0.46, 0.34}) Rect(cr, x, y, 0.12, 0.14, 0.03);
         SetSource(cr, ink.accent);
         RoundedRect(cr, -0.38, -0.44, 0.76, 0.88, 0.2);
         cairo_fill(cr);
         SetSource(cr, ink.primary);
         cairo_move_to(cr, -0.3, -0.16);
         cairo_line_to(cr, 0.3, -0.16);
         cairo_line_to(cr, 0.24, -0.04);
         cairo_line_to(cr, -0.24, -0.04);
         cairo_close_path(cr);
         cairo_fill(cr);
         Rect(cr, -0.24, 0.22, 0.48, 0.08, 0.03);
         cairo_restore(cr);
       }},
  };
  return glyphs;
}

}  // namespace

// Looks in the same table as DrawGlyph, so a name accepted here is one that can be drawn. The
// match is exact, including case.
bool IsKnownGlyph(std::string_view name) { return Glyphs().count(name) != 0; }

// The shorter side sets the size: in a 40 by 20 box at (0, 0) the origin moves to (20, 10) and the
// unit square becomes 20 by 20, leaving 10 free on each side.
bool DrawGlyph(cairo_t* cr, std::string_view name, double x, double y, double w, double h, const Ink& ink) {
  const auto found = Glyphs().find(name);
  if (found == Glyphs().end()) return false;
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  // The car narrows itself, so it may take the full height of a tall box: in 30 by 60 its body is
  // about 28 wide, where the shorter side would give 14. The box must be wide enough, as nothing
  // clips it.
  const double scale = name == "car" ? h : std::min(w, h);
  cairo_scale(cr, scale, scale);
  SetSource(cr, ink.primary);
  found->second(cr, ink);
  cairo_restore(cr);
  return true;
}

// Paints in the current source colour and centres on the visible ink, not on the line box, so a
// lone digit or sign sits in the middle whatever its bearings.
void DrawCentredText(cairo_t* cr, std::string_view utf8, double cx, double cy, double pixels, bool bold, bool italic) {
  struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
  };
  struct FontDeleter {
    void operator()(PangoFontDescription* f) const { pango_font_description_free(f); }
  };
  // Pango works in device units; draw at a fixed size and scale to the requested height so
  // the text also works inside the unit-square glyph space.
  constexpr double kDesign = 100.0;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, pixels / kDesign, pixels / kDesign);
  // Created after the scaling, because Pango takes the transformation from the context when the
  // layout is made.
  std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_cairo_create_layout(cr));
  std::unique_ptr<PangoFontDescription, FontDeleter> font(pango_font_description_from_string("DejaVu Sans"));
  // The font size is 0.8 of the requested height: pixels = 20 gives a scale of 0.2 and a font size
  // of 16.
  pango_font_description_set_absolute_size(font.get(), kDesign * 0.8 * PANGO_SCALE);
  pango_font_description_set_weight(font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font.get(), italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout.get(), font.get());
  // The length is passed because a string_view need not end in a zero byte.
  pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
  PangoRectangle ink{};
  pango_layout_get_pixel_extents(layout.get(), &ink, nullptr);
  // The ink box may start away from the layout's origin, so its offset is taken off too: x = 4 and
  // width = 50 start the layout at -29 and put the ink at -25..25.
  cairo_move_to(cr, -ink.x - ink.width / 2.0, -ink.y - ink.height / 2.0);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

}  // namespace vemo::skingen
