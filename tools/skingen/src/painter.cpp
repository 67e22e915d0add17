/*
 * Turns one inventory entry into a PNG. PaintImage opens a canvas of the declared size and key,
 * hands it to the painter for its kind, then flattens and writes it. The painters draw through the
 * canvas's one cairo context, so source, line width, fill rule and dashes carry over from step to
 * step, and whatever is drawn later covers what came before. Buttons and plates share Face, glyphs
 * go through RequireGlyph, and a scene is a short list of operations that ParseOp splits and
 * PaintScene runs in order. An entry that reaches Fail throws out of PaintImage before its file is
 * written.
 */
#include "painter.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"
#include "glyphs.h"
#include "palette.h"

namespace vemo::skingen {
namespace {

using namespace palette;

// Never returns, so callers can dereference an optional straight after the check that leads here.
// The line and name in the message point the user at the entry; main prints it and exits with 1.
[[noreturn]] void Fail(const ImageSpec& spec, const std::string& what) {
  throw std::runtime_error("inventory line " + std::to_string(spec.line) + " (" + spec.name + "): " + what);
}

// Sets the source only; the caller must still fill, stroke or paint. y0 and y1 are canvas
// coordinates, not offsets into the shape, and the end colours continue beyond them.
void VerticalGradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(pattern, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(pattern, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, pattern);
  // The context holds its own reference once the pattern is its source, so ours is released here;
  // the other painters do the same.
  cairo_pattern_destroy(pattern);
}

// A tint replaces the primary colour alone and leaves the accent as it is. For example,
// tint=0x0040D040 is a COLORREF, so it gives red 64, green 208, blue 64.
Ink GlyphInk(const ImageSpec& spec, bool focused) {
  Ink ink{kGlyph, kGlyphAccent};
  if (const auto tint = spec.Attribute("tint")) {
    const auto colour = ParseColour(*tint);
    if (!colour) Fail(spec, "bad tint " + *tint);
    ink.primary = Rgb::FromColorRef(*colour);
  }
  // Mixed in after the tint, so a tinted glyph changes with focus as well.
  if (focused) ink.primary = ink.primary.Mixed(kOrange, 0.35);
  return ink;
}

// Makes both a missing glyph= token and a false return from DrawGlyph fatal, so a misspelt name
// stops the run instead of leaving an empty face.
void RequireGlyph(const ImageSpec& spec, cairo_t* cr, double x, double y, double w, double h, const Ink& ink) {
  const auto glyph = spec.Attribute("glyph");
  if (!glyph) Fail(spec, "no glyph");
  if (!DrawGlyph(cr, *glyph, x, y, w, h, ink)) Fail(spec, "unknown glyph " + *glyph);
}

// A rounded face with a top-lit gradient, a light rim and a dark outline; the focus form is
// pressed in (darker, lit from below) and ringed in orange.
void Face(cairo_t* cr, double w, double h, bool focused, const Rgb& top, const Rgb& bottom) {
  // A quarter of the shorter side, capped at 14: a 96 by 70 face gets 14, a 40 by 28 one gets 7.
  const double radius = std::min(14.0, std::min(w, h) / 4);
  // The outline is centred on this path, so the inset is its room inside the canvas: 1.5 holds the
  // 0.75 outer half of the normal outline. Smaller faces give up that margin and keep more of
  // their area.
  const double inset = w < 40 || h < 30 ? 0.5 : 1.5;
  RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius);
  if (focused)
    VerticalGradient(cr, 0, h, kFocusBottom, kFocusTop);
  else
    VerticalGradient(cr, 0, h, top, bottom);
  // Keeps the path, which the outline below strokes again.
  cairo_fill_preserve(cr);
  SetSource(cr, focused ? kOrange : kShadowLine);
  // The focus ring grows with the face: 70 pixels on the shorter side give 3.5, and anything up to
  // 40 gives 2.
  cairo_set_line_width(cr, focused ? std::max(2.0, std::min(w, h) / 20) : 1.5);
  cairo_stroke(cr);
  if (!focused && h >= 20) {
    // The light rim along the top edge.
    RoundedRect(cr, inset + 1.5, inset + 1.5, w - 2 * inset - 3, h - 2 * inset - 3, radius - 1);
    // The whole inner outline is stroked, but this gradient fades to nothing at half height, so
    // only the upper part shows.
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(rim, 0, kRim.r, kRim.g, kRim.b, 0.9);
    cairo_pattern_add_color_stop_rgba(rim, 0.5, kRim.r, kRim.g, kRim.b, 0.0);
    cairo_set_source(cr, rim);
    cairo_pattern_destroy(rim);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

// Draws the face first and the glyph over it, both from the same focused flag so that they change
// together.
void PaintButton(const ImageSpec& spec, bool focused, Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  Face(cr, w, h, focused, kFaceTop, kFaceBottom);
  // The glyph's square box, centred: a 96 by 70 button gets 43.4 pixels, placed at 26.3, 13.3.
  // Below 30 pixels the share rises to 0.8 so that the glyph stays legible.
  const double box = std::min(w, h) * (std::min(w, h) < 30 ? 0.8 : 0.62);
  RequireGlyph(spec, cr, (w - box) / 2, (h - box) / 2, box, box, GlyphInk(spec, focused));
}

// A bare face for text or other content: no glyph is asked for, so the entry's art is not
// consulted.
void PaintPlate(bool focused, Canvas& canvas) {
  Face(canvas.cr(), canvas.width(), canvas.height(), focused, kPlateTop, kPlateBottom);
}

// Has its own larger shape instead of Face. Focus keeps the light coming from above and changes
// colours only: a warmer top, an orange ring twice as wide and an orange accent. The ink is built
// here, not by GlyphInk, so tint= plays no part.
void PaintLauncher(const ImageSpec& spec, bool focused, Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  RoundedRect(cr, 4, 4, w - 8, h - 8, 20);
  VerticalGradient(cr, 0, h, focused ? kFaceTop.Mixed(kOrange, 0.25) : kFaceTop, kFaceBottom);
  cairo_fill_preserve(cr);
  SetSource(cr, focused ? kOrange : kRim, focused ? 1.0 : 0.7);
  cairo_set_line_width(cr, focused ? 4 : 2);
  cairo_stroke(cr);
  // A soft sheen over the upper half.
  RoundedRect(cr, 8, 8, w - 16, (h - 16) / 2, 16);
  SetSource(cr, Rgb{1, 1, 1}, 0.08);
  cairo_fill(cr);
  const double box = std::min(w, h) * 0.62;
  Ink ink{kGlyph, kIconAccent};
  if (focused) ink.accent = kOrange;
  RequireGlyph(spec, cr, (w - box) / 2, (h - box) / 2, box, box, ink);
}

// Draws the glyph alone on the canvas, with no face behind it.
void PaintIcon(const ImageSpec& spec, Canvas& canvas) {
  const double w = canvas.width(), h = canvas.height();
  const double box = std::min(w, h) * 0.92;
  Ink ink{kGlyph, kIconAccent};
  // An absent glyph compares unequal to each of these names, so it falls through to RequireGlyph,
  // which reports it.
  if (spec.Attribute("glyph") == "car") ink = {Rgb::FromBytes(150, 200, 240), Rgb::FromBytes(46, 74, 120)};
  if (spec.Attribute("glyph") == "shuffle" || spec.Attribute("glyph") == "repeat" ||
      spec.Attribute("glyph") == "repeat_one")
    ink.accent = kGlyphAccent;
  // The car takes the full width and may be stretched; other glyphs keep a centred square, 29.44
  // pixels on a 32 by 32 icon.
  if (spec.Attribute("glyph") == "car")
    RequireGlyph(spec, canvas.cr(), 0, 0, w, h * 0.96, ink);
  else
    RequireGlyph(spec, canvas.cr(), (w - box) / 2, (h - box) / 2, box, box, ink);
}

// Every size comes from the height; the ring fills an h by h square on the left and the width only
// moves the name.
void PaintLogo(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double h = canvas.height();
  // An orange ring with a swoosh, and the name beside it.
  cairo_arc(cr, h / 2, h / 2, h * 0.36, 0, 2 * M_PI);
  SetSource(cr, kOrange);
  cairo_set_line_width(cr, h * 0.09);
  cairo_stroke(cr);
  cairo_move_to(cr, h * 0.3, h * 0.34);
  cairo_line_to(cr, h * 0.5, h * 0.68);
  cairo_line_to(cr, h * 0.72, h * 0.28);
  SetSource(cr, kGlyph);
  cairo_set_line_width(cr, h * 0.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Centred in the space right of the ring's square: at x = 130 for a 200 by 60 logo.
  DrawCentredText(cr, "VEMO", h + (canvas.width() - h) / 2, h / 2, h * 0.5, true, true);
}

void PaintThumb(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, w / 3);
  // Runs left to right, unlike the faces, so the thumb looks rounded across its width.
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 0.82, 0.45);
  cairo_pattern_add_color_stop_rgb(body, 1, 0.85, 0.5, 0.05);
  cairo_set_source(cr, body);
  cairo_pattern_destroy(body);
  cairo_fill_preserve(cr);
  SetSource(cr, kShadowLine);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  SetSource(cr, Rgb::FromBytes(120, 60, 0), 0.8);
  // Three grip lines a fixed 4 pixels apart around the middle, gathered into one path and stroked
  // once.
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, w * 0.3, h / 2 + i * 4.0);
    cairo_line_to(cr, w * 0.7, h / 2 + i * 4.0);
  }
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// A silver disc with a rainbow sheen and a hole the key shows through.
void SilverDisc(cairo_t* cr, double cx, double cy, double r, double sheenAngle) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // Without a new sub-path cairo would join the rim to the hole's circle with a straight line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.16, 0, 2 * M_PI);
  // Both circles run the same way, so the winding rule would fill the hole; even-odd leaves it
  // open.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_pattern_t* silver = cairo_pattern_create_radial(cx - r / 3, cy - r / 3, r / 8, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(silver, 0, 0.95, 0.96, 0.98);
  cairo_pattern_add_color_stop_rgb(silver, 1, 0.62, 0.66, 0.74);
  cairo_set_source(cr, silver);
  cairo_pattern_destroy(silver);
  cairo_fill_preserve(cr);
  // Put back because the context is shared with whatever is drawn next. The stroke then outlines
  // both rim and hole.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  SetSource(cr, kShadowLine);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  const Rgb sheen[] = {Rgb::FromBytes(120, 170, 255), Rgb::FromBytes(150, 230, 160), Rgb::FromBytes(255, 200, 120)};
  // Arcs at 0.5, 0.62 and 0.74 of the radius, each repeated on the opposite side with the same
  // source and width. At 0.08 wide they leave gaps of 0.04 between them.
  for (int i = 0; i < 3; ++i) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r * (0.5 + 0.12 * i), sheenAngle, sheenAngle + 0.9);
    SetSource(cr, sheen[i], 0.8);
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r * (0.5 + 0.12 * i), sheenAngle + M_PI, sheenAngle + M_PI + 0.9);
    cairo_stroke(cr);
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.3, 0, 2 * M_PI);
  SetSource(cr, Rgb::FromBytes(200, 205, 215));
  cairo_set_line_width(cr, r * 0.1);
  cairo_stroke(cr);
}

