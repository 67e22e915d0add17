// CButton: creating the platform's button, its state and check, changing its kind, owner drawing
// through the parent's reflected WM_DRAWITEM, and PreSubclassWindow on every way of binding.
#include <string>
#include <vector>

#include <controls/controls.h>
#include <mfc/button.h>
#include <win/headless.h>

#include "dialog_fixture.h"
#include "window_test.h"

namespace vemo::mfc::testing {
namespace {

class ButtonTest : public WindowTest {};

// Keeps what DrawItem was given.
class CDrawnButton : public CButton {
 public:
  std::vector<UINT> states;
  // Each call appends the item state, so the last element tells how the button was most recently
  // drawn.
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    EXPECT_EQ(item->hwndItem, m_hWnd);
    EXPECT_NE(item->hDC, nullptr);
    states.push_back(item->itemState);
  }
};

// A parent that counts the WM_DRAWITEM its own table sees.
class CCountingParent : public CWnd {
 public:
  int own_draws = 0;
  static const CMessageMap& GetThisMessageMap() {
    // The table chains to CWnd's map, so messages not listed here are still looked up there.
    static const CMessageMap map{&CWnd::GetThisMessageMap(),
                                 {
                                     On::Message<&CCountingParent::OnDrawItem>(WM_DRAWITEM),
                                 }};
    return map;
  }
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  LRESULT OnDrawItem(WPARAM, LPARAM) {
    ++own_draws;
    return TRUE;
  }
};

// The parent's OnWndMsg offers WM_DRAWITEM to the button's object before searching its own map.
// The parent's counter therefore stays at 0 as long as the button takes the request.
TEST_F(ButtonTest, OwnerDrawnButtonsDrawThemselvesInEveryState) {
  InChild([] {
    CCountingParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CDrawnButton button;
    ASSERT_TRUE(button.Create(L"Go", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 40), &parent, 7));
    Pump();
    ASSERT_FALSE(button.states.empty()) << "the first paint";
    EXPECT_EQ(button.states.back() & ODS_SELECTED, 0u);
    // No pumping follows the state change, so the checks below also require the button to redraw
    // before SetState returns.
    button.SetState(TRUE);
    EXPECT_TRUE(button.GetState() & BST_PUSHED);
    EXPECT_TRUE(button.states.back() & ODS_SELECTED);
    button.SetState(FALSE);
    EXPECT_FALSE(button.GetState() & BST_PUSHED);
    EXPECT_EQ(button.states.back() & ODS_SELECTED, 0u);
    EXPECT_EQ(parent.own_draws, 0) << "the button's drawing is its own";
  });
}

// Fills itself with its own colour.
class CColouredButton : public CButton {
 public:
  explicit CColouredButton(COLORREF colour) : m_crFill(colour) {}
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    const HBRUSH brush = ::CreateSolidBrush(m_crFill);
    ::FillRect(item->hDC, &item->rcItem, brush);
    ::DeleteObject(brush);
  }

 private:
  COLORREF m_crFill;
};

// Both buttons carry the same id, so a lookup by id could not tell them apart. Different fill
// colours show which object did the drawing.
TEST_F(ButtonTest, OwnerDrawnButtonsSharingAnIdEachDrawThemselves) {
  InChild([] {
    // A skinned frame's title-bar button and the dialog's own OK both carry IDOK.
    CColouredButton first(RGB(255, 0, 0));
    CColouredButton second(RGB(0, 0, 255));
    CScriptDlg dlg;
    dlg.steps = {
        [&](CScriptDlg& d) {
          // The buttons are created in a step because they need the dialog's window as their
          // parent, which exists once the dialog is running.
          ASSERT_TRUE(first.Create(L"", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 40), &d, IDOK));
          ASSERT_TRUE(second.Create(L"", WS_VISIBLE | BS_OWNERDRAW, CRect(100, 10, 150, 40), &d, IDOK));
        },
        [&](CScriptDlg& d) {
          // Posted steps run ahead of paints.
          first.UpdateWindow();
          second.UpdateWindow();
          // The sampled points are the middles of the buttons: x from 10 to 60 gives 35, x from
          // 100 to 150 gives 125, and y from 10 to 40 gives 25.
          EXPECT_EQ(Shown(d.m_hWnd, 35, 25), RGB(255, 0, 0)) << "the first";
          EXPECT_EQ(Shown(d.m_hWnd, 125, 25), RGB(0, 0, 255)) << "the second";
          // A press repaints only the pressed one: it still gets its own drawing.
          second.SetState(TRUE);
          second.SetState(FALSE);
          EXPECT_EQ(Shown(d.m_hWnd, 125, 25), RGB(0, 0, 255));
          // Ending the dialog makes DoModal return this value; without it the modal loop would go
          // on.
          d.EndDialog(IDOK);
        },
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
  });
}

