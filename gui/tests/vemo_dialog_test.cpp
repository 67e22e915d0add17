// The skinned dialog frame: tiling of the nine-part frame, the title, the OK and Close buttons,
// skin changes with a missing image, and the buttons ending a modal dialog.
#include <gui/vemo_dialog.h>

#include "skinned_fixture.h"

namespace vemo::gui::testing {
namespace {

// Private message that lets the dialog tap itself from its own message loop.
constexpr UINT WM_TAP = WM_APP + 3;
constexpr UINT_PTR kGiveUpTimer = 0x6E7;
// Differs from IDOK (1) and IDCANCEL (2), so a missed tap cannot pass for a button.
constexpr int kMissed = -2;
// Frame pixels have blue 77, so neither this colour nor the title's yellow can be mistaken for
// part of the frame.
constexpr COLORREF kSentinel = RGB(1, 1, 1);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kTransparentKey = RGB(255, 0, 255);

// Every pixel of the frame says where it came from: red = x, green = y.
COLORREF FramePixel(int x, int y) { return RGB(x, y, 77); }
// The largest coordinates, 103 and 105, fit in a colour byte, so each frame pixel has a colour of
// its own.
HBITMAP MakeFrame() { return MakeImage(104, 106, FramePixel); }
// Title-bar button images: transparent but for a blue left column.
HBITMAP MakeButtonImage() {
  // The one opaque column shows where the image starts; the rest shows what is drawn behind it.
  return MakeImage(44, 33, [](int x, int) { return x == 0 ? RGB(0, 0, 255) : kTransparentKey; });
}

// A 560 x 240 dialog at (100, 100) with the frame, as every framed dialog sets itself up.
class CFramedDlg : public CDialog {
 public:
  CVemoDialog frame;
  // A negative x, the default, means no tap; tests that use Create instead of DoModal leave it so.
  CPoint tap{-1, -1};  // screen point tapped once the dialog runs

  CFramedDlg() : CDialog(150) { m_rcDialog = CRect(100, 100, 660, 340); }

