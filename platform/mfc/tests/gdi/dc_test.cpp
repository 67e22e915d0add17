/*
 * Exercises device context selection, borrowed wrappers and drawing on a memory bitmap. The
 * fixture selects the bitmap before each test and selects the earlier one back afterwards, so
 * pixels can be read without a window.
 */
#include <gtest/gtest.h>

#include <mfc/dc.h>

namespace {

// A 20x10 memory surface as the screens use them.
struct MemoryDc : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateBitmap(20, 10, 1, 32, nullptr));
    previous = dc.SelectObject(&bitmap);
    ASSERT_NE(previous, nullptr);
  }
  // The bitmap member is destroyed before the context, so it has to be deselected first.
  void TearDown() override { dc.SelectObject(previous); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* previous = nullptr;
};

TEST_F(MemoryDc, SelectingReturnsTheEarlierObjectWhichCanBeSelectedBack) {
  CFont font;
  LOGFONTW lf{};
  lf.lfHeight = -12;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  CFont* old = dc.SelectObject(&font);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(dc.GetCurrentFont()->m_hObject, font.m_hObject);
  // The same handle always gives the same borrowed wrapper on this thread.
  EXPECT_EQ(CFont::FromHandle(font), dc.GetCurrentFont());
  // Selecting the old font back also releases the local font before it is destroyed at the end of
  // the test.
  CFont* back = dc.SelectObject(old);
  EXPECT_EQ(back->m_hObject, font.m_hObject);
  EXPECT_EQ(dc.GetCurrentFont()->m_hObject, old->m_hObject);
}

TEST_F(MemoryDc, BorrowedWrappersNeverDeleteTheirObject) {
  CBrush brush(RGB(1, 2, 3));
  {
    CBrush* borrowed = CBrush::FromHandle(brush);
    EXPECT_FALSE(borrowed->DeleteObject());
  }
  LOGBRUSH info{};
  // The query succeeds because the refused deletion left the brush alive.
  EXPECT_EQ(brush.GetObject(sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.lbColor, RGB(1, 2, 3));
}

TEST_F(MemoryDc, DrawingCallsReachTheSelectedBitmap) {
  dc.FillSolidRect(0, 0, 20, 10, RGB(0, 0, 255));
  dc.Draw3dRect(CRect(2, 2, 8, 6), RGB(255, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 0, 0));
  // The right and bottom edges are exclusive: a rectangle from (2, 2) to (8, 6) has its last pixel
  // at (7, 5).
  EXPECT_EQ(dc.GetPixel(7, 5), RGB(0, 255, 0));
  EXPECT_EQ(dc.GetPixel(4, 4), RGB(0, 0, 255));
  EXPECT_GT(dc.GetTextExtent(L"Wide text").cx, dc.GetTextExtent(L"W").cx);
}

}  // namespace