TEST_F(ButtonTest, ChecksAndKinds) {
  InChild([] {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CButton box;
    ASSERT_TRUE(box.Create(L"Box", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 100, 30), &parent, 8));
    EXPECT_EQ(box.GetButtonStyle(), static_cast<UINT>(BS_AUTOCHECKBOX));
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
    box.SetCheck(BST_CHECKED);
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    // The low two bits of the button state hold the check; the mask drops the pushed and focus
    // bits.
    EXPECT_EQ(box.GetState() & 3u, BST_CHECKED);
    // The kind occupies the low style bits while WS_VISIBLE lies in the window's general ones, so
    // changing the first must leave the second set.
    box.SetButtonStyle(BS_PUSHBUTTON);
    EXPECT_EQ(box.GetButtonStyle(), static_cast<UINT>(BS_PUSHBUTTON));
    EXPECT_TRUE(box.GetStyle() & WS_VISIBLE) << "only the kind changes";
  });
}

// Records the call and turns the window owner-drawn, as a skinned button does.
class CPreparingButton : public CButton {
 public:
  std::vector<HWND> calls;
  void PreSubclassWindow() override {
    calls.push_back(m_hWnd);
    // The kind is a number in the low bits, not a set of flags, so the old one is cleared first.
    // Adding BS_OWNERDRAW, 0x0B, to a kind of 0x04 would give 0x0F, another value.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
  }
};

struct Binding {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  bool (*bind)(CPreparingButton& button, CWnd& parent);
};

// The button class has its own window procedure, so its first messages do not reach CWndProc. Both
// ways of binding therefore end in SubclassWindow, which runs the hook once.
TEST_F(ButtonTest, PreSubclassWindowRunsOnceWithTheWindowWhicheverWayItIsBound) {
  const Binding cases[] = {
      {"Create",
       [](CPreparingButton& b, CWnd& p) { return b.Create(L"Go", WS_VISIBLE, CRect(10, 10, 60, 40), &p, 9) != FALSE; }},
      {"SubclassDlgItem",
       [](CPreparingButton& b, CWnd& p) {
         // The raw CreateWindowEx call below needs the class to exist, and this path does not go
         // through CButton::Create.
         vemo::controls::RegisterStandardControls();
         ::CreateWindowEx(0, WC_BUTTON, L"Go", WS_CHILD | WS_VISIBLE, 10, 10, 50, 30, p.m_hWnd,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(9)), nullptr, nullptr);
         return b.SubclassDlgItem(9, &p) != FALSE;
       }},
  };
  for (const Binding& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&c] {
      CWnd parent;
      ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
      CPreparingButton button;
      ASSERT_TRUE(c.bind(button, parent));
      // The count is asserted before the first element is read, since an empty vector has none.
      ASSERT_EQ(button.calls.size(), 1u);
      EXPECT_EQ(button.calls[0], button.m_hWnd);
      // The new kind is visible after binding, which shows that the hook's style change survived
      // the procedure exchange.
      EXPECT_EQ(button.GetButtonStyle(), static_cast<UINT>(BS_OWNERDRAW));
    });
  }
}

// A window of the library's own class is bound at its first message: the hook runs there.
class CPreparingWnd : public CWnd {
 public:
  std::vector<HWND> calls;
  std::vector<UINT> seen_before;
  void PreSubclassWindow() override { calls.push_back(m_hWnd); }
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    // Messages are noted while the hook has not yet run; an empty list at the end means it came
    // before them.
    if (calls.empty()) seen_before.push_back(msg);
    return CWnd::WindowProc(msg, w, l);
  }
};

// A null class name selects a class whose procedure is CWndProc, which binds the object and calls
// the hook before dispatching the first message.
TEST_F(ButtonTest, PreSubclassWindowRunsBeforeTheFirstMessageOfALibraryWindow) {
  InChild([] {
    CPreparingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // A count of one also shows that CreateEx did not subclass the window again after it had been
    // bound during creation.
    ASSERT_EQ(wnd.calls.size(), 1u);
    EXPECT_EQ(wnd.calls[0], wnd.m_hWnd);
    EXPECT_TRUE(wnd.seen_before.empty());
  });
}

}  // namespace
}  // namespace vemo::mfc::testing
