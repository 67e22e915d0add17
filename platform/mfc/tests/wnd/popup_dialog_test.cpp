// Modeless pop-up dialogs: owned by their owner's top-level window, hidden until shown.
#include <mfc/dialog.h>

#include "window_test.h"

namespace vemo::mfc::testing {
namespace {

class PopupDialogTest : public WindowTest {};

class CCountingDlg : public CDialog {
 public:
  int inits = 0;
  // Counts the call, then leaves the real initialisation and its return value to the base class.
  BOOL OnInitDialog() override {
    ++inits;
    return CDialog::OnInitDialog();
  }
};

TEST_F(PopupDialogTest, APopupBelongsToTheTopLevelWindowOfItsOwnerAndStartsHidden) {
  InChild([] {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, 0, 0, 800, 480, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_VISIBLE, CRect(10, 10, 100, 100), &top, 5));

    CCountingDlg popup;
    // The owner passed is a child window, yet GW_OWNER below gives its top-level window.
    // OnInitDialog has already run when CreatePopup returns, so the count is 1 without pumping
    // messages.
    ASSERT_TRUE(popup.CreatePopup(321, &child));
    EXPECT_EQ(popup.inits, 1);
    EXPECT_EQ(popup.GetTemplateId(), 321u);
    EXPECT_FALSE(popup.IsWindowVisible());
    EXPECT_FALSE(popup.GetStyle() & WS_CHILD);
    EXPECT_EQ(::GetWindow(popup.m_hWnd, GW_OWNER), top.m_hWnd);
    EXPECT_FALSE(popup.CreatePopup(321, &child)) << "one window per object";

    // With no owner given, creation still succeeds and the window has no owner at all.
    CCountingDlg unowned;
    ASSERT_TRUE(unowned.CreatePopup(322, nullptr));
    EXPECT_EQ(::GetWindow(unowned.m_hWnd, GW_OWNER), nullptr);
  });
}

}  // namespace
}  // namespace vemo::mfc::testing
