// CStatic: a real static control behind the object, which a derived class can take over.
#include <mfc/static.h>

#include <vector>

#include <win/input.h>

#include "window_test.h"

namespace vemo::mfc::testing {
namespace {

class StaticTest : public WindowTest {};

class CParent : public CWnd {
 public:
  std::vector<WPARAM> commands;
  BOOL OnCommand(WPARAM wparam, LPARAM) override {
    // The whole wparam is kept, since it holds both the control id (low word) and the notification
    // code (high word).
    commands.push_back(wparam);
    return TRUE;
  }
};

// Keeps its clicks to itself.
class CClickEater : public CStatic {
 public:
  int presses = 0;
  static const CMessageMap& GetThisMessageMap() {
    // Messages not listed here go on to CStatic's map, so this class changes only the two button
    // messages.
    static const CMessageMap map{&CStatic::GetThisMessageMap(),
                                 {
                                     On::LButtonDown<&CClickEater::OnLButtonDown>(),
                                     On::LButtonUp<&CClickEater::OnLButtonUp>(),
                                 }};
    return map;
  }
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  // The base handler is not called, so the press never gets to the control's own procedure and no
  // STN_CLICKED follows.
  void OnLButtonDown(UINT, CPoint) { ++presses; }
  void OnLButtonUp(UINT, CPoint) {}
};

// Queues press and release together, then dispatches them, so the results can be checked as soon
// as it returns.
void Click(int x, int y) {
  win::InjectMouse(WM_LBUTTONDOWN, POINT{x, y}, MK_LBUTTON);
  win::InjectMouse(WM_LBUTTONUP, POINT{x, y}, 0);
  Pump();
}

TEST_F(StaticTest, AStaticIsTheControlItselfAndOnlyWhatTheObjectHandlesIsKeptFromIt) {
  InChild([] {
    CParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    CStatic plain;
    CClickEater eater;
    // A static control reports clicks only with SS_NOTIFY. Both controls have it, so the
    // difference seen below comes from the handlers alone.
    ASSERT_TRUE(plain.Create(L"Label", WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 110, 40), &parent, 7));
    ASSERT_TRUE(eater.Create(L"", WS_VISIBLE | SS_NOTIFY, CRect(10, 100, 110, 130), &parent, 8));
    wchar_t cls[16] = {};
    ::GetClassName(plain.m_hWnd, cls, 16);
    EXPECT_STREQ(cls, L"STATIC");
    EXPECT_EQ(plain.GetDlgCtrlID(), 7);
    EXPECT_TRUE(plain.GetStyle() & WS_CHILD);
    CString text;
    plain.GetWindowText(text);
    EXPECT_STREQ(text, L"Label");
    // The handle maps back to this very object, not to a temporary wrapper.
    EXPECT_EQ(CWnd::FromHandlePermanent(plain.m_hWnd), &plain);

    Click(50, 25);   // the control's own procedure reports the click
    Click(50, 115);  // the derived object keeps it
    // A single entry with id 7 shows that nothing arrived from the second control, id 8.
    EXPECT_EQ(parent.commands, (std::vector<WPARAM>{MAKEWPARAM(7, STN_CLICKED)}));
    EXPECT_EQ(eater.presses, 1);
  });
}

}  // namespace
}  // namespace vemo::mfc::testing
