/*
 * Runs the pixel-moving GDI calls on small memory canvases and compares single pixels read back
 * with values worked out by hand. A typical test fills source and destination in different
 * colours, makes one call, then checks pixels inside and just outside the target, so a stray write
 * shows as clearly as a missing one. Each Canvas owns its DC and bitmap, so tests share nothing
 * but the colour constants. Reads go through GetPixel on the same DC and obey its clip and origin,
 * which is why a test that changes these resets them before looking.
 */
#include <gtest/gtest.h>

#include "canvas.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A 4x4 source: a blue square with a magenta key border around a 2x2 red centre.
struct KeyedSource : Canvas {
  // FillSolidRect takes a width and height, so red covers columns and rows 1 and 2 while 0 and 3
  // stay magenta.
  KeyedSource() : Canvas(4, 4, kMagenta) { FillSolidRect(dc, 1, 1, 2, 2, kRed); }
};

TEST(BitBlt, CopiesExactPixelsToTheOffset) {
  KeyedSource src;
  Canvas dst(10, 10, kWhite);
  // The 4x4 block lands on x 3 to 6 and y 5 to 8, so destination (4,6) shows source (1,1).
  ASSERT_TRUE(BitBlt(dst.dc, 3, 5, 4, 4, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.at(3, 5), kMagenta);
  EXPECT_EQ(dst.at(4, 6), kRed);
  EXPECT_EQ(dst.at(5, 7), kRed);
  EXPECT_EQ(dst.at(6, 8), kMagenta);
  // These three lie one pixel to the left, to the right and below the block.
  EXPECT_EQ(dst.at(2, 5), kWhite);
  EXPECT_EQ(dst.at(7, 5), kWhite);
  EXPECT_EQ(dst.at(3, 9), kWhite);
}

TEST(BitBlt, SourceOffsetAndPartsOutsideTheSourceLeaveTheDestination) {
  KeyedSource src;
  Canvas dst(10, 10, kWhite);
  // From (1,1) the source has only 3x3 pixels to give for the 6x6 asked. Destination (2,2) takes
  // the border corner (3,3), and (3,3) would need (4,4), which does not exist.
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 6, 6, src.dc, 1, 1, SRCCOPY));
  EXPECT_EQ(dst.at(0, 0), kRed);
  EXPECT_EQ(dst.at(1, 1), kRed);
  EXPECT_EQ(dst.at(2, 2), kMagenta);
  EXPECT_EQ(dst.at(3, 3), kWhite);  // beyond the source's edge
}

TEST(BitBlt, RasterOperationsCombineSourceAndDestination) {
  struct Case {
    DWORD rop;
    COLORREF expected;
  };
  // 0xF0 against 0xCC holds all four pairings of a source bit with a destination bit, so each
  // operation gives its own red: 0xC0 for and, 0xFC for or, 0x3C for exclusive or.
  const COLORREF s = RGB(0xF0, 0x0F, 0x55);
  const COLORREF d = RGB(0xCC, 0x33, 0xAA);
  const Case cases[] = {
      {SRCCOPY, s},
      {SRCAND, RGB(0xC0, 0x03, 0x00)},
      {SRCPAINT, RGB(0xFC, 0x3F, 0xFF)},
      {SRCINVERT, RGB(0x3C, 0x3C, 0xFF)},
      {NOTSRCCOPY, RGB(0x0F, 0xF0, 0xAA)},
      {DSTINVERT, RGB(0x33, 0xCC, 0x55)},
      {BLACKNESS, RGB(0, 0, 0)},
      {WHITENESS, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    Canvas src(2, 2, s);
    Canvas dst(2, 2, d);
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, c.rop)) << std::hex << c.rop;
    EXPECT_EQ(dst.at(1, 1), c.expected) << std::hex << c.rop;
  }
  Canvas src(1, 1), dst(1, 1);
  // An unsupported operation code has to fail the call, not fall back to a plain copy.
  EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 0x00123456));
}

