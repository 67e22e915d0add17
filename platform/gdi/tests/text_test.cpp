/*
 * Checks how text is measured, laid out and painted, from font heights and fallback families to
 * DrawText formats and TextOut cells. The common pattern is to select a font, measure with extent
 * or metrics, draw, and compare the painted pixels or the returned height with that measurement,
 * so that many expected positions follow the font in use. Font family names and glyph coverage are
 * checked directly against the text engine. The last tests read the dots of an ellipsis out of the
 * pixels with runsFromTheRight, to tell a proper mark from a cut letter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../src/text_engine.h"
#include "canvas.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// Measures with the font selected at the time of the call, so a ScopedFont has to be in place
// first. The text must end in a null, since wcslen finds its length.
SIZE extent(HDC dc, const wchar_t* text) {
  SIZE size{};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::wcslen(text)), &size);
  return size;
}

TEXTMETRIC metrics(HDC dc) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  return tm;
}

TEST(Fonts, PositiveHeightIsTheCellAndNegativeTheCharacter) {
  Canvas c(10, 10);
  for (const wchar_t* face : {L"Arial", L"Tahoma", L"SimSun"}) {
    for (int h : {12, 24, 30, 56}) {
      ScopedFont cell(c.dc, h, face);
      // A positive height is that of the whole cell, ascent plus descent, so the metrics and the
      // measured extent must match it exactly.
      const TEXTMETRIC tc = metrics(c.dc);
      EXPECT_EQ(tc.tmHeight, h) << h;
      EXPECT_EQ(tc.tmAscent + tc.tmDescent, tc.tmHeight);
      EXPECT_EQ(extent(c.dc, L"Ag").cy, h);
    }
    for (int h : {12, 24, 30}) {
      ScopedFont character(c.dc, -h, face);
      const TEXTMETRIC tm = metrics(c.dc);
      // A negative height names the character height, which is the cell without its internal
      // leading. Rounding to whole pixels may cost one.
      EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, h, 1) << h;
      EXPECT_GT(tm.tmHeight, h);  // the cell is taller than the character
    }
  }
  ScopedFont cell(c.dc, 30);
  const LONG cellAverage = metrics(c.dc).tmAveCharWidth;
  ScopedFont character(c.dc, -30);
  EXPECT_GT(metrics(c.dc).tmAveCharWidth, cellAverage);  // a larger em for the same number
}

TEST(Fonts, ExplicitWidthCondensesAndWeightWidens) {
  Canvas c(10, 10);
  LONG natural;
  {
    // The natural width is taken in a block of its own, so that this font is destroyed before the
    // next one is selected.
    ScopedFont f(c.dc, 24);
    natural = extent(c.dc, L"Cyrillic text").cx;
  }
  {
    // The last argument asks for an average character width of 7 at the same height. The text must
    // shrink to less than nine tenths of its natural width while the cell stays 24 high.
    ScopedFont narrow(c.dc, 24, L"Arial", NONANTIALIASED_QUALITY, 7);
    EXPECT_EQ(metrics(c.dc).tmAveCharWidth, 7);
    EXPECT_LT(extent(c.dc, L"Cyrillic text").cx, natural * 9 / 10);
    EXPECT_EQ(metrics(c.dc).tmHeight, 24);
  }
  {
    // A width of 0 leaves the proportions to the font, so the text grows through its weight.
    ScopedFont bold(c.dc, 24, L"Arial", ANTIALIASED_QUALITY, 0, FW_BOLD);
    EXPECT_GT(extent(c.dc, L"Cyrillic text").cx, natural);
    EXPECT_EQ(metrics(c.dc).tmWeight, FW_BOLD);
  }
}

TEST(Fonts, FacesMapToInstalledFamiliesWithFallbacks) {
  using vemo::gdi::familiesForFace;
  // Only the start of the family list is compared, since fallback families may follow the first
  // one. The count is the length of the expected name, 15 characters here.
  EXPECT_EQ(familiesForFace(L"Arial").substr(0, 15), "Liberation Sans");
  EXPECT_EQ(familiesForFace(L"arial").substr(0, 15), "Liberation Sans");
  EXPECT_EQ(familiesForFace(L"Tahoma").substr(0, 11), "DejaVu Sans");
  EXPECT_EQ(familiesForFace(L"\u5b8b\u4f53").substr(0, 19), "WenQuanYi Micro Hei");
  EXPECT_EQ(familiesForFace(L"SimSun").substr(0, 19), "WenQuanYi Micro Hei");
  EXPECT_EQ(familiesForFace(L"MS Song").substr(0, 19), "WenQuanYi Micro Hei");
  // A Latin face still lists a Chinese family further on, so that mixed text finds its glyphs.
  EXPECT_NE(familiesForFace(L"Arial").find("WenQuanYi"), std::string::npos);
  // Pango separates families by commas, so a comma kept from a face name would split it into two
  // families.
  EXPECT_EQ(familiesForFace(L"Evil,Family").find("Evil,"), std::string::npos);
}

TEST(Fonts, EveryScriptTheSystemShowsHasGlyphs) {
  auto& engine = vemo::gdi::TextEngine::forThisThread();
  for (const wchar_t* face : {L"Arial", L"Tahoma", L"SimSun"}) {
    LOGFONT lf;
    lf.lfHeight = 30;
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    const auto& font = engine.resolve(lf);
    for (const wchar_t* text : {L"Radio", L"\u6536\u97f3\u673a\u5f00\u59cb", L"\u05e9\u05dc\u05d5\u05dd",
                                L"\u0645\u0631\u062d\u0628\u0627", L"\u041f\u0440\u0438\u0432\u0435\u0442"}) {
      PangoLayout* layout = engine.layout(font);
      const std::string utf8 = vemo::gdi::toUtf8(text);
      pango_layout_set_text(layout, utf8.c_str(), -1);
      // Pango counts the characters for which it found no glyph. Zero is required for each pairing
      // of face and text, so a Latin face must also cover the other scripts through its fallbacks.
      EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0) << utf8;
    }
  }
}

struct TextCanvas : Canvas {
  // The Canvas base is built before the font member, so dc exists when the font is selected into
  // it. Destruction runs the other way, and the font goes while the DC is still there.
  TextCanvas() : Canvas(300, 120, kWhite), font(dc, 24) {
    SetTextColor(dc, kBlack);
    SetBkMode(dc, TRANSPARENT);
  }
  ScopedFont font;
};

TEST(DrawText, AlignsHorizontallyByTheMeasuredExtent) {
  const wchar_t* text = L"Bluetooth";
  struct Case {
    UINT format;
    const char* name;
  };
  for (const Case& c : {Case{DT_LEFT, "left"}, Case{DT_CENTER, "centre"}, Case{DT_RIGHT, "right"}}) {
    TextCanvas t;
    const LONG width = extent(t.dc, text).cx;
    RECT r{20, 10, 280, 60};
    DrawText(t.dc, text, -1, &r, c.format | DT_SINGLELINE);
    const RECT ink = t.inkBox(kWhite);
    ASSERT_GT(ink.right, ink.left) << c.name;
    // The rectangle is 260 wide, from 20 to 280. Text 100 wide would start at 20 when
    // left-aligned, at 20 + 160 / 2 = 100 when centred and at 180 when right-aligned.
    LONG expectedLeft = 20;
    if (c.format == DT_CENTER) expectedLeft = 20 + (260 - width) / 2;
    if (c.format == DT_RIGHT) expectedLeft = 280 - width;
    // Ink sits inside the advance box, within the side bearings.
    EXPECT_NEAR(ink.left, expectedLeft, 3) << c.name;
    EXPECT_NEAR(ink.right, expectedLeft + width, 3) << c.name;
  }
}

TEST(DrawText, AlignsVerticallyOnASingleLineAndReturnsTheOffset) {
  struct Case {
    UINT format;
    int expectedTop;  // of the text cell in a 20..100 rectangle with a 24 px cell
    int result;
  };
  // The result runs from the top of the rectangle to the bottom of the text, not just over the
  // line height. Centred, the line starts (80 - 24) / 2 = 28 below the top, which gives 28 + 24 =
  // 52; at the bottom it gives the full 80.
  for (const Case& c : {Case{DT_TOP, 20, 24}, Case{DT_VCENTER, 20 + (80 - 24) / 2, (80 - 24) / 2 + 24},
                        Case{DT_BOTTOM, 100 - 24, 80}}) {
    TextCanvas t;
    // TextCanvas starts out transparent. Opaque mode is needed here because the glyphs alone need
    // not reach the top and bottom of their cell.
    SetBkMode(t.dc, OPAQUE);
    SetBkColor(t.dc, RGB(0, 200, 0));
    RECT r{10, 20, 290, 100};
    EXPECT_EQ(DrawText(t.dc, L"Hg", -1, &r, c.format | DT_SINGLELINE), c.result) << c.format;
    const RECT ink = t.inkBox(kWhite);
    EXPECT_EQ(ink.top, c.expectedTop) << c.format;  // the opaque cell shows where the line went
    EXPECT_EQ(ink.bottom, c.expectedTop + 24) << c.format;
  }
}

TEST(DrawText, ClipsToItsRectangleUnlessAskedNot) {
  TextCanvas t;
  RECT r{10, 10, 60, 40};
  DrawText(t.dc, L"A rather long caption", -1, &r, DT_SINGLELINE | DT_VCENTER);
  RECT ink = t.inkBox(kWhite);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 60);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 40);

  TextCanvas loose;
  DrawText(loose.dc, L"A rather long caption", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  // The same text now runs past x 100, well beyond the edge at 60, which shows that clipping and
  // not a short text kept the first drawing inside.
  EXPECT_GT(loose.inkBox(kWhite).right, 100);
}

TEST(DrawText, WordBreakWrapsWithinTheRectangle) {
  TextCanvas t;
  const TEXTMETRIC tm = metrics(t.dc);
  const wchar_t* text = L"The phone book is being loaded from the phone";
  RECT r{10, 0, 160, 120};
  const int height = DrawText(t.dc, text, -1, &r, DT_WORDBREAK);
  EXPECT_GE(height, 3 * tm.tmHeight);
  EXPECT_EQ(height % tm.tmHeight, 0);
  const RECT ink = t.inkBox(kWhite);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 160);
  EXPECT_LE(ink.bottom, height);
  // The last counted line must hold ink. With three lines of 24 the height is 72, and the ink has
  // to end below 48.
  EXPECT_GT(ink.bottom, height - tm.tmHeight);

  // Chinese has no spaces and still breaks between characters.
  TextCanvas zh;
  RECT narrow{0, 0, 100, 120};
  const wchar_t* chinese = L"\u84dd\u7259\u8bbe\u5907\u6b63\u5728\u8fde\u63a5\u8bf7\u7a0d\u5019";
  // Guards the test itself: text that fitted into 100 pixels would not need to wrap.
  ASSERT_GT(extent(zh.dc, chinese).cx, 100);
  const int zhHeight = DrawText(zh.dc, chinese, -1, &narrow, DT_WORDBREAK);
  EXPECT_GE(zhHeight, 2 * metrics(zh.dc).tmHeight);
  EXPECT_LE(zh.inkBox(kWhite).right, 100);

  // Line breaks in the text start new lines; single-line output ignores them.
  TextCanvas lines;
  RECT wide{0, 0, 300, 120};
  // A lone newline and a carriage return with newline each count as one break, so the text makes
  // three lines even without DT_WORDBREAK.
  EXPECT_EQ(DrawText(lines.dc, L"one\ntwo\r\nthree", -1, &wide, 0), 3 * metrics(lines.dc).tmHeight);
  EXPECT_EQ(DrawText(lines.dc, L"one\ntwo\r\nthree", -1, &wide, DT_SINGLELINE), metrics(lines.dc).tmHeight);
}

TEST(DrawText, WrapPointFollowsTheMeasuredExtent) {
  TextCanvas t;
  const LONG line = metrics(t.dc).tmHeight;
  const LONG twoWords = extent(t.dc, L"Phone book").cx;
  struct Case {
    LONG width;
    int lines;
  };
  // Two pixels more than the first two words leaves them together, with the third on a second
  // line. Two pixels less separates them and makes three lines.
  for (const Case& c : {Case{twoWords + 2, 2}, Case{twoWords - 2, 3}}) {
    RECT r{0, 0, c.width, 200};
    EXPECT_EQ(DrawText(t.dc, L"Phone book entries", -1, &r, DT_WORDBREAK | DT_CALCRECT), c.lines * line) << c.width;
    EXPECT_LE(r.right, c.width);
  }
}

TEST(DrawText, CalcRectMeasuresWithoutDrawing) {
  TextCanvas t;
  const wchar_t* text = L"Sat 12:30";
  const SIZE size = extent(t.dc, text);
  // The rectangle starts empty, so the size found in it afterwards comes from the call.
  RECT r{5, 7, 5, 7};
  const int height = DrawText(t.dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(height, size.cy);
  EXPECT_EQ(r.right - r.left, size.cx);
  EXPECT_EQ(r.bottom - r.top, size.cy);
  EXPECT_TRUE(t.blank(kWhite));

  // With word breaking the given width is a limit that the measured right edge may not pass. The
  // top is 0, so the bottom must equal the returned height.
  RECT wrapped{0, 0, 120, 0};
  const int lines = DrawText(t.dc, L"one two three four five six", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GT(lines, size.cy);
  EXPECT_LE(wrapped.right, 120);
  EXPECT_EQ(wrapped.bottom, lines);
}

TEST(DrawText, EllipsesKeepTheTextInsideAndThePathsFileName) {
  TextCanvas t;
  RECT end{0, 0, 90, 30};
  DrawText(t.dc, L"A long track title that does not fit", -1, &end, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  // DT_CALCRECT reports the size of the shortened text, so a width within 90 shows that the
  // ellipsis was counted in.
  EXPECT_LE(end.right, 90);

  const wchar_t* path = L"\\USB Disk\\Music\\Albums\\Summer\\song.mp3";
  RECT pathRect{0, 0, 160, 30};
  DrawText(t.dc, path, -1, &pathRect, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(pathRect.right, 160);
  EXPECT_GT(pathRect.right, extent(t.dc, L"\\song.mp3").cx);  // the name and some of the front
  RECT fits{0, 0, 1000, 30};
  DrawText(t.dc, path, -1, &fits, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_CALCRECT);
  EXPECT_EQ(fits.right, extent(t.dc, path).cx);  // untouched when it fits
}

TEST(DrawText, PrefixesUnderlineUnlessNoPrefix) {
  TextCanvas t;
  RECT r{0, 0, 300, 40};
  DrawText(t.dc, L"&Options", -1, &r, DT_SINGLELINE | DT_CALCRECT);
  // A single ampersand marks the next letter and takes no room itself. GetTextExtentPoint32 does
  // not interpret prefixes, so it gives the plain width to compare with.
  EXPECT_EQ(r.right, extent(t.dc, L"Options").cx);
  RECT raw{0, 0, 300, 40};
  DrawText(t.dc, L"&Options", -1, &raw, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(raw.right, extent(t.dc, L"&Options").cx);
  RECT amp{0, 0, 300, 40};
  DrawText(t.dc, L"A && B", -1, &amp, DT_SINGLELINE | DT_CALCRECT);
  // A doubled ampersand stands for one literal ampersand.
  EXPECT_EQ(amp.right, extent(t.dc, L"A & B").cx);
}

TEST(DrawText, RightToLeftReadingStillHonoursAlignment) {
  TextCanvas t;
  RECT r{0, 0, 300, 60};
  // The reading order does not decide the edge: DT_RIGHT still puts the text against x 300.
  // DT_BOTTOM places the 24-pixel cell at 36 to 60, so no ink may start as high as 25.
  DrawText(t.dc, L"\u05e9\u05dc\u05d5\u05dd 123", -1, &r, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM | DT_RTLREADING);
  const RECT ink = t.inkBox(kWhite);
  EXPECT_NEAR(ink.right, 300, 4);
  EXPECT_GT(ink.top, 25);
}

TEST(TextOut, OpaqueModeFillsTheTextCellWithTheBackground) {
  constexpr COLORREF kBack = RGB(0, 0, 160);
  constexpr COLORREF kText = RGB(255, 255, 0);
  Canvas c(200, 60, kWhite);
  ScopedFont font(c.dc, 30, L"Arial", NONANTIALIASED_QUALITY);
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, kBack);
  SetTextColor(c.dc, kText);
  const SIZE size = extent(c.dc, L"Menu 7");
  ASSERT_TRUE(TextOut(c.dc, 10, 5, L"Menu 7", 6));
  // The background fill makes the ink equal to the cell, which starts at the given point and is as
  // large as the measured extent.
  const RECT ink = c.inkBox(kWhite);
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 5);
  EXPECT_EQ(ink.right, 10 + size.cx);
  EXPECT_EQ(ink.bottom, 5 + size.cy);
  const auto colours = c.colours({10, 5, 10 + size.cx, 5 + size.cy});
  EXPECT_EQ(colours, (std::set<COLORREF>{kBack, kText}));  // crisp text: only the two colours
}

TEST(TextOut, AntialiasedTextBlendsAndTransparentModeKeepsTheBackground) {
  Canvas c(200, 60, kWhite);
  ScopedFont font(c.dc, 30, L"Arial", ANTIALIASED_QUALITY);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, kBlack);
  TextOut(c.dc, 10, 5, L"Menu 7", 6);
  const auto colours = c.colours({0, 0, 200, 60});
  // Smoothed edges add shades between black and white, so more than the two plain colours must
  // appear.
  EXPECT_GT(colours.size(), 2u);
  // This is the corner of the text cell, which an opaque background would have painted.
  EXPECT_EQ(c.at(10, 5), kWhite);
}

TEST(TextOut, AlignmentFlagsMoveTheReferencePoint) {
  Canvas c(200, 60, kWhite);
  ScopedFont font(c.dc, 30, L"Arial", NONANTIALIASED_QUALITY);
  // No background mode is set here. The check counts on opaque drawing, the default of a DC, so
  // that the black cell shows where the text was placed.
  SetBkColor(c.dc, kBlack);
  const SIZE size = extent(c.dc, L"Hi");
  const TEXTMETRIC tm = metrics(c.dc);
  // The point (150, 40) now names the right end of the baseline, so the cell ends at x 150 and
  // starts one ascent above row 40.
  SetTextAlign(c.dc, TA_RIGHT | TA_BASELINE);
  TextOut(c.dc, 150, 40, L"Hi", 2);
  const RECT ink = c.inkBox(kWhite);
  EXPECT_EQ(ink.right, 150);
  EXPECT_EQ(ink.left, 150 - size.cx);
  EXPECT_EQ(ink.top, 40 - tm.tmAscent);
}

}  // namespace

// The ink of a band of rows, column by column from the right end of [left, right): each run of
// inked columns with the rows it covers.
struct InkRun {
  // Right and bottom are exclusive, so right - left is the width in pixels.
  int left, right, top, bottom;
};

// Runs come back with the rightmost first, at most as many as asked for. The scan goes on while a
// run is open, so that the last one is measured to its left end and not cut off at its first
// column.
std::vector<InkRun> runsFromTheRight(const Canvas& c, int left, int right, int top, int bottom, std::size_t most) {
  std::vector<InkRun> runs;
  bool inRun = false;
  for (int x = right - 1; x >= left && (runs.size() < most || inRun); --x) {
    // The start values lie outside what an inked row can give: the first one replaces both, and
    // inkBottom remains 0 only for a blank column.
    int inkTop = bottom, inkBottom = 0;
    for (int y = top; y < bottom; ++y) {
      if (c.at(x, y) != kWhite) {
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y + 1);
      }
    }
    if (inkBottom > 0) {
      if (!inRun) {
        if (runs.size() == most) break;
        // A run starts one column wide and grows to the left. Inked columns 22, 21 and 20 end up
        // as left 20 and right 23.
        runs.push_back({x, x + 1, inkTop, inkBottom});
      }
      InkRun& run = runs.back();
      run.left = x;
      run.top = std::min(run.top, inkTop);
      run.bottom = std::max(run.bottom, inkBottom);
      inRun = true;
    } else {
      inRun = false;
    }
  }
  return runs;
}

// A wrapped text with more lines than its rectangle holds shows the lines that fit, the last of
// them ending in the ellipsis mark, as the list view's two-line labels do.
TEST(DrawText, WrappedTextCutByItsRectangleEndsInAnEllipsis) {
  TextCanvas t;
  const int line = metrics(t.dc).tmHeight;
  // Room for exactly two lines, fewer than the eight words need.
  RECT r{10, 10, 160, 10 + 2 * line};
  DrawText(t.dc, L"WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW", -1, &r, DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS);
  const RECT ink = t.inkBox(kWhite);
  EXPECT_LE(ink.bottom, r.bottom);
  // The second line's ink from its right end: three small dots, each no taller than a few pixels
  // and low in the line, where a cut word would show a letter.
  const auto runs = runsFromTheRight(t, r.left, r.right, r.top + line, r.bottom, 3);
  ASSERT_EQ(runs.size(), 3u);
  for (const InkRun& run : runs) {
    EXPECT_LE(run.bottom - run.top, 5) << "at x " << run.left;
    // Dots must start in the lower half of the second line. With a line of 24 and a top of 10,
    // that is below row 10 + 24 + 12 = 46.
    EXPECT_GT(run.top, r.top + line + line / 2) << "at x " << run.left;
  }
}

// A cut text ends in the same mark whatever its script: the three dots of a lone ellipsis, at the
// same height and spacing, not a midline mark or three full stops for a Chinese title.
TEST(DrawText, CutTextEndsInOneEllipsisInEveryScript) {
  struct Row {
    const char* name;
    const wchar_t* text;
    UINT format;
  } const rows[] = {
      {"Latin", L"A long track title that does not fit", DT_SINGLELINE | DT_VCENTER},
      {"Chinese", L"\u8fd9\u662f\u4e00\u9996\u5f88\u957f\u7684\u6b4c\u66f2\u540d\u5b57\u4e0d\u80fd\u663e\u793a",
       DT_SINGLELINE | DT_VCENTER},
      {"Chinese and Latin", L"\u6b4c\u66f2 Song title \u8fd9\u662f\u4e00\u9996\u5f88\u957f\u7684\u6b4c",
       DT_SINGLELINE | DT_VCENTER},
      {"Chinese wrapped",
       L"\u8fd9\u662f\u4e00\u9996\u5f88\u957f\u7684\u6b4c\u66f2\u540d\u5b57\u4e0d\u80fd\u663e\u793a\u8fd9\u662f\u4e00"
       L"\u9996\u5f88\u957f\u7684\u6b4c",
       DT_WORDBREAK},
  };
  // Draws the text into a rectangle of the given width and returns up to three runs from the right
  // end of its last line, which are the dots when the text was cut.
  auto dotsOf = [](const wchar_t* text, UINT format, int width) {
    // Large enough that three full stops and the mark are some pixels apart.
    Canvas c(700, 260, kWhite);
    ScopedFont font(c.dc, 72, L"Arial", NONANTIALIASED_QUALITY);
    SetTextColor(c.dc, kBlack);
    SetBkMode(c.dc, TRANSPARENT);
    const int line = metrics(c.dc).tmHeight;
    const bool wrapped = !(format & DT_SINGLELINE);
    // One line of height for single-line text and two for wrapped text, so that a long wrapped
    // text is cut in its second line.
    RECT r{10, 10, 10 + width, 10 + (wrapped ? 2 * line : line)};
    DrawText(c.dc, text, -1, &r, format | DT_END_ELLIPSIS | DT_NOPREFIX);
    // Heights from the top of the last line.
    auto runs = runsFromTheRight(c, r.left, r.right, r.bottom - line, r.bottom, 3);
    for (InkRun& run : runs) {
      // Heights are made relative to the last line, so that dots from the second line of a wrapped
      // text compare directly with those of a single line.
      run.top -= r.bottom - line;
      run.bottom -= r.bottom - line;
    }
    return runs;
  };
  // The reference is the ellipsis character by itself in a rectangle wide enough to leave it
  // uncut.
  const auto lone = dotsOf(L"\u2026", DT_SINGLELINE | DT_VCENTER, 600);
  ASSERT_EQ(lone.size(), 3u);
  for (const Row& row : rows) {
    const auto dots = dotsOf(row.text, row.format, 330);
    ASSERT_EQ(dots.size(), 3u) << row.name;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(dots[i].right - dots[i].left, lone[i].right - lone[i].left, 1) << row.name << " dot " << i;
      // A line with Chinese in it may sit its baseline a pixel lower; a midline mark is far higher.
      EXPECT_NEAR(dots[i].top, lone[i].top, 1) << row.name << " dot " << i;
      EXPECT_NEAR(dots[i].bottom, lone[i].bottom, 1) << row.name << " dot " << i;
    }
    for (std::size_t i = 1; i < 3; ++i) {
      // The runs go from right to left, so the earlier left edge minus the later one is the
      // positive distance between neighbouring dots.
      EXPECT_NEAR(dots[i - 1].left - dots[i].left, lone[i - 1].left - lone[i].left, 1) << row.name << " spacing";
    }
  }
}