// Cells are h by h squares laid from the left, so a strip of N cells needs a width of N times its
// height. If both tokens are given, discs wins over spin.
void PaintStrip(const ImageSpec& spec, Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double h = canvas.height();
  if (const auto discs = spec.Attribute("discs")) {
    const int count = std::stoi(*discs);
    for (int i = 0; i < count; ++i) {
      const double cx = h * i + h / 2, cy = h / 2;
      SilverDisc(cr, cx, cy, h * 0.46, -0.6);
      SetSource(cr, Rgb::FromBytes(16, 40, 96));
      // Numbers start at 1 while cells start at 0. With h = 100 the second cell is centred at 150,
      // 50 and its "2" at 174, 70.
      DrawCentredText(cr, std::to_string(i + 1), cx + h * 0.24, cy + h * 0.2, h * 0.26, true);
    }
  } else if (const auto frames = spec.Attribute("spin")) {
    const int count = std::stoi(*frames);
    for (int i = 0; i < count; ++i) {
      const double cx = h * i + h / 2, cy = h / 2;
      // The sheen advances a quarter turn over the whole strip while the marker makes a full one,
      // clockwise from the top: with 8 frames, 11.25 and 45 degrees a step.
      SilverDisc(cr, cx, cy, h * 0.46, -0.6 + i * M_PI / (2 * count));
      // A marker that turns from frame to frame.
      const double angle = i * 2 * M_PI / count - M_PI / 2;
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx + std::cos(angle) * h * 0.36, cy + std::sin(angle) * h * 0.36, h * 0.05, 0, 2 * M_PI);
      SetSource(cr, kOrange);
      cairo_fill(cr);
    }
  } else {
    Fail(spec, "a strip needs discs=N or spin=N");
  }
}

