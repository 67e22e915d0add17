// The windowless label: what it invalidates on its owner and how it draws.
#include <gtest/gtest.h>

#include <gui/cool_static.h>
#include <gui/mem_surface.h>
#include <support/window_session.h>
#include <win/paint.h>
#include <win/queue.h>
#include <win/window.h>

namespace {

using LabelTest = vemo::test::WindowSessionTest;

constexpr COLORREF kStaticPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 200);

int erases = 0;  // WM_ERASEBKGND seen by the owner (one child process per test)

LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The erase is only counted. The message still goes on to DefWindowProc, so the owner behaves
  // like any other window.
  if (msg == WM_ERASEBKGND) ++erases;
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint empties the update region and is also what sends WM_ERASEBKGND when an
    // invalidation asked for erasing. Without this pair the owner would be asked to paint again
    // and again, and the erase count would prove nothing.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

HWND MakeOwner() {
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = L"LabelOwner";
  RegisterClass(&wc);
  const HWND owner = CreateWindowEx(0, L"LabelOwner", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                    nullptr, nullptr);
  UpdateWindow(owner);
  return owner;
}

TEST_F(LabelTest, ChangesInvalidateOnlyTheLabelWithoutErasing) {
  InChild([] {
    const HWND owner = MakeOwner();
    CCoolStatic label;
    RECT rect{30, 40, 200, 72};
    label.Init(owner, &rect, nullptr, kInk, nullptr);
    struct Change {
      const char* what;
      // A plain function pointer is enough because the lambdas in the table capture nothing.
      void (*apply)(CCoolStatic&);
    };
    const Change changes[] = {
        {"text", [](CCoolStatic& l) { l.SetText(L"Hello"); }},
        {"text colour", [](CCoolStatic& l) { l.SetTextColor(RGB(1, 2, 3)); }},
        {"background colour", [](CCoolStatic& l) { l.SetBkColor(RGB(1, 2, 3)); }},
        {"invalidate", [](CCoolStatic& l) { l.Invalidate(); }},
    };
    for (const Change& c : changes) {
      SCOPED_TRACE(c.what);
      // The update region has to be empty before each change, otherwise the rectangle read
      // afterwards could come from an earlier step.
      ValidateRect(owner, nullptr);
      erases = 0;
      c.apply(label);
      RECT update{};
      // FALSE keeps GetUpdateRect from sending WM_ERASEBKGND itself, so the count depends only on
      // the painting below.
      ASSERT_TRUE(GetUpdateRect(owner, &update, FALSE));
      EXPECT_TRUE(EqualRect(&update, &rect));
      // UpdateWindow calls OwnerProc at once with WM_PAINT, so an erase requested by the change is
      // counted before the next line reads it.
      UpdateWindow(owner);
      EXPECT_EQ(erases, 0);
    }
    EXPECT_EQ(label.GetText(), CString(L"Hello"));

    // Without an owner a change invalidates nothing at all.
    CCoolStatic loose;
    ValidateRect(owner, nullptr);
    loose.SetText(L"x");
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(owner, &update, FALSE));
  });
}

// Draws a label on white paper and returns the bounding box of its ink.
CRect DrawnInk(const wchar_t* text, CRect rect, CFont* font) {
  CMemSurface surface;
  CDC screen;
  surface.Create(&screen, 500, 120);
  CDC* dc = surface.GetDC();
  dc->FillSolidRect(0, 0, 500, 120, kStaticPaper);
  CFont* before = dc->GetCurrentFont();
  CCoolStatic label;
  label.Init(nullptr, &rect, nullptr, kInk, font);
  label.SetText(text);
  label.Draw(dc);
  EXPECT_EQ(dc->GetCurrentFont()->m_hObject, before->m_hObject) << "the DC's font is put back";
  // The box starts inside out so that the first ink pixel sets all four sides: ink at (12, 15)
  // gives (12, 15, 13, 16), with right and bottom exclusive. With no ink it stays inside out.
  CRect ink(500, 120, 0, 0);
  bool inkColour = false;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 500; ++x) {
      const COLORREF c = dc->GetPixel(x, y);
      if (c == kStaticPaper) continue;
      // Smoothed glyph edges are blends of ink and paper, so they widen the box, but one pixel of
      // the exact colour is enough here.
      inkColour |= c == kInk;
      ink.SetRect(std::min<int>(ink.left, x), std::min<int>(ink.top, y), std::max<int>(ink.right, x + 1),
                  std::max<int>(ink.bottom, y + 1));
    }
  }
  EXPECT_TRUE(inkColour) << "drawn in the label's colour";
  return ink;
}

TEST(Label, TextTooWideForItsRectangleIsDrawnSmallerInsideIt) {
  CFont font;
  ASSERT_TRUE(font.CreateFont(32, 0, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              CLEARTYPE_QUALITY, FF_SWISS, L"Arial"));
  const wchar_t* text = L"Please select sat type:";
  const CRect roomy = DrawnInk(text, CRect(10, 10, 490, 42), &font);
  ASSERT_GT(roomy.Width(), 150) << "the text needs more room than the narrow label gives";
  // Starts at the left and the top: the label never centres.
  EXPECT_LT(roomy.left, 16);
  EXPECT_LT(roomy.top, 22);

  // This is as high as the roomy rectangle, 32 pixels, but 150 wide instead of 480, so only the
  // width can force a smaller font.
  const CRect narrow(10, 60, 160, 92);  // less than twice the text's height
  const CRect fitted = DrawnInk(text, narrow, &font);
  EXPECT_LE(fitted.right, narrow.right);
  EXPECT_GE(fitted.left, narrow.left);
  EXPECT_LT(fitted.Height(), roomy.Height());
}

}  // namespace