TEST(BitBlt, OverlappingCopyWithinOneSurfaceReadsTheOriginal) {
  Canvas c(8, 1, kWhite);
  for (int x = 0; x < 8; ++x) SetPixel(c.dc, x, 0, RGB(x * 10, 0, 0));
  // Moving right by two within one row overlaps. Copied in place from the left, pixel 4 would read
  // pixel 2 after it was overwritten and get 0 instead of 20.
  ASSERT_TRUE(BitBlt(c.dc, 2, 0, 6, 1, c.dc, 0, 0, SRCCOPY));
  for (int x = 2; x < 8; ++x) EXPECT_EQ(c.at(x, 0), RGB((x - 2) * 10, 0, 0)) << x;
}

TEST(BitBlt, HonoursClipAndViewportOrigin) {
  Canvas src(10, 10, kRed);
  Canvas dst(10, 10, kWhite);
  IntersectClipRect(dst.dc, 2, 2, 5, 5);
  SetViewportOrgEx(dst.dc, 1, 0, nullptr);
  // The blit starts at device x 1 and would reach the right edge unclipped. Had the clip moved
  // with the origin, the ink would begin at 3, not 2.
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 10, 10, src.dc, 0, 0, SRCCOPY));
  // The clip was set before the origin moved, so it stays at device (2,2)-(5,5).
  SetViewportOrgEx(dst.dc, 0, 0, nullptr);
  // The clip must go before inkBox runs: a clipped pixel reads as CLR_INVALID, which differs from
  // white and would count as ink.
  SelectClipRgn(dst.dc, nullptr);
  EXPECT_EQ(dst.inkBox(kWhite).left, 2);
  EXPECT_EQ(dst.inkBox(kWhite).right, 5);
  EXPECT_EQ(dst.inkBox(kWhite).top, 2);
  EXPECT_EQ(dst.inkBox(kWhite).bottom, 5);
}

TEST(TransparentBlt, SkipsKeyPixels) {
  KeyedSource src;
  Canvas dst(4, 4, kBlue);
  ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 4, 4, kMagenta));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool centre = x >= 1 && x <= 2 && y >= 1 && y <= 2;
      EXPECT_EQ(dst.at(x, y), centre ? kRed : kBlue) << x << "," << y;
    }
}

TEST(TransparentBlt, WithoutKeyMatchCopiesEverythingAndStretches) {
  KeyedSource src;
  Canvas plain(4, 4, kBlue);
  // Green does not occur in the source, so nothing is skipped and the magenta border is copied
  // too.
  ASSERT_TRUE(TransparentBlt(plain.dc, 0, 0, 4, 4, src.dc, 0, 0, 4, 4, kGreen));
  EXPECT_EQ(plain.at(0, 0), kMagenta);

  Canvas big(8, 8, kBlue);
  // At twice the size the red centre, source pixels 1 and 2, covers 2 to 5; inkBox reports the
  // exclusive edge 6.
  ASSERT_TRUE(TransparentBlt(big.dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 4, kMagenta));
  EXPECT_EQ(big.inkBox(kBlue).left, 2);
  EXPECT_EQ(big.inkBox(kBlue).right, 6);
  EXPECT_EQ(big.inkBox(kBlue).top, 2);
  EXPECT_EQ(big.inkBox(kBlue).bottom, 6);
}

TEST(StretchBlt, NearestNeighbourDoublesEachPixel) {
  Canvas src(2, 2);
  SetPixel(src.dc, 0, 0, kRed);
  SetPixel(src.dc, 1, 0, kGreen);
  SetPixel(src.dc, 0, 1, kBlue);
  SetPixel(src.dc, 1, 1, kWhite);
  // The fill is none of the four source colours, so a pixel the stretch missed cannot pass.
  Canvas dst(4, 4, RGB(1, 2, 3));
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
  const COLORREF expected[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, y), expected[y / 2][x / 2]) << x << "," << y;
}