void PaintDisc(const ImageSpec& spec, Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  SetSource(cr, Rgb::FromColorRef(0x00009200));
  cairo_paint(cr);
  const auto turn = spec.Attribute("turn");
  // A missing turn becomes -1 and fails the same range test, which must come before frame indexes
  // widths.
  const int frame = turn ? std::stoi(*turn) : -1;
  if (frame < 0 || frame > 7) Fail(spec, "a disc needs turn=0..7");
  // Frames 0..7 turn a white disc edge-on and back as a black one.
  const bool black = frame >= 4;
  // Frames 3 and 4 are equally thin, so the change from white to black falls where least of the
  // disc shows. No width is 0, since cairo rejects a scale that cannot be inverted.
  const double widths[] = {1.0, 0.75, 0.5, 0.25, 0.25, 0.5, 0.75, 1.0};
  const double r = std::min(w, h) * 0.42;
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, widths[frame], 1.0);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  // Restoring resets the scale but keeps the path, so the ellipse stays while the gradient below
  // is laid out unsqueezed.
  cairo_restore(cr);
  cairo_pattern_t* body = cairo_pattern_create_radial(w * 0.4, h * 0.35, 1, w / 2, h / 2, r);
  if (black) {
    cairo_pattern_add_color_stop_rgb(body, 0, 0.35, 0.35, 0.38);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.04, 0.04, 0.05);
  } else {
    cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.78, 0.8, 0.82);
  }
  cairo_set_source(cr, body);
  cairo_pattern_destroy(body);
  cairo_fill(cr);
}