  // The frame is tied to the dialog before it gets its skin. The three bitmaps are handed over, so
  // the dialog keeps no handles to delete.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetWindowText(L"Title");
    frame.Init(this);
    frame.OnSkinChanged(MakeFrame(), MakeButtonImage(), MakeButtonImage());
    // Posted rather than done here, because the tap must wait until the dialog is initialised and
    // its loop takes messages.
    if (tap.x >= 0) PostMessage(WM_TAP);
    return TRUE;
  }
  static const CMessageMap& GetThisMessageMap() {
    static const CMessageMap map{&CDialog::GetThisMessageMap(),
                                 {
                                     On::Paint<&CFramedDlg::OnPaint>(),
                                     On::Message<&CFramedDlg::OnTap>(WM_TAP),
                                     On::Timer<&CFramedDlg::OnGiveUp>(),
                                 }};
    return map;
  }
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  // BeginPaint and EndPaint must pair up: they validate the update region, without which WM_PAINT
  // would keep coming. The CDC from FromHandle is only a wrapper and is not deleted here.
  void OnPaint() {
    PAINTSTRUCT paint;
    CDC* dc = CDC::FromHandle(::BeginPaint(m_hWnd, &paint));
    frame.PaintDlg(dc);
    ::EndPaint(m_hWnd, &paint);
  }
  LRESULT OnTap(WPARAM, LPARAM) {
    // Both events use screen coordinates and are handled only after this handler has returned to
    // the message loop.
    win::InjectMouse(WM_LBUTTONDOWN, tap, MK_LBUTTON);
    win::InjectMouse(WM_LBUTTONUP, tap, 0);
    // A 0-ms timer comes after the input and what handling it posted: only reached when the tap
    // did not end the dialog.
    SetTimer(kGiveUpTimer, 0, nullptr);
    return 0;
  }
  // Ending the dialog with kMissed makes DoModal return -2, so a tap that hits nothing fails the
  // test instead of hanging it.
  void OnGiveUp(UINT_PTR id) {
    if (id == kGiveUpTimer) EndDialog(kMissed);
  }
};

class VemoDialogTest : public SkinnedTest {};

// PaintDlg into a surface larger than the dialog, so that tiles reaching past its edges show
// how many were drawn.
void PaintLarge(CVemoDialog& frame, CMemSurface& surface) {
  // The surface is made anew and filled with the sentinel on each call, so nothing from an earlier
  // paint can be counted in a later one. It leaves 80 spare pixels to the right of and below the
  // 560 x 240 dialog.
  CDC like;
  surface.Create(&like, 640, 320);
  surface.GetDC()->FillSolidRect(0, 0, 640, 320, kSentinel);
  frame.PaintDlg(surface.GetDC());
}

struct Placed {
  const char* what;
  POINT at;      // in the painted surface
  POINT source;  // frame pixel expected there; x < 0: nothing painted
};

// Each tile count is the length divided by the tile size, rounded down, plus one: 560 / 15 gives
// 37 + 1 = 38, and 240 / 30 gives 8 + 1 = 9 though it divides evenly. Top tile 6 starts at 6 * 15
// = 90, so x 95 is its column 5, frame column 65 + 5 = 70. At (536, 0) a top tile would show frame
// column 76; expecting 80 proves that the corner lies over the tiles.
TEST_F(VemoDialogTest, FrameIsTiledToTheDialogsSize) {
  // W = 560, H = 240: top 38 tiles of 15, left 9 of 30, right 10 of 26 at x 543, bottom 10 of 57
  // at y 226; corners at (0, 0), (536, 0), (0, 219), (536, 219).
  const Placed cases[] = {
      {"top tile 6, below the title", {95, 45}, {65 + 5, 45}},
      {"last top tile reaches past the edge", {569, 10}, {79, 10}},
      {"no 39th top tile", {570, 10}, {-1, 0}},
      {"left tile 3", {10, 100}, {10, 50 + 10}},
      {"last left tile", {10, 269}, {10, 79}},
      {"no 10th left tile", {10, 270}, {-1, 0}},
      {"right tile 5", {550, 110}, {87 + 7, 54 + 6}},
      {"last right tile", {550, 259}, {94, 79}},
      {"no 11th right tile", {550, 260}, {-1, 0}},
      {"bottom tile 5", {230, 230}, {23 + 2, 92 + 4}},
      {"last bottom tile", {569, 230}, {23 + 56, 96}},
      {"no 11th bottom tile", {570, 230}, {-1, 0}},
      {"top-left corner", {64, 51}, {64, 51}},
      {"top-right corner", {536, 0}, {80, 0}},
      {"top-right corner's end", {559, 51}, {103, 51}},
      {"bottom-left corner", {0, 219}, {0, 85}},
      {"bottom-right corner", {559, 239}, {103, 105}},
      {"inside: the background colour", {300, 150}, {20, 60}},
      {"outside the dialog", {600, 100}, {-1, 0}},
  };
  InChild([&cases] {
    CFramedDlg dlg;
    ASSERT_TRUE(dlg.Create(150));
    CMemSurface surface;
    PaintLarge(dlg.frame, surface);
    for (const Placed& c : cases) {
      // The expected colour is computed from the source point, so a failure's red and green values
      // tell which frame pixel was drawn instead.
      const COLORREF want = c.source.x < 0 ? kSentinel : FramePixel(c.source.x, c.source.y);
      EXPECT_EQ(surface.GetDC()->GetPixel(c.at.x, c.at.y), want) << c.what;
    }
    int yellow = 0;
    // The area runs from the end of the 65-pixel corner to the OK button at 458. Any exact yellow
    // will do, since the number of pixels depends on the font.
    for (int y = 7; y < 37; ++y) {
      for (int x = 65; x < 458; ++x) yellow += surface.GetDC()->GetPixel(x, y) == kYellow;
    }
    EXPECT_GT(yellow, 0) << "the title in yellow in the title bar";
  });
}

// Rows and right end of the yellow title pixels.
CRect TitleInk(CMemSurface& surface) {
  // Starts inside out so that the first yellow pixel sets all four sides. With none found the
  // height stays -1 - 1000 = -1001, which callers must rule out before comparing.
  CRect ink(1000, 1000, -1, -1);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (surface.GetDC()->GetPixel(x, y) != kYellow) continue;
      ink.left = std::min<LONG>(ink.left, x);
      ink.top = std::min<LONG>(ink.top, y);
      // Right and bottom are exclusive, as usual for a CRect, hence the + 1.
      ink.right = std::max<LONG>(ink.right, x + 1);
      ink.bottom = std::max<LONG>(ink.bottom, y + 1);
    }
  }
  return ink;
}