TEST(StretchBlt, HalftoneAveragesWhenShrinking) {
  Canvas src(2, 1);
  SetPixel(src.dc, 0, 0, RGB(0, 0, 0));
  SetPixel(src.dc, 1, 0, RGB(200, 200, 200));
  Canvas dst(1, 1, kRed);
  SetStretchBltMode(dst.dc, HALFTONE);
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
  const COLORREF c = dst.at(0, 0);
  // The mean of 0 and 200 is 100. The tolerance leaves room for the filter's rounding but rejects
  // picking either pixel alone.
  EXPECT_NEAR(GetRValue(c), 100, 30);
  EXPECT_EQ(GetRValue(c), GetBValue(c));
}

TEST(GradientFill, EndpointsAreExactAndTheRampIsMonotonic) {
  for (ULONG mode : {GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V}) {
    Canvas c(40, 30, kWhite);
    TRIVERTEX v[2];
    // Vertex channels have 16 bits and the pixel takes the high byte: 0x1000 becomes 0x10.
    v[0].x = 5, v[0].y = 5, v[0].Red = 0xFF00, v[0].Green = 0x1000, v[0].Blue = 0;
    v[1].x = 35, v[1].y = 25, v[1].Red = 0, v[1].Green = 0x8000, v[1].Blue = 0xFF00;
    GRADIENT_RECT mesh{0, 1};
    ASSERT_TRUE(GradientFill(c.dc, v, 2, &mesh, 1, mode));
    const bool h = mode == GRADIENT_FILL_RECT_H;
    EXPECT_EQ(c.at(5, 5), RGB(0xFF, 0x10, 0));
    // Right and bottom are exclusive, so the ramp must reach its end colour at x 34 or y 24.
    EXPECT_EQ(h ? c.at(34, 5) : c.at(5, 24), RGB(0, 0x80, 0xFF));
    EXPECT_EQ(h ? c.at(5, 24) : c.at(34, 5), RGB(0xFF, 0x10, 0));  // constant across the ramp
    EXPECT_EQ(c.inkBox(kWhite).left, 5);
    EXPECT_EQ(c.inkBox(kWhite).right, 35);
    EXPECT_EQ(c.inkBox(kWhite).bottom, 25);
    // Starts above the largest channel value so that the first comparison holds.
    int last = 256;
    for (int i = 0; i < (h ? 30 : 20); ++i) {
      const int red = GetRValue(h ? c.at(5 + i, 10) : c.at(10, 5 + i));
      EXPECT_LE(red, last);
      last = red;
    }
  }
  Canvas c(4, 4);
  TRIVERTEX v[2];
  // Index 7 is beyond the two vertices passed, so the call has to refuse the mesh.
  GRADIENT_RECT bad{0, 7};
  EXPECT_FALSE(GradientFill(c.dc, v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

TEST(Pixels, OutsideTheClipOrSurfaceAreInvalid) {
  Canvas c(5, 5, kWhite);
  EXPECT_EQ(GetPixel(c.dc, 5, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc, -1, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(c.dc, 9, 9, kRed), CLR_INVALID);
  IntersectClipRect(c.dc, 0, 0, 2, 2);
  // (3,3) is on the surface but outside the clip, so the write is refused and the pixel is still
  // white once the clip is gone.
  EXPECT_EQ(SetPixel(c.dc, 3, 3, kRed), CLR_INVALID);
  EXPECT_EQ(SetPixel(c.dc, 1, 1, kRed), kRed);
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(c.at(3, 3), kWhite);
  EXPECT_EQ(c.at(1, 1), kRed);
}

TEST(Pixels, AFreshMemoryDcIgnoresDrawing) {
  HDC dc = CreateCompatibleDC(nullptr);
  Canvas src(4, 4, kRed);
  // With no bitmap selected there are no pixels to change, yet drawing still reports success; only
  // reading a pixel tells the difference.
  EXPECT_TRUE(BitBlt(dc, 0, 0, 4, 4, src.dc, 0, 0, SRCCOPY));
  EXPECT_TRUE(Rectangle(dc, 0, 0, 10, 10));
  RECT r{0, 0, 100, 20};
  DrawText(dc, L"text", -1, &r, DT_SINGLELINE);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  DeleteDC(dc);
}

}  // namespace