void PaintBoard(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  VerticalGradient(cr, 0, h, Rgb::FromBytes(238, 204, 146), Rgb::FromBytes(220, 178, 116));
  cairo_paint(cr);
  // The grid is fixed in pixels and does not follow the canvas size. Files run from x = 24 to 392
  // and ranks from y = 22 to 436, so with its border the board needs about 402 by 446.
  auto px = [](int file) { return 46.0 * (file - 1) + 24; };
  auto py = [](int rank) { return 46.0 * (rank - 1) + 22; };
  const Rgb ink = Rgb::FromBytes(96, 52, 18);
  // This ink stays the source for the border, the grid and the marks.
  SetSource(cr, ink);
  // A double border outside the outermost lines.
  cairo_rectangle(cr, px(1) - 8, py(1) - 8, px(9) - px(1) + 16, py(10) - py(1) + 16);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.6);
  for (int rank = 1; rank <= 10; ++rank) {
    cairo_move_to(cr, px(1), py(rank));
    cairo_line_to(cr, px(9), py(rank));
  }
  // Inner files stop at rank 5 and resume at rank 6, leaving the river open; the two edge files
  // run through.
  for (int file = 1; file <= 9; ++file) {
    const bool edge = file == 1 || file == 9;
    cairo_move_to(cr, px(file), py(1));
    cairo_line_to(cr, px(file), edge ? py(10) : py(5));
    if (!edge) {
      cairo_move_to(cr, px(file), py(6));
      cairo_line_to(cr, px(file), py(10));
    }
  }
  // The palaces.
  for (const auto& [top, bottom] : {std::pair{1, 3}, std::pair{8, 10}}) {
    cairo_move_to(cr, px(4), py(top));
    cairo_line_to(cr, px(6), py(bottom));
    cairo_move_to(cr, px(6), py(top));
    cairo_line_to(cr, px(4), py(bottom));
  }
  cairo_stroke(cr);
  // Small corner marks on the cannon and soldier points.
  const std::pair<int, int> marks[] = {{2, 3}, {8, 3}, {2, 8}, {8, 8}, {1, 4}, {3, 4}, {5, 4},
                                       {7, 4}, {9, 4}, {1, 7}, {3, 7}, {5, 7}, {7, 7}, {9, 7}};
  cairo_set_line_width(cr, 1.2);
  for (const auto& [file, rank] : marks) {
    for (int sx : {-1, 1}) {
      // Skips the half of a mark that would fall outside the board.
      if ((file == 1 && sx < 0) || (file == 9 && sx > 0)) continue;
      for (int sy : {-1, 1}) {
        // Each corner sits 4 pixels off the crossing with arms of 8 pointing away. At file 2, rank
        // 3 (70, 114) the lower right one runs 82,118 to 74,118 to 74,126.
        const double x = px(file) + sx * 4, y = py(rank) + sy * 4;
        cairo_move_to(cr, x + sx * 8, y);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x, y + sy * 8);
      }
    }
  }
  cairo_stroke(cr);
  // Halfway between ranks 5 and 6: (206 + 252) / 2 = 229.
  const double river = (py(5) + py(6)) / 2;
  DrawCentredText(cr, "楚 河", (px(2) + px(4)) / 2, river, 26, false);
  DrawCentredText(cr, "漢 界", (px(6) + px(8)) / 2, river, 26, false);
  (void)w;
}