TEST_F(VemoDialogTest, ALongTitleIsDrawnSmallerToFitBeforeTheButtons) {
  InChild([] {
    CFramedDlg dlg;
    ASSERT_TRUE(dlg.Create(150));
    CMemSurface surface;
    PaintLarge(dlg.frame, surface);
    const CRect short_ink = TitleInk(surface);
    dlg.SetWindowText(L"A title far too long to stand between the corner and the buttons");
    PaintLarge(dlg.frame, surface);
    const CRect long_ink = TitleInk(surface);
    // These two checks come first because a title that was not drawn at all would have height
    // -1001 and right end -1, and so would pass as smaller and fitting.
    ASSERT_GT(short_ink.Height(), 0);
    ASSERT_GT(long_ink.Height(), 0);
    EXPECT_GE(short_ink.left, 65);
    EXPECT_LT(long_ink.Height(), short_ink.Height()) << "a smaller font";
    EXPECT_LE(long_ink.right, 458);
  });
}

TEST_F(VemoDialogTest, TitleButtonsSitAtTheRightOfTheTitleBarOnTheFramesButtonColour) {
  InChild([] {
    CFramedDlg dlg;
    ASSERT_TRUE(dlg.Create(150));
    dlg.ShowWindow(SW_SHOW);
    // Lets the pending messages be handled, so that the buttons are painted before their pixels
    // are read.
    Pump();
    // Buttons are 44 wide with a gap of 7: OK covers 458 to 501, Close 509 to 552, which leaves 7
    // up to the dialog's edge at 560.
    const std::pair<int, int> buttons[] = {{IDOK, 458}, {IDCANCEL, 509}};
    for (const auto& [id, x] : buttons) {
      SCOPED_TRACE(id);
      CWnd* button = dlg.GetDlgItem(id);
      ASSERT_NE(button, nullptr);
      CRect rect;
      button->GetWindowRect(&rect);
      // GetWindowRect gives screen coordinates, while the expected places are relative to the
      // dialog's client area.
      dlg.ScreenToClient(&rect);
      EXPECT_EQ(rect, CRect(x, 7, x + 44, 40));
      EXPECT_EQ(Shown(dlg.m_hWnd, x, 20), RGB(0, 0, 255)) << "the image";
      EXPECT_EQ(Shown(dlg.m_hWnd, x + 20, 20), FramePixel(65, 26)) << "transparent: the button colour";
    }
    CString caption;
    dlg.GetDlgItem(IDOK)->GetWindowText(caption);
    EXPECT_EQ(caption, L"OK");
    dlg.GetDlgItem(IDCANCEL)->GetWindowText(caption);
    EXPECT_EQ(caption, L"Close");
  });
}

TEST_F(VemoDialogTest, ColourAndBrushComeFromTheFrame) {
  InChild([] {
    CFramedDlg dlg;
    ASSERT_TRUE(dlg.Create(150));
    // The background colour is the frame image's pixel at (20, 60), so a skin sets it without a
    // separate value.
    EXPECT_EQ(dlg.frame.GetBkColor(), FramePixel(20, 60));
    LOGBRUSH brush{};
    ASSERT_EQ(::GetObject(dlg.frame.GetBkBrush(), sizeof brush, &brush), static_cast<int>(sizeof brush));
    EXPECT_EQ(brush.lbColor, FramePixel(20, 60));

    // A new skin replaces the brush and frees the old one.
    HBRUSH old = dlg.frame.GetBkBrush();
    // One colour throughout, so the sampled pixel is RGB(9, 8, 7) wherever the frame reads it.
    dlg.frame.OnSkinChanged(MakeImage(104, 106, [](int, int) { return RGB(9, 8, 7); }), MakeButtonImage(),
                            MakeButtonImage());
    EXPECT_EQ(dlg.frame.GetBkColor(), RGB(9, 8, 7));
    EXPECT_NE(dlg.frame.GetBkBrush(), old);
    // GetObject returns 0 for a deleted handle; the test kept only the handle's value and never
    // owned the brush.
    EXPECT_EQ(::GetObject(old, sizeof brush, &brush), 0) << "the old brush is deleted";
  });
}

