// Buttons: the press with the capture, sliding off and back, releasing inside and outside, losing
// the capture, owner drawing, automatic check boxes and radio groups, keys and disabled buttons.
#include <controls/button.h>

#include "controls_fixture.h"

namespace vemo::controls::testing {
namespace {

constexpr int kButtonId = 42;
// In the parent's coordinates: 100 wide and 40 high, so the taps at (50, 30) below land inside it.
constexpr RECT kButtonRect{20, 20, 120, 60};

bool Pushed(HWND button) { return (SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

// commands and senders run in parallel, one entry each per WM_COMMAND. Both the ID and the sending
// window must match, so this counts only for a button made with kButtonId.
int Clicks(HWND button) {
  int clicks = 0;
  for (std::size_t i = 0; i < Log().commands.size(); ++i) {
    if (Log().commands[i] == MAKEWPARAM(kButtonId, BN_CLICKED) &&
        Log().senders[i] == reinterpret_cast<LPARAM>(button)) {
      ++clicks;
    }
  }
  return clicks;
}

class ButtonTest : public ControlsTest {};

// One way to end the press: where the pointer is lifted and how many clicks that should give.
struct Release {
  const char* name;
  POINT at;
  int clicks;
};

TEST_F(ButtonTest, PressSlideOffSlideBackAndReleaseClickOnlyInside) {
  for (const Release& c : {Release{"inside", {70, 40}, 1}, Release{"outside", {300, 200}, 0}}) {
    SCOPED_TRACE(c.name);
    // The case is captured by value, so the body has its own copy.
    InChild([c] {
      const HWND parent = MakeParent();
      const HWND button = MakeControl(parent, WC_BUTTON, L"Go", BS_PUSHBUTTON, kButtonId, kButtonRect);
      ASSERT_NE(button, nullptr);
      Pump();

      Mouse(WM_LBUTTONDOWN, 50, 30);
      EXPECT_TRUE(Pushed(button));
      EXPECT_EQ(GetCapture(), button);
      Mouse(WM_MOUSEMOVE, 300, 200);
      EXPECT_FALSE(Pushed(button)) << "off the button it shows released";
      EXPECT_EQ(GetCapture(), button) << "and keeps the capture";
      Mouse(WM_MOUSEMOVE, 60, 35);
      EXPECT_TRUE(Pushed(button)) << "back over it, pushed again";
      // Moves to the release point first, so the outside case lifts the pointer from a button
      // already shown as released.
      Mouse(WM_MOUSEMOVE, c.at.x, c.at.y);
      Mouse(WM_LBUTTONUP, c.at.x, c.at.y);
      EXPECT_FALSE(Pushed(button));
      EXPECT_EQ(GetCapture(), nullptr);
      EXPECT_EQ(Clicks(button), c.clicks);
      // Counts every command from any sender, which Clicks alone would not notice.
      EXPECT_EQ(Log().commands.size(), static_cast<std::size_t>(c.clicks)) << "no other command";
    });
  }
}

TEST_F(ButtonTest, LosingTheCaptureCancelsThePress) {
  InChild([] {
    const HWND parent = MakeParent();
    const HWND button = MakeControl(parent, WC_BUTTON, L"Go", BS_PUSHBUTTON, kButtonId, kButtonRect);
    Pump();
    Mouse(WM_LBUTTONDOWN, 50, 30);
    ASSERT_TRUE(Pushed(button));
    // Giving the capture to the parent takes it from the button in the middle of the press.
    SetCapture(parent);
    Pump();
    EXPECT_FALSE(Pushed(button));
    ReleaseCapture();
    // The pointer is lifted over the button, so only the cancelled press can explain the missing
    // click.
    Mouse(WM_LBUTTONUP, 50, 30);
    EXPECT_EQ(Clicks(button), 0);
    EXPECT_FALSE(Pushed(button));
  });
}

TEST_F(ButtonTest, OwnerDrawnButtonsAskTheParentToDrawEveryState) {
  InChild([] {
    const HWND parent = MakeParent();
    const HWND button = MakeControl(parent, WC_BUTTON, L"", BS_OWNERDRAW, kButtonId, kButtonRect);
    Pump();
    ASSERT_FALSE(Log().draws.empty()) << "the first paint is drawn by the parent";
    // A copy, so it does not depend on what is logged later.
    const DRAWITEMSTRUCT first = Log().draws.back();
    EXPECT_EQ(first.CtlType, ODT_BUTTON);
    EXPECT_EQ(first.CtlID, static_cast<UINT>(kButtonId));
    EXPECT_EQ(first.hwndItem, button);
    EXPECT_NE(first.hDC, nullptr);
    // The rectangle is in the button's own coordinates: 120 - 20 = 100 wide and 60 - 20 = 40 high.
    EXPECT_EQ(first.rcItem.right, 100);
    EXPECT_EQ(first.rcItem.bottom, 40);
    EXPECT_TRUE(first.itemAction & ODA_DRAWENTIRE);

    Mouse(WM_LBUTTONDOWN, 50, 30);
    // The press also gives the button the focus, so both bits are expected at once.
    EXPECT_EQ(Log().draws.back().itemState & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
    EXPECT_TRUE(Log().draws.back().itemAction & ODA_SELECT);
    // Cleared before each step, so the next check can only be met by a draw which that step
    // caused.
    Log().draws.clear();
    Mouse(WM_MOUSEMOVE, 300, 200);
    ASSERT_FALSE(Log().draws.empty()) << "sliding off redraws";
    EXPECT_EQ(Log().draws.back().itemState & ODS_SELECTED, 0u);
    Log().draws.clear();
    Mouse(WM_MOUSEMOVE, 50, 30);
    ASSERT_FALSE(Log().draws.empty()) << "sliding back redraws";
    EXPECT_TRUE(Log().draws.back().itemState & ODS_SELECTED);
    Mouse(WM_LBUTTONUP, 50, 30);
    EXPECT_EQ(Log().draws.back().itemState & ODS_SELECTED, 0u);
    EXPECT_EQ(Clicks(button), 1);

    Log().draws.clear();
    // Nothing is invalidated by hand here: disabling the button must cause the redraw by itself.
    EnableWindow(button, FALSE);
    Pump();
    ASSERT_FALSE(Log().draws.empty());
    EXPECT_TRUE(Log().draws.back().itemState & ODS_DISABLED);
  });
}

TEST_F(ButtonTest, AButtonMadeOwnerDrawnAfterCreationAsksItsParent) {
  InChild([] {
    const HWND parent = MakeParent();
    const HWND button = MakeControl(parent, WC_BUTTON, L"Go", BS_PUSHBUTTON, kButtonId, kButtonRect);
    Pump();
    EXPECT_TRUE(Log().draws.empty());
    // BS_PUSHBUTTON is 0, so OR gives exactly the owner-drawn type. Another starting type would
    // mix its bits into the result.
    SetWindowLongPtr(button, GWL_STYLE, GetWindowLongPtr(button, GWL_STYLE) | BS_OWNERDRAW);
    InvalidateRect(button, nullptr, FALSE);
    Pump();
    ASSERT_FALSE(Log().draws.empty());
    EXPECT_EQ(Log().draws.back().hwndItem, button);
    // The dialog code still names it as a push button after the change of style.
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON));
  });
}

TEST_F(ButtonTest, GroupBoxesTakeNoClicks) {
  InChild([] {
    const HWND parent = MakeParent();
    const HWND group = MakeControl(parent, WC_BUTTON, L"Group", BS_GROUPBOX, kButtonId, kButtonRect);
    Pump();
    Mouse(WM_LBUTTONDOWN, 50, 30);
    Mouse(WM_LBUTTONUP, 50, 30);
    EXPECT_EQ(Clicks(group), 0);
    // A group box must not take the capture either, or it would hold later input.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessage(group, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_STATIC));
  });
}

TEST_F(ButtonTest, DisabledButtonsIgnoreTapsAndKeys) {
  InChild([] {
    const HWND parent = MakeParent();
    // An automatic check box shows a wrongly accepted tap twice, as a click and as a changed
    // check.
    const HWND button = MakeControl(parent, WC_BUTTON, L"Go", BS_AUTOCHECKBOX, kButtonId, kButtonRect);
    Pump();
    EnableWindow(button, FALSE);
    Mouse(WM_LBUTTONDOWN, 50, 30);
    EXPECT_FALSE(Pushed(button));
    Mouse(WM_LBUTTONUP, 50, 30);
    // The click sent by message must be refused as well, not only the pointer's.
    SendMessage(button, BM_CLICK, 0, 0);
    EXPECT_EQ(Clicks(button), 0);
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  });
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButton) {
  InChild([] {
    const HWND parent = MakeParent();
    const HWND button = MakeControl(parent, WC_BUTTON, L"Go", BS_PUSHBUTTON, kButtonId, kButtonRect);
    Pump();
    // Keys go to the window with the focus, so this has to come before the injected ones.
    SetFocus(button);
    win::InjectKey(WM_KEYDOWN, VK_SPACE);
    Pump();
    EXPECT_TRUE(Pushed(button));
    EXPECT_EQ(Clicks(button), 0) << "the click comes with the key's release";
    win::InjectKey(WM_KEYUP, VK_SPACE);
    Pump();
    EXPECT_FALSE(Pushed(button));
    EXPECT_EQ(Clicks(button), 1);
  });
}

TEST_F(ButtonTest, CheckBoxesToggleOnlyWhenAutomatic) {
  InChild([] {
    const HWND parent = MakeParent();
    const HWND automatic = MakeControl(parent, WC_BUTTON, L"Auto", BS_AUTOCHECKBOX, kButtonId, kButtonRect);
    const HWND manual = MakeControl(parent, WC_BUTTON, L"Manual", BS_CHECKBOX, kButtonId + 1, RECT{20, 100, 120, 140});
    SetWindowLongPtr(automatic, GWLP_USERDATA, 1234);  // the program's own value leaves the button alone
    Pump();
    // Three taps cover both directions and show that the cycle starts again.
    for (const LRESULT expected : {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}) {
      Mouse(WM_LBUTTONDOWN, 50, 30);
      Mouse(WM_LBUTTONUP, 50, 30);
      EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), expected);
    }
    EXPECT_EQ(Clicks(automatic), 3);
    // Inside the second box, which spans 100 to 140 down the parent.
    Mouse(WM_LBUTTONDOWN, 50, 120);
    Mouse(WM_LBUTTONUP, 50, 120);
    EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED)) << "the parent checks it";
    EXPECT_EQ(Log().commands.back(), MAKEWPARAM(kButtonId + 1, BN_CLICKED));
    SendMessage(manual, BM_SETCHECK, BST_CHECKED, 0);
    // BM_GETSTATE also reports pushed and focus bits; the mask 3 leaves only the check state.
    EXPECT_EQ(SendMessage(manual, BM_GETSTATE, 0, 0) & 3, static_cast<LRESULT>(BST_CHECKED));
    // A push button has no check.
    const HWND push = MakeControl(parent, WC_BUTTON, L"Push", BS_PUSHBUTTON, kButtonId + 2, RECT{200, 20, 300, 60});
    SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  });
}