// The dialog frame atlas: every band must tile when repeated, so the title bar depends only
// on y and the side bands only on x; the body is one solid colour.
void PaintFrame(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  const Rgb body = Rgb::FromColorRef(0x005C3018);
  const Rgb title = Rgb::FromColorRef(0x00482010);
  SetSource(cr, body);
  cairo_paint(cr);
  // Whole-pixel rectangles have no soft edges, so neighbouring bands meet without a seam.
  auto band = [&](double x, double y, double bw, double bh, const Rgb& c) {
    cairo_rectangle(cr, x, y, bw, bh);
    SetSource(cr, c);
    cairo_fill(cr);
  };
  // Order matters from here: the rims come after the title and the orange line so that the outline
  // runs unbroken over their ends.
  band(0, 0, w, 46, title);
  band(0, 46, w, 2, kOrange);
  band(0, 0, w, 2, kRim);      // top line
  band(0, 0, 2, h, kRim);      // left line
  band(w - 2, 0, 2, h, kRim);  // right line
  band(0, h - 2, w, 2, kRim);  // bottom line
  band(2, 2, 1, h - 4, kShadowLine);
  band(w - 3, 2, 1, h - 4, kShadowLine);
  band(2, h - 3, w - 4, 1, kShadowLine);
}

// One parsed scene step: fill(0,0,800,2,0x00A05A28) becomes "fill" with 0, 0, 800, 2 and 10508840.
// Coordinates and colours share the list, and the operation decides which is which.
struct Op {
  std::string name;
  std::vector<long> args;
};

