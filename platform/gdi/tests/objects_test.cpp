/*
 * Checks the handle rules of the GDI layer: creating objects, selecting them into device contexts,
 * querying and deleting them, and what the calls return when a handle is stale, of the wrong kind
 * or still in use. The usual order is to create an object, select it while keeping the handle it
 * displaces, draw or query, put the old handle back and then delete. Results are read back as
 * pixels or raw surface memory as well as return values, which ties the bookkeeping to what was
 * drawn. The last tests cover regions, saved DC state, and threads that draw the same scene at
 * once and must match a run made alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "canvas.h"

namespace {

TEST(Objects, SelectObjectReturnsThePreviousObjectOfItsKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  // A fresh DC already holds the stock black pen and white brush, so the first selection of each
  // kind returns those.
  const HGDIOBJ defaultPen = SelectObject(dc, red);
  EXPECT_EQ(defaultPen, GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, blue), GetStockObject(WHITE_BRUSH));
  // Putting the default pen back displaces red and leaves the brush slot alone, which the next
  // check confirms.
  EXPECT_EQ(AsHandle<HPEN>(SelectObject(dc, defaultPen)), red);
  EXPECT_EQ(AsHandle<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)), blue);
  EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
  EXPECT_EQ(GetObjectType(red), OBJ_PEN);
  // Displaces blue, so that the DC holds neither object when the two are deleted.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(blue));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(Objects, StaleAndForeignHandlesFailWithoutHarm) {
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  ASSERT_TRUE(DeleteObject(pen));
  // A freed handle must stay recognisable as dead: the second delete fails instead of reaching
  // some live object.
  EXPECT_FALSE(DeleteObject(pen));
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(dc, pen), nullptr);
  // The DC handle is live but of the wrong kind, so selecting it as an object has to fail on its
  // type.
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(dc)), nullptr);
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(dc)));  // DCs go with DeleteDC
  ASSERT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_FALSE(Rectangle(dc, 0, 0, 1, 1));
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
}

// Deleting a pen that a DC holds succeeds at once and ends the handle for lookups, but the pen
// itself must last until the DC selects another.
TEST(Objects, ASelectedPenIsFreedOnlyWhenLetGo) {
  Canvas c(10, 10);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  const HGDIOBJ old = SelectObject(c.dc, red);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_EQ(GetObjectType(red), 0u);  // gone for everyone else
  MoveToEx(c.dc, 0, 5, nullptr);
  LineTo(c.dc, 10, 5);  // the DC still draws with it
  EXPECT_EQ(c.at(3, 5), RGB(255, 0, 0));
  // The DC still hands back the old handle value, although that value no longer names an object to
  // other calls.
  EXPECT_EQ(AsHandle<HPEN>(SelectObject(c.dc, old)), red);
}

// Bitmaps follow a stricter rule than pens. While one DC holds the bitmap, a second DC is refused
// and DeleteObject returns false, leaving the bitmap usable.
TEST(Objects, ASelectedBitmapIsNeitherDeletedNorSelectedTwice) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(a, 8, 8);
  // A memory DC starts with a bitmap of its own. Its handle is kept because selecting it again is
  // what releases the new bitmap.
  const HGDIOBJ initial = SelectObject(a, bitmap);
  ASSERT_NE(initial, nullptr);
  EXPECT_EQ(GetObjectType(initial), OBJ_BITMAP);
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(AsHandle<HBITMAP>(SelectObject(a, initial)), bitmap);
  EXPECT_NE(SelectObject(b, bitmap), nullptr);
  DeleteDC(b);  // deleting the DC lets the bitmap go
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(a);
}

TEST(Objects, GetObjectDescribesBitmapsFontsAndPens) {
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 17, 9);
  BITMAP bm{};
  ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 17);
  EXPECT_EQ(bm.bmHeight, 9);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // Rows take four bytes a pixel: 17 * 4 = 68.
  EXPECT_EQ(bm.bmWidthBytes, 68);
  // A null buffer asks for the size needed. Four bytes are too few for a BITMAP, and the call then
  // returns 0.
  EXPECT_EQ(GetObject(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(GetObject(bitmap, 4, &bm), 0);
  DeleteObject(bitmap);

  LOGFONT lf;
  lf.lfHeight = -21;
  lf.lfWeight = FW_BOLD;
  lf.lfFaceName[0] = L'A';
  HFONT font = CreateFontIndirect(&lf);
  LOGFONT back;
  ASSERT_EQ(GetObject(font, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(back.lfHeight, -21);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_EQ(back.lfFaceName[0], L'A');
  DeleteObject(font);

  HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
  LOGPEN lp;
  ASSERT_GT(GetObject(pen, sizeof lp, &lp), 0);
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  DeleteObject(pen);
}

// The caller's pointer and the DC share the same memory, so one pixel is drawn and read through
// the pointer, and another is written through the pointer and read with GetPixel.
TEST(Objects, DibSectionsLayOutRowsAsTheirHeaderSays) {
  for (const bool bottomUp : {false, true}) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 3;
    // A positive height stores the bottom row first, a negative one the top row first.
    info.bmiHeader.biHeight = bottomUp ? 2 : -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, dib);
    SetPixel(dc, 1, 0, RGB(0x11, 0x22, 0x33));  // top row
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(dib, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biHeight, info.bmiHeader.biHeight);
    const auto* words = static_cast<const std::uint32_t*>(bits);
    const int topRow = bottomUp ? 1 : 0;
    // Pixel (1, 0) is word 1 when the top row comes first and word 1 * 3 + 1 = 4 when it comes
    // last. The mask drops the unused high byte.
    EXPECT_EQ(words[topRow * 3 + 1] & 0xFFFFFF, 0x112233u) << bottomUp;    // blue, green, red in memory
    const_cast<std::uint32_t*>(words)[(1 - topRow) * 3 + 2] = 0x00445566;  // bottom row, written directly
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0x44, 0x55, 0x66)) << bottomUp;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
  }
  BITMAPINFO eight{};
  eight.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  eight.bmiHeader.biWidth = 2;
  eight.bmiHeader.biHeight = 2;
  eight.bmiHeader.biPlanes = 1;
  eight.bmiHeader.biBitCount = 8;
  EXPECT_EQ(CreateDIBSection(nullptr, &eight, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(Objects, SurfaceDcsDrawOnTheCallersSurface) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 10);
  HDC dc = CreateSurfaceDC(surface);
  ASSERT_NE(dc, nullptr);
  HBITMAP other = CreateCompatibleBitmap(dc, 2, 2);
  EXPECT_EQ(SelectObject(dc, other), nullptr);  // a surface DC keeps its surface
  HRGN visible = CreateRectRgn(0, 0, 10, 10);
  SetDCSystemClip(dc, visible);
  FillSolidRect(dc, 0, 0, 20, 10, RGB(255, 0, 0));
  // Pending cairo drawing must reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
  EXPECT_EQ(row[9] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(row[10] & 0xFFFFFF, 0u);  // outside the system clip
  DeleteDC(dc);
  DeleteObject(visible);
  DeleteObject(other);

  HBITMAP wrapped = CreateBitmapFromSurface(surface);
  EXPECT_EQ(GetBitmapSurface(wrapped), surface);
  cairo_surface_destroy(surface);  // the bitmap keeps its own reference
  HDC mem = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(mem, wrapped);
  // The red pixel drawn through the first DC is still there after that DC and the caller's
  // reference are gone.
  EXPECT_EQ(GetPixel(mem, 9, 0), RGB(255, 0, 0));
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(wrapped);
}

TEST(Objects, BitmapsWriteAsPng) {
  Canvas c(6, 4, RGB(10, 20, 30));
  SetPixel(c.dc, 5, 3, RGB(200, 100, 50));
  const std::string path = testing::TempDir() + "gdi-bitmap.png";
  ASSERT_TRUE(WriteBitmapToPng(c.bitmap, path.c_str()));
  cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(back), 6);
  const auto* data = cairo_image_surface_get_data(back);
  const int stride = cairo_image_surface_get_stride(back);
  // Row 3 begins 3 * stride bytes in, and column 5 is its last pixel. The bytes 200, 100 and 50
  // are C8, 64 and 32 in hexadecimal.
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(data + 3 * stride)[5] & 0xFFFFFF, 0xC86432u);
  cairo_surface_destroy(back);
  std::remove(path.c_str());
  EXPECT_FALSE(WriteBitmapToPng(nullptr, path.c_str()));
}

TEST(Regions, CombineAndClipToComplexRegions) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  // Two offset squares do not join into one rectangle. Point (12, 2) is inside their bounding box
  // but in neither square.
  EXPECT_EQ(CombineRgn(result, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(result, 12, 12));
  EXPECT_FALSE(PtInRegion(result, 12, 2));
  EXPECT_EQ(CombineRgn(result, a, b, RGN_AND), SIMPLEREGION);
  RECT box;
  GetRgnBox(result, &box);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(CombineRgn(result, a, a, RGN_DIFF), NULLREGION);

  Canvas c(20, 20, RGB(0, 0, 0));
  // XOR leaves out the overlap from 5 to 10, so (7, 7) stays black while (2, 2) and (12, 12), each
  // in one square only, turn white.
  CombineRgn(result, a, b, RGN_XOR);
  SelectClipRgn(c.dc, result);
  DeleteObject(result);  // the DC holds a copy
  FillSolidRect(c.dc, 0, 0, 20, 20, RGB(255, 255, 255));
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(c.at(2, 2), RGB(255, 255, 255));
  EXPECT_EQ(c.at(7, 7), RGB(0, 0, 0));
  EXPECT_EQ(c.at(12, 12), RGB(255, 255, 255));
  DeleteObject(a);
  DeleteObject(b);
}

TEST(Regions, SaveAndRestoreBringBackClipAndObjects) {
  Canvas c(10, 10, RGB(0, 0, 0));
  const int saved = SaveDC(c.dc);
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  SelectObject(c.dc, brush);
  IntersectClipRect(c.dc, 0, 0, 1, 1);
  ASSERT_TRUE(RestoreDC(c.dc, saved));
  // The restored white brush also means that the DC has let go of the green one, which can then be
  // deleted.
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(Threads, EachThreadDrawsOnItsOwnDcs) {
  // Each call makes its own canvas, font and pen and writes only to its own vector, so the threads
  // share no handles.
  auto draw = [](std::vector<COLORREF>* out) {
    Canvas c(120, 40, RGB(255, 255, 255));
    ScopedFont font(c.dc, -18);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
    const HGDIOBJ old = SelectObject(c.dc, pen);
    for (int i = 0; i < 20; ++i) {
      Ellipse(c.dc, 2, 2, 30, 30);
      RECT r{30, 0, 120, 40};
      SetBkMode(c.dc, TRANSPARENT);
      DrawText(c.dc, L"Radio 98.1", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    SelectObject(c.dc, old);
    DeleteObject(pen);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) out->push_back(c.at(x, y));
  };
  std::vector<COLORREF> reference;
  draw(&reference);
  // The vector has its full size before the first thread starts and does not grow, so the pointers
  // given to the threads stay valid.
  std::vector<std::vector<COLORREF>> results(4);
  std::vector<std::thread> threads;
  for (auto& result : results) threads.emplace_back(draw, &result);
  // The results may be compared only after all threads have finished writing them.
  for (auto& t : threads) t.join();
  for (const auto& result : results) EXPECT_EQ(result, reference);
}

}  // namespace