TEST_F(ButtonTest, AutomaticRadioButtonsCheckOneOfTheirGroup) {
  InChild([] {
    const HWND parent = MakeParent();
    // WS_GROUP starts a group that runs until the next control with the style, so A, B and C
    // belong together and D stands apart.
    const HWND a = MakeControl(parent, WC_BUTTON, L"A", BS_AUTORADIOBUTTON | WS_GROUP, 1, RECT{20, 20, 120, 50});
    const HWND b = MakeControl(parent, WC_BUTTON, L"B", BS_AUTORADIOBUTTON, 2, RECT{20, 60, 120, 90});
    const HWND c = MakeControl(parent, WC_BUTTON, L"C", BS_AUTORADIOBUTTON, 3, RECT{20, 100, 120, 130});
    const HWND other = MakeControl(parent, WC_BUTTON, L"D", BS_AUTORADIOBUTTON | WS_GROUP, 4, RECT{200, 20, 300, 50});
    Pump();
    // Checked first, so that a change in the other group that wrongly cleared it would show at the
    // end.
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(a, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    // A was checked by message and B, which spans 60 to 90, is checked by a tap, so both routes
    // are covered.
    Mouse(WM_LBUTTONDOWN, 50, 75);
    Mouse(WM_LBUTTONUP, 50, 75);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED)) << "another group";
    EXPECT_EQ(Log().commands.back(), MAKEWPARAM(2, BN_CLICKED));
  });
}

