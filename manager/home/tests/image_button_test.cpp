// Window-less buttons and their group: taps, slide-off, Enter, hidden records and drawing.
#include <gtest/gtest.h>
#include <manager/home/button_group.h>

#include "home_fixture.h"

using namespace vemo::home;
using namespace vemo::home::testing;

namespace {

class ImageButtonTest : public vemo::test::WindowSessionTest {};

// PtInRect leaves out the right and bottom edges, so the last point inside is (199,159), which the
// hold-repeat case uses.
constexpr RECT kRect{100, 100, 200, 160};

TEST_F(ImageButtonTest, TapsSendTheCommandOnlyWhenReleasedOnTheButton) {
  InChild([] {
    const HWND owner = MakeOwner();
    struct Case {
      const char* name;
      POINT down, up;
      DWORD style;
      bool visible;
      bool sends;
    } const cases[] = {
        {"tap inside", {150, 130}, {150, 130}, 0, true, true},
        {"slide off and release outside", {150, 130}, {300, 130}, 0, true, false},
        {"slide on from outside", {300, 130}, {150, 130}, 0, true, false},
        {"hidden button", {150, 130}, {150, 130}, 0, false, false},
        {"hold-repeat still sends once", {101, 101}, {199, 159}, CBSTYLE_HOLDREPEAT, true, true},
    };
    for (const Case& c : cases) {
      // The owner's log outlives each case, so commands from the case before must be removed.
      Owner().commands.clear();
      CImageButton button;
      button.Create(L"Radio", owner, 1003, kRect);
      button.SetStyle(c.style);
      button.SetVisible(c.visible);
      button.OnLButtonDown(c.down);
      // The cases press either inside the button or to the right of it at x = 300, so comparing x
      // with the right edge is enough to tell whether the press should take.
      EXPECT_EQ(button.IsPressed(), c.visible && c.down.x < 200) << c.name;
      button.OnLButtonUp(c.up);
      EXPECT_FALSE(button.IsPressed()) << c.name;
      // Commands are posted, so nothing reaches the log until the queue has been run.
      Pump();
      EXPECT_EQ(Owner().commands, c.sends ? std::vector<UINT>{1003} : std::vector<UINT>{}) << c.name;
    }
  });
}

TEST_F(ImageButtonTest, PressThenDownElsewhereUnpresses) {
  InChild([] {
    const HWND owner = MakeOwner();
    CImageButton button;
    button.Create(L"x", owner, 1002, kRect);
    EXPECT_TRUE(button.OnLButtonDown({150, 130}));
    EXPECT_TRUE(button.IsPressed());
    // The tap outside returns true because it ends a held press. The release after it returns
    // false, as there is no press left to end.
    EXPECT_TRUE(button.OnLButtonDown({10, 10}));
    EXPECT_FALSE(button.IsPressed());
    EXPECT_TRUE(button.OnLButtonUp({10, 10}) == false);
  });
}

TEST_F(ImageButtonTest, EnterClicksUnlessTheStyleForbidsIt) {
  InChild([] {
    const HWND owner = MakeOwner();
    CImageButton button;
    button.Create(L"x", owner, 1005, kRect);
    EXPECT_TRUE(button.OnKeyDown(VK_RETURN));
    EXPECT_FALSE(button.OnKeyDown(VK_SPACE));
    button.SetStyle(CBSTYLE_NOENTER);
    EXPECT_FALSE(button.OnKeyDown(VK_RETURN));
    Pump();
    // Three keys were offered but only the first Enter may have posted: Space is not a click key,
    // and the last Enter was blocked by CBSTYLE_NOENTER.
    EXPECT_EQ(Owner().commands, std::vector<UINT>{1005});
  });
}

// No window is involved: with a null owner the button can be created and read on its own.
TEST_F(ImageButtonTest, TextIsCutTo127Characters) {
  CImageButton button;
  const std::wstring longText(300, L'a');
  button.Create(longText.c_str(), nullptr, 1, kRect);
  EXPECT_EQ(button.GetText().size(), 127u);
}

TEST_F(ImageButtonTest, HiddenRecordMovesTheIdAndIgnoresTaps) {
  InChild([this] {
    InstallSkin(session_);
    const HWND owner = MakeOwner();
    CButtonGroup group;
    // Ids are added before the buttons are created, in the order of the rectangles, so
    // kHomeRects[0] belongs to 1002 and kHomeRects[5] to 1007.
    for (UINT id = 1002; id <= 1007; ++id) group.AddId(id);
    group.CreateButtons(owner, kHomeRects.data(), static_cast<int>(kHomeRects.size()));
    for (std::size_t i = 0; i < kHomeRecords.size(); ++i) group.SetButton(1002 + static_cast<UINT>(i), kHomeRecords[i]);
    group.SetButton(1004, kFunctionHidden, nullptr, nullptr, 0);
    group.SetButton(4242, 1, L"BB_MAGR_BTN_1", nullptr, 46);  // no such entry: nothing

    // Hiding the entry moved its id up by 1000, from 1004 to 2004. Looking up the old id finds
    // nothing, and that is how the menu's arrow keys step past hidden buttons.
    EXPECT_EQ(group.FindById(1004), nullptr);
    ASSERT_NE(group.FindById(2004), nullptr);
    EXPECT_FALSE(group.FindById(2004)->IsVisible());
    EXPECT_EQ(group.GetFunction(1004), kFunctionHidden);
    EXPECT_EQ(group.GetFunction(1003), 4);
    EXPECT_EQ(group.GetFunction(1007), 20);
    EXPECT_TRUE(group.FindById(1002)->HasImage());

    // This rectangle belongs to the hidden entry, so the tap must send nothing. The second tap, on
    // the last rectangle, shows that the other buttons still work.
    group.OnLButtonDown(Centre(kHomeRects[2]));
    group.OnLButtonUp(Centre(kHomeRects[2]));
    group.OnLButtonDown(Centre(kHomeRects[5]));
    group.OnLButtonUp(Centre(kHomeRects[5]));
    Pump();
    EXPECT_EQ(Owner().commands, std::vector<UINT>{1007});
  });
}

TEST_F(ImageButtonTest, GroupKeepsAtMostTwelveEntries) {
  CButtonGroup group;
  // The group takes ids 1 to 12 and ignores 13 to 20. Index 11 therefore holds id 12, and index 12
  // is already out of range.
  for (UINT id = 1; id <= 20; ++id) group.AddId(id);
  EXPECT_EQ(group.GetCount(), 12);
  EXPECT_EQ(group.GetEntryId(11), 12u);
  EXPECT_EQ(group.GetAt(12), nullptr);
}

TEST_F(ImageButtonTest, PressedImageMovesTwoPixelsWithoutAFocusImage) {
  InChild([] {
    CDC screen;
    screen.Attach(::CreateCompatibleDC(nullptr));
    CMemSurface canvas;
    canvas.Create(&screen, 300, 300);
    // A 20x20 image: red square on magenta, drawn transparently.
    CMemSurface image;
    image.Create(&screen, 20, 20);
    // Magenta must match the button's default transparent colour, because the test does not set
    // one.
    image.GetDC()->FillSolidRect(0, 0, 20, 20, RGB(255, 0, 255));
    image.GetDC()->FillSolidRect(5, 5, 10, 10, RGB(255, 0, 0));
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), 20, 20);
    CDC copy;
    copy.Attach(::CreateCompatibleDC(screen.GetSafeHdc()));
    // The drawing is copied into a plain bitmap, the form SetBitmaps takes. It has to be selected
    // out of this context again before the button uses it, as a bitmap can be selected into only
    // one context at a time.
    const HGDIOBJ old = ::SelectObject(copy.GetSafeHdc(), bitmap);
    copy.BitBlt(0, 0, 20, 20, image.GetDC(), 0, 0, SRCCOPY);
    ::SelectObject(copy.GetSafeHdc(), old);
    ::DeleteDC(copy.Detach());
    ::DeleteDC(screen.Detach());

    CImageButton button;
    button.Create(L"", nullptr, 1, RECT{100, 100, 140, 140});
    button.SetStyle(CBSTYLE_TRANSPARENT);
    // No background context is set, so Draw fills the button with this colour, and it is what
    // shows wherever the image is transparent.
    button.SetBkColor(RGB(0, 0, 64));
    button.SetBitmaps(bitmap, nullptr);
    button.Draw(canvas.GetDC());
    // Image at (110,110); its red square at (115,115)-(125,125); magenta left out.
    EXPECT_EQ(canvas.GetDC()->GetPixel(115, 115), RGB(255, 0, 0));
    // This point lies in the image's magenta margin, so the background colour must show there.
    EXPECT_EQ(canvas.GetDC()->GetPixel(111, 111), RGB(0, 0, 64));
    button.OnLButtonDown({120, 120});
    button.Draw(canvas.GetDC());
    // Pressed, the image starts at (112,112) and its red square covers 117 to 126 in both
    // directions. So (115,115) has turned to background, while (126,126), just outside the square
    // before, is now red.
    EXPECT_EQ(canvas.GetDC()->GetPixel(115, 115), RGB(0, 0, 64));
    EXPECT_EQ(canvas.GetDC()->GetPixel(126, 126), RGB(255, 0, 0));
    button.SetVisible(false);
    // The canvas is refilled with a colour the button does not use, so any drawing by the hidden
    // button would show.
    canvas.GetDC()->FillSolidRect(0, 0, 300, 300, RGB(1, 2, 3));
    button.Draw(canvas.GetDC());
    EXPECT_EQ(canvas.GetDC()->GetPixel(120, 120), RGB(1, 2, 3));
  });
}

}  // namespace