TEST_F(VemoDialogTest, ASkinChangeWithAMissingImageKeepsTheLookAndFreesWhatItWasGiven) {
  // Leaves out the frame, then each button image in turn, in a new child each time, so that no
  // round inherits the skin of another.
  for (int missing = 0; missing < 3; ++missing) {
    SCOPED_TRACE(missing);
    InChild([missing] {
      CFramedDlg dlg;
      ASSERT_TRUE(dlg.Create(150));
      HBRUSH brush = dlg.frame.GetBkBrush();
      HBITMAP given[3] = {MakeSolid(104, 106, RGB(9, 8, 7)), MakeSolid(44, 33, RGB(9, 8, 7)),
                          MakeSolid(44, 33, RGB(9, 8, 7))};
      ::DeleteObject(given[missing]);
      // Null both marks the image as missing and keeps the loop at the end from checking a bitmap
      // that the test deleted itself.
      given[missing] = nullptr;
      dlg.frame.OnSkinChanged(given[0], given[1], given[2]);
      EXPECT_EQ(dlg.frame.GetBkColor(), FramePixel(20, 60));
      // The same handle, not just the same colour: a refused skin must not even rebuild the brush.
      EXPECT_EQ(dlg.frame.GetBkBrush(), brush);
      CMemSurface surface;
      PaintLarge(dlg.frame, surface);
      EXPECT_EQ(surface.GetDC()->GetPixel(95, 45), FramePixel(70, 45)) << "the old frame is still drawn";
      for (HBITMAP b : given) {
        if (b) {
          EXPECT_FALSE(IsLiveBitmap(b)) << "handed over, so not leaked";
        }
      }
    });
  }
}

TEST_F(VemoDialogTest, BeforeInitNothingIsPaintedButTheSkinIsTaken) {
  InChild([] {
    CVemoDialog frame;
    CMemSurface surface;
    PaintLarge(frame, surface);
    EXPECT_EQ(surface.GetDC()->GetPixel(10, 10), kSentinel);
    // With no earlier look to keep, a refused skin leaves the brush null.
    frame.OnSkinChanged(nullptr, nullptr, nullptr);
    EXPECT_EQ(frame.GetBkBrush(), nullptr);
    frame.OnSkinChanged(MakeFrame(), MakeButtonImage(), MakeButtonImage());
    EXPECT_EQ(frame.GetBkColor(), FramePixel(20, 60));
    EXPECT_NE(frame.GetBkBrush(), nullptr);
    PaintLarge(frame, surface);
    // Having a skin is not enough to paint: without Init the frame has no dialog to take its size
    // from.
    EXPECT_EQ(surface.GetDC()->GetPixel(10, 10), kSentinel) << "no dialog to paint for";
  });
}

struct Tap {
  const char* name;
  int x;  // in the dialog
  int result;
};

TEST_F(VemoDialogTest, TappingOkOrCloseEndsTheModalDialog) {
  // Adding 22, half of the 44-pixel width, aims at the middle of each button.
  for (const Tap& c : {Tap{"OK", 458 + 22, IDOK}, Tap{"Close", 509 + 22, IDCANCEL}}) {
    SCOPED_TRACE(c.name);
    InChild([c] {
      CFramedDlg dlg;
      // Turns dialog coordinates into screen ones by adding the dialog's corner (100, 100): OK is
      // tapped at (580, 123). Row 23 lies within the buttons' rows 7 to 39.
      dlg.tap = CPoint(100 + c.x, 100 + 23);
      EXPECT_EQ(dlg.DoModal(), c.result);
    });
  }
}

}  // namespace
}  // namespace vemo::gui::testing
