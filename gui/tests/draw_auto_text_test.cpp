/*
 * Draws text into an off-screen surface with DrawAutoText and with plain DrawText and compares the
 * results pixel by pixel. Where the font must stay as it is, the two pictures have to be equal;
 * where the text must shrink, the bounding boxes of the ink are compared instead. Rectangles are
 * mostly derived from the measured size of the text in the same font, which puts the cases right
 * at the limit between fitting and not fitting.
 */
#include <gtest/gtest.h>

#include <vector>

#include <gui/draw.h>
#include <gui/mem_surface.h>

namespace {

constexpr int kW = 400, kH = 120;
constexpr COLORREF kPaper = RGB(255, 255, 255);

struct Drawn {
  std::vector<COLORREF> pixels;
  CRect ink;  // bounding box of everything that is not paper
  // The ink box is computed from the pixels, so comparing it as well would add nothing.
  bool operator==(const Drawn& o) const { return pixels == o.pixels; }
};

// Draws on a fresh white surface whose DC holds a 20-pixel Arial, with either DrawAutoText or
// plain DrawText, and reads the result back.
class AutoText : public ::testing::Test {
 protected:
  void SetUp() override {
    LOGFONTW lf{};
    lf.lfHeight = -20;
    wcscpy(lf.lfFaceName, L"Arial");
    ASSERT_TRUE(font_.CreateFontIndirect(&lf));
  }

  // The rectangle is passed by value because both drawing calls get a pointer to it; the caller's
  // copy stays valid for later checks.
  Drawn Draw(const wchar_t* text, CRect rect, DWORD format, bool autoFit) {
    CMemSurface surface;
    CDC screen;
    surface.Create(&screen, kW, kH);
    CDC* dc = surface.GetDC();
    dc->FillSolidRect(0, 0, kW, kH, kPaper);
    CFont* old = dc->SelectObject(&font_);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    if (autoFit)
      DrawAutoText(dc->GetSafeHdc(), text, &rect, format);
    else
      dc->DrawText(text, &rect, format);
    // The DC's font is left as it was.
    EXPECT_EQ(dc->GetCurrentFont()->m_hObject, font_.m_hObject);
    dc->SelectObject(old);
    Drawn d;
    // Starts inside out, so a drawing without ink keeps (400, 120, 0, 0), which IsRectEmpty
    // reports as empty.
    d.ink.SetRect(kW, kH, 0, 0);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const COLORREF c = dc->GetPixel(x, y);
        d.pixels.push_back(c);
        if (c != kPaper)
          d.ink.SetRect(std::min<int>(d.ink.left, x), std::min<int>(d.ink.top, y), std::max<int>(d.ink.right, x + 1),
                        std::max<int>(d.ink.bottom, y + 1));
      }
    }
    return d;
  }

  SIZE Extent(const wchar_t* text) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(&font_);
    SIZE s = dc.GetTextExtent(text);
    dc.SelectObject(old);
    return s;
  }

  CFont font_;
};

TEST_F(AutoText, TextThatFitsIsDrawnInTheDcFontUnchanged) {
  const wchar_t* text = L"Radio 87.5";
  const SIZE e = Extent(text);
  // Exactly the measured size: a text as wide as its rectangle still counts as fitting.
  const CRect rect(10, 10, 10 + e.cx, 10 + e.cy);
  EXPECT_EQ(Draw(text, rect, DT_LEFT | DT_SINGLELINE, true), Draw(text, rect, DT_LEFT | DT_SINGLELINE, false));
}

TEST_F(AutoText, OnePixelTooWideShrinksLeavingAboutACharacterOfSlack) {
  const wchar_t* text = L"Settings and more";
  const SIZE e = Extent(text);
  const CRect rect(10, 10, 10 + e.cx - 1, 10 + e.cy);
  const Drawn fitted = Draw(text, rect, DT_LEFT | DT_SINGLELINE | DT_VCENTER, true);
  const Drawn plain = Draw(text, rect, DT_LEFT | DT_SINGLELINE | DT_VCENTER, false);
  ASSERT_FALSE(fitted.ink.IsRectEmpty());
  EXPECT_LT(fitted.ink.Height(), plain.ink.Height());
  EXPECT_LE(fitted.ink.right, rect.right);
  // The correction aims at n+1 characters in the width: some room is left, but not half of it.
  const int slack = rect.right - fitted.ink.right;
  // The text has 17 characters, so aiming at 18 leaves roughly an eighteenth of the width, well
  // below the quarter allowed.
  EXPECT_GT(slack, 0);
  EXPECT_LT(slack, rect.Width() / 4);
}

TEST_F(AutoText, TallRectanglesKeepTheFontUnlessSingleLineIsAsked) {
  const wchar_t* text = L"A caption far too wide for its box";
  const SIZE e = Extent(text);
  // Half the text's width, so it cannot fit on one line, but exactly two lines high, which is
  // enough to keep the font without DT_SINGLELINE.
  const CRect rect(0, 0, e.cx / 2, 2 * e.cy);
  EXPECT_EQ(Draw(text, rect, DT_CENTER, true), Draw(text, rect, DT_CENTER, false));
  EXPECT_FALSE(Draw(text, rect, DT_CENTER | DT_SINGLELINE, true) == Draw(text, rect, DT_CENTER | DT_SINGLELINE, false));
}

TEST_F(AutoText, WordBreakNeverChangesTheFont) {
  const wchar_t* text = L"A caption far too wide for its box";
  // At 30 pixels this is less than two lines of the 20-pixel font, so it is the word break flag
  // and not the height that keeps the font.
  const CRect rect(0, 0, 120, 30);
  EXPECT_EQ(Draw(text, rect, DT_WORDBREAK | DT_LEFT, true), Draw(text, rect, DT_WORDBREAK | DT_LEFT, false));
}

TEST_F(AutoText, DegenerateInputDrawsNothingOrTheSmallestTextWithoutFailing) {
  const Drawn blank = Draw(L"", CRect(0, 0, 50, 20), DT_LEFT, false);
  EXPECT_EQ(Draw(L"", CRect(0, 0, 50, 20), DT_LEFT, true), blank);
  EXPECT_EQ(Draw(nullptr, CRect(0, 0, 50, 20), DT_LEFT, true), blank);
  // There is nothing to compare here; the check is that the call returns.
  DrawAutoText(nullptr, L"x", nullptr, 0);
  // Rectangles too small for any character: no division by zero, nothing outside the rectangle.
  const CRect tiny[] = {CRect(5, 5, 6, 6), CRect(5, 5, 5, 25), CRect(5, 5, 2, 25)};
  for (const CRect& r : tiny) {
    const Drawn d = Draw(L"Overflowing text", r, DT_LEFT | DT_SINGLELINE, true);
    if (!d.ink.IsRectEmpty()) {
      // min and max put the reversed rectangle in order: for 5 and 2 the ink must lie between 2
      // and 6.
      EXPECT_GE(d.ink.left, std::min(r.left, r.right));
      EXPECT_LE(d.ink.right, std::max(r.left, r.right) + 1);
    }
  }
}

}  // namespace