// Splits name(a,b,...) without knowing the operations; names and argument counts are checked in
// PaintScene.
Op ParseOp(const ImageSpec& spec, const std::string& token) {
  const auto open = token.find('(');
  if (open == std::string::npos || token.back() != ')') Fail(spec, "bad operation " + token);
  Op op{token.substr(0, open), {}};
  // Drops the name and both brackets: dim(40) has open = 3 and size 7, which leaves 2 characters,
  // "40".
  const std::string inside = token.substr(open + 1, token.size() - open - 2);
  std::size_t start = 0;
  // The <= lets an empty last word through to the number check, so a trailing comma or an empty
  // pair of brackets is not silently skipped.
  while (start <= inside.size()) {
    const auto comma = inside.find(',', start);
    const std::string word = inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto value = ParseColour(word);  // decimal or hexadecimal, both non-negative
    if (!value) Fail(spec, "bad argument in " + token);
    op.args.push_back(static_cast<long>(*value));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return op;
}

// Must run before a branch indexes its arguments, as the vector holds just what the token
// supplied.
void RequireArgs(const ImageSpec& spec, const Op& op, std::size_t count) {
  if (op.args.size() != count) Fail(spec, op.name + " takes " + std::to_string(count) + " arguments");
}

// Runs the art tokens in inventory order.
void PaintScene(const ImageSpec& spec, Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  for (const auto& token : spec.art) {
    const Op op = ParseOp(spec, token);
    const auto& a = op.args;
    if (op.name == "grad") {
      RequireArgs(spec, op, 2);
      // Covers the whole canvas, so grad has to come before anything it should not hide.
      VerticalGradient(cr, 0, h, Rgb::FromColorRef(a[0]), Rgb::FromColorRef(a[1]));
      cairo_paint(cr);
      // A faint glow in the upper left gives the ground some depth.
      cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.25, -h * 0.2, 0, w * 0.25, -h * 0.2, w * 0.7);
      cairo_pattern_add_color_stop_rgba(glow, 0, 0.45, 0.65, 1.0, 0.16);
      cairo_pattern_add_color_stop_rgba(glow, 1, 0.45, 0.65, 1.0, 0.0);
      cairo_set_source(cr, glow);
      cairo_pattern_destroy(glow);
      cairo_paint(cr);
    } else if (op.name == "band") {
      RequireArgs(spec, op, 4);
      cairo_rectangle(cr, a[0], a[1], a[2], a[3]);
      SetSource(cr, Rgb{1, 1, 1}, 0.06);
      cairo_fill(cr);
      // A 2-pixel line inside the band's bottom edge, brightest in the middle: band(0,40,800,60)
      // puts it at y = 98, peaking at x = 400.
      cairo_rectangle(cr, a[0], a[1] + a[3] - 2, a[2], 2);
      cairo_pattern_t* line = cairo_pattern_create_linear(a[0], 0, a[0] + a[2], 0);
      cairo_pattern_add_color_stop_rgba(line, 0, kOrange.r, kOrange.g, kOrange.b, 0.0);
      cairo_pattern_add_color_stop_rgba(line, 0.5, kOrange.r, kOrange.g, kOrange.b, 0.9);
      cairo_pattern_add_color_stop_rgba(line, 1, kOrange.r, kOrange.g, kOrange.b, 0.0);
      cairo_set_source(cr, line);
      cairo_pattern_destroy(line);
      cairo_fill(cr);
    } else if (op.name == "fill") {
      RequireArgs(spec, op, 5);
      cairo_rectangle(cr, a[0], a[1], a[2], a[3]);
      SetSource(cr, Rgb::FromColorRef(a[4]));
      cairo_fill(cr);
    } else if (op.name == "panel") {
      RequireArgs(spec, op, 5);
      // Half-pixel offsets centre the 1-pixel outline on a pixel row instead of blurring it over
      // two. Wells and bays do likewise.
      RoundedRect(cr, a[0] + 0.5, a[1] + 0.5, a[2] - 1, a[3] - 1, 10);
      SetSource(cr, Rgb::FromColorRef(a[4]));
      cairo_fill_preserve(cr);
      SetSource(cr, kPanelRim);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    } else if (op.name == "well") {
      RequireArgs(spec, op, 4);
      RoundedRect(cr, a[0] + 0.5, a[1] + 0.5, a[2] - 1, a[3] - 1, 8);
      SetSource(cr, kWell, 0.7);
      cairo_fill_preserve(cr);
      // A dark upper edge and a lighter lower one make the well look sunken.
      VerticalGradient(cr, a[1], a[1] + a[3], kShadowLine, kPanelRim);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    } else if (op.name == "track") {
      RequireArgs(spec, op, 4);
      // The groove is 8 pixels high whatever the given height, which only centres it:
      // track(100,50,200,30) fills x 106 to 294 and y 61 to 69.
      const double cy = a[1] + a[3] / 2.0;
      RoundedRect(cr, a[0] + 6, cy - 4, a[2] - 12, 8, 4);
      SetSource(cr, kWell);
      cairo_fill_preserve(cr);
      VerticalGradient(cr, cy - 4, cy + 4, kShadowLine, kPanelRim);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    } else if (op.name == "bays") {
      RequireArgs(spec, op, 5);
      // Arguments are x, y, size, step and count, the step running from one left edge to the next:
      // bays(10,20,80,90,3) starts squares at 10, 100 and 190.
      for (long i = 0; i < a[4]; ++i) {
        const double x = a[0] + i * a[3], y = a[1], size = a[2];
        RoundedRect(cr, x + 0.5, y + 0.5, size - 1, size - 1, 12);
        SetSource(cr, kWell, 0.8);
        cairo_fill_preserve(cr);
        SetSource(cr, kPanelRim);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + size / 2, y + size / 2, size * 0.4, 0, 2 * M_PI);
        SetSource(cr, kPanelRim, 0.5);
        const double dashes[] = {4, 4};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_stroke(cr);
        // Back to solid lines, or later strokes in the scene would be dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
      }
    } else if (op.name == "frame") {
      RequireArgs(spec, op, 4);
      // Moved in by half the line width, so the 3-pixel line lies wholly inside the given
      // rectangle.
      cairo_rectangle(cr, a[0] + 1.5, a[1] + 1.5, a[2] - 3, a[3] - 3);
      SetSource(cr, kRim);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    } else if (op.name == "dim") {
      RequireArgs(spec, op, 1);
      // A percentage: dim(40) passes 0.4, where integer division would give 0.
      canvas.Dim(a[0] / 100.0);
    } else {
      Fail(spec, "unknown operation " + op.name);
    }
  }
}

}  // namespace

void PaintImage(const ImageSpec& spec, bool focused, const std::filesystem::path& file) {
  Canvas canvas(spec.width, spec.height, spec.Key());
  // Kinds that are not passed focused draw the same picture in both forms.
  switch (spec.kind) {
    case ImageKind::Scene: PaintScene(spec, canvas); break;
    case ImageKind::Frame: PaintFrame(canvas); break;
    case ImageKind::Button: PaintButton(spec, focused, canvas); break;
    case ImageKind::Plate: PaintPlate(focused, canvas); break;
    case ImageKind::Launcher: PaintLauncher(spec, focused, canvas); break;
    case ImageKind::Icon: PaintIcon(spec, canvas); break;
    case ImageKind::Logo: PaintLogo(canvas); break;
    case ImageKind::Thumb: PaintThumb(canvas); break;
    case ImageKind::Strip: PaintStrip(spec, canvas); break;
    case ImageKind::Board: PaintBoard(canvas); break;
    case ImageKind::Disc: PaintDisc(spec, canvas); break;
  }
  // Has to follow all drawing and precede the write, as it settles the soft edges against the
  // matte.
  canvas.Flatten(kMatte);
  canvas.WritePng(file);
}

}  // namespace vemo::skingen