TEST_F(ButtonTest, PushButtonsDrawTheirFaceAndText) {
  InChild([] {
    const HWND parent = MakeParent();
    MakeControl(parent, WC_BUTTON, L"WWWW", BS_PUSHBUTTON, kButtonId, kButtonRect);
    Pump();
    // Two pixels in from the corner, clear of the label.
    EXPECT_EQ(Shown(parent, 22, 22), RGB(192, 192, 192)) << "the face";
    EXPECT_EQ(Shown(parent, 10, 10), RGB(0, 128, 0)) << "the parent around it";
    // Counts black pixels in a 60 by 20 area around the middle. Comparing with a low threshold
    // avoids depending on exact glyph shapes.
    int dark = 0;
    for (int x = 40; x < 100; ++x) {
      for (int y = 30; y < 50; ++y) dark += Shown(parent, x, y) == RGB(0, 0, 0) ? 1 : 0;
    }
    EXPECT_GT(dark, 10) << "the label in the middle";
  });
}

TEST_F(ButtonTest, KeepsItsFontAndRedrawsWhenAsked) {
  InChild([] {
    const HWND parent = MakeParent();
    // Owner drawn, so each redraw leaves an entry in the log that can be checked.
    const HWND button = MakeControl(parent, WC_BUTTON, L"", BS_OWNERDRAW, kButtonId, kButtonRect);
    Pump();
    EXPECT_EQ(SendMessage(button, WM_GETFONT, 0, 0), 0);
    HFONT font = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    Log().draws.clear();
    SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    Pump();
    EXPECT_TRUE(Log().draws.empty()) << "no redraw unless asked";
    EXPECT_EQ(SendMessage(button, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // There is no Pump before this check, so the redraw must already have happened when
    // SendMessage returns.
    EXPECT_FALSE(Log().draws.empty());
    // The button goes first, so it no longer refers to the font when that is deleted.
    DestroyWindow(button);
    DeleteObject(font);
  });
}

}  // namespace
}  // namespace vemo::controls::testing
