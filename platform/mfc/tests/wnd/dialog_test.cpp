// Modal dialogs: ending by keys and by buttons, nesting, the focus walk, and messages seen before
// dispatch.
#include <mfc/dialog.h>

#include "dialog_fixture.h"
#include "window_test.h"

namespace vemo::mfc::testing {
namespace {

// Runs modal dialogs from start to end and checks how they close, where the focus goes and what
// the caller gets back. Apart from the one that ends in OnInitDialog, the tests fill a
// CScriptDlg's layout and steps before DoModal, because OnInitDialog creates the controls and
// starts the timer that runs the steps. A step that injects input or posts messages leaves the
// checking to a later step or to the code after DoModal, since the loop handles them only once the
// step returns. A script has to close its dialog itself: after the last step the timer is not set
// again and the loop would go on waiting.
class DialogTest : public WindowTest {};

struct KeyEnd {
  UINT vk;
  int result;
};

TEST_F(DialogTest, EnterAndEscEndTheDialogWithOkAndCancel) {
  for (const KeyEnd& c : {KeyEnd{VK_RETURN, IDOK}, KeyEnd{VK_ESCAPE, IDCANCEL}}) {
    SCOPED_TRACE(c.vk);
    InChild([c] {
      CScriptDlg dlg;
      // The control's code is 0, so it claims no keys, and nothing in the layout has the id IDOK
      // or IDCANCEL: the results come from the dialog's own handling of the keys.
      dlg.layout = {{10, CRect(10, 10, 60, 30), WS_TABSTOP}};
      dlg.steps = {[&](CScriptDlg& d) {
        EXPECT_EQ(::GetForegroundWindow(), d.m_hWnd);
        EXPECT_EQ(::GetFocus(), d.Control(10).m_hWnd);  // OnInitDialog's TRUE: the first tab stop
        Press(c.vk);
      }};
      EXPECT_EQ(dlg.DoModal(), c.result);
      EXPECT_EQ(dlg.m_hWnd, nullptr);
      // Read by index, since Control(10) asks each window for its id and the windows are gone; the
      // objects live on in the dialog's vector.
      EXPECT_TRUE(dlg.controls[0]->keys.empty());  // the dialog took the key
    });
  }
}

TEST_F(DialogTest, AControlThatAsksForAllKeysGetsEnterAndEscInstead) {
  InChild([] {
    CScriptDlg dlg;
    dlg.layout = {{10, CRect(10, 10, 60, 30), WS_TABSTOP, DLGC_WANTALLKEYS}};
    dlg.steps = {
        [](CScriptDlg&) {
          Press(VK_RETURN);
          Press(VK_ESCAPE);
        },
        [](CScriptDlg& d) {
          EXPECT_EQ(d.Control(10).keys, (std::vector<UINT>{VK_RETURN, VK_ESCAPE}));
          // 77 is neither IDOK nor IDCANCEL, so this result cannot have come from one of the two
          // keys.
          d.EndDialog(77);
        },
    };
    EXPECT_EQ(dlg.DoModal(), 77);
  });
}

TEST_F(DialogTest, AButtonsCommandEndsTheDialog) {
  InChild([] {
    // The dialog sits at (100, 50): the buttons' screen points are offset by that.
    CScriptDlg dlg;
    dlg.layout = {{IDOK, CRect(10, 10, 60, 40), WS_TABSTOP}, {1004, CRect(100, 10, 150, 40), WS_TABSTOP}};
    dlg.steps = {[](CScriptDlg&) {
      // 220 - 100 = 120 and 70 - 50 = 20, inside the second button's 100..150 by 10..40. The
      // release makes the control send BN_CLICKED to the dialog.
      win::InjectMouse(WM_LBUTTONDOWN, POINT{220, 70}, MK_LBUTTON);
      win::InjectMouse(WM_LBUTTONUP, POINT{220, 70});
    }};
    EXPECT_EQ(dlg.DoModal(), 1004);
    EXPECT_EQ(dlg.closes, 1);

    CScriptDlg ok;
    ok.layout = dlg.layout;
    ok.steps = {[](CScriptDlg&) {
      win::InjectMouse(WM_LBUTTONDOWN, POINT{120, 70}, MK_LBUTTON);
      win::InjectMouse(WM_LBUTTONUP, POINT{120, 70});
    }};
    // The fixture has no handler for IDOK, so the base dialog turns this click at client (20, 20)
    // into the end of the dialog.
    EXPECT_EQ(ok.DoModal(), IDOK);

    // Enter on a focused push button presses that button, not the default one.
    CScriptDlg focused;
    // DLGC_UNDEFPUSHBUTTON is how a control says that it is a push button when the dialog asks for
    // its code.
    focused.layout = {{IDOK, CRect(10, 10, 60, 40), WS_TABSTOP, DLGC_UNDEFPUSHBUTTON},
                      {1004, CRect(100, 10, 150, 40), WS_TABSTOP, DLGC_UNDEFPUSHBUTTON}};
    focused.steps = {[](CScriptDlg& d) {
      // The focus starts on IDOK, the first tab stop. Moving it first makes the result tell the
      // focused button from the default one.
      d.GotoDlgCtrl(&d.Control(1004));
      Press(VK_RETURN);
    }};
    EXPECT_EQ(focused.DoModal(), 1004);
  });
}

TEST_F(DialogTest, NestedDialogsEndInnerFirstAndGiveTheOwnerBack) {
  InChild([] {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 480), nullptr, 0));
    CScriptDlg outer(&main);
    outer.layout = {{10, CRect(10, 10, 60, 30), WS_TABSTOP}, {11, CRect(10, 40, 60, 60), WS_TABSTOP}};
    int inner_result = 0;
    outer.steps = {
        [&](CScriptDlg& d) {
          EXPECT_FALSE(main.IsWindowEnabled());
          d.GotoDlgCtrl(&d.Control(11));
          CScriptDlg inner(&d.Control(11), CRect(200, 100, 400, 300));  // owner: the control's dialog
          inner.layout = {{20, CRect(5, 5, 50, 25), WS_TABSTOP}};
          inner.steps = {
              [&](CScriptDlg& in) {
                // The owner given was control 11, yet its whole dialog is disabled: the owner is
                // raised to the top-level window.
                EXPECT_FALSE(d.IsWindowEnabled());
                EXPECT_EQ(::GetForegroundWindow(), in.m_hWnd);
                Press(VK_ESCAPE);
              },
          };
          // A second modal loop runs inside this step. The outer timer was killed before the step
          // and is set again only after it, so the outer script cannot move on meanwhile.
          inner_result = inner.DoModal();
        },
        [&](CScriptDlg& d) {
          // The inner loop is over and this one runs on.
          EXPECT_EQ(inner_result, IDCANCEL);
          EXPECT_TRUE(d.IsWindowEnabled());
          EXPECT_EQ(::GetForegroundWindow(), d.m_hWnd);
          EXPECT_EQ(::GetFocus(), d.Control(11).m_hWnd);  // the focus comes back where it was
          // The inner dialog gave back only its own owner; main stays disabled until the outer
          // DoModal ends.
          EXPECT_FALSE(main.IsWindowEnabled());
          Press(VK_RETURN);
        },
    };
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(inner_result, IDCANCEL);
    EXPECT_TRUE(main.IsWindowEnabled());
  });
}

TEST_F(DialogTest, PreTranslateMessageSeesPostedMessagesAndCanSwallowThem) {
  // Being constants, these can be used in the lambdas below without a capture.
  constexpr UINT WM_SWALLOWED = WM_USER + 20, WM_PASSED = WM_USER + 21;
  InChild([] {
    CScriptDlg dlg;
    std::vector<UINT> seen;
    dlg.pre_translate = [&](MSG* msg) {
      // The hook also sees the step timer and other traffic, so just the two test messages are
      // recorded.
      if (msg->message == WM_SWALLOWED || msg->message == WM_PASSED) seen.push_back(msg->message);
      return msg->message == WM_SWALLOWED ? TRUE : FALSE;
    };
    dlg.steps = {
        [](CScriptDlg& d) {
          d.PostMessage(WM_SWALLOWED, 1, 0);
          d.PostMessage(WM_PASSED, 2, 0);
        },
        [&](CScriptDlg& d) {
          // The swallowed message is in the list too: the hook records it before its TRUE keeps it
          // from being dispatched.
          EXPECT_EQ(seen, (std::vector<UINT>{WM_SWALLOWED, WM_PASSED}));
          // Sent messages are not retrieved by the loop: PreTranslateMessage never sees them.
          d.SendMessage(WM_SWALLOWED);
          EXPECT_EQ(seen.size(), 2u);
          d.EndDialog(IDOK);
        },
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
  });
}

TEST_F(DialogTest, TabMovesAmongReachableTabStopsAndArrowsWithinAGroup) {
  InChild([] {
    CScriptDlg dlg;
    dlg.layout = {
        {1, CRect(10, 10, 60, 30), WS_TABSTOP | WS_GROUP},
        {2, CRect(10, 40, 60, 60), WS_TABSTOP},               // disabled below
        {3, CRect(10, 70, 60, 90), 0},                        // no tab stop, same group
        {4, CRect(10, 100, 60, 120), WS_TABSTOP | WS_GROUP},  // a new group
        {5, CRect(10, 130, 60, 150), WS_TABSTOP},             // hidden below
        {6, CRect(10, 160, 60, 180), WS_TABSTOP, DLGC_WANTARROWS | DLGC_WANTTAB},
    };
    const auto focus_is = [](CScriptDlg&, int id) { EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), id); };
    dlg.steps = {
        [](CScriptDlg& d) {
          d.Control(2).EnableWindow(FALSE);
          d.Control(5).ShowWindow(SW_HIDE);
          // From 1 the walk passes 2 (disabled) and 3 (no tab stop) and lands on 4; the next Tab
          // passes the hidden 5 and lands on 6.
          Press(VK_TAB);
        },
        [&](CScriptDlg& d) {
          focus_is(d, 4);
          Press(VK_TAB);
        },
        [&](CScriptDlg& d) {
          focus_is(d, 6);
          Press(VK_TAB);  // 6 wants Tab: it stays there and gets the key
          Press(VK_DOWN);
        },
        [&](CScriptDlg& d) {
          focus_is(d, 6);
          EXPECT_EQ(d.Control(6).keys, (std::vector<UINT>{VK_TAB, VK_DOWN}));
          d.GotoDlgCtrl(&d.Control(1));
          Press(VK_DOWN);  // within 1..3, skipping the disabled 2
        },
        [&](CScriptDlg& d) {
          focus_is(d, 3);
          Press(VK_DOWN);  // wraps within the group
        },
        [&](CScriptDlg& d) {
          focus_is(d, 1);
          // Backwards from the first of the group wraps to its last, 3.
          Press(VK_UP);
        },
        [&](CScriptDlg& d) {
          focus_is(d, 3);
          d.GotoDlgCtrl(&d.Control(6));
          // The control answers with the field's value at the time it is asked, so from here on 6
          // leaves Tab to the dialog.
          d.Control(6).code = 0;
          Press(VK_TAB);  // wraps round to the first tab stop
        },
        [&](CScriptDlg& d) {
          focus_is(d, 1);
          // Unlike an injected key this moves the focus at once, so the same step can check it.
          d.PrevDlgCtrl();
          focus_is(d, 6);
          d.NextDlgCtrl();
          focus_is(d, 1);
          // Control 1 had the focus for a Tab, a Down and an Up, and the dialog took them all.
          EXPECT_TRUE(d.Control(1).keys.empty());
          d.EndDialog(IDOK);
        },
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
  });
}

TEST_F(DialogTest, EndingInOnInitDialogNeverShowsTheDialog) {
  InChild([] {
    struct CQuickDlg : CDialog {
      BOOL OnInitDialog() override {
        // Called before the loop has begun; DoModal must still return this value.
        EndDialog(5);
        return TRUE;
      }
    } dlg;
    EXPECT_EQ(dlg.DoModal(), 5);
    EXPECT_EQ(::GetForegroundWindow(), nullptr);
  });
}

// A dialog may be destroyed only once its modal loop is over; every ordinary way out ends the loop
// before DoModal returns, so the object can go right after.
TEST_F(DialogTest, EveryWayOutEndsTheModalLoopBeforeDoModalReturns) {
  // The last two ways never name a result through EndDialog or a command, which DoModal reports as
  // -1.
  const struct {
    const char* way;
    std::function<void(CScriptDlg&)> out;
    int result;
  } ways[] = {
      {"OK command", [](CScriptDlg& d) { d.SendMessage(WM_COMMAND, IDOK); }, IDOK},
      {"Cancel command", [](CScriptDlg& d) { d.SendMessage(WM_COMMAND, IDCANCEL); }, IDCANCEL},
      {"EndDialog", [](CScriptDlg& d) { d.EndDialog(42); }, 42},
      {"the window destroyed", [](CScriptDlg& d) { d.DestroyWindow(); }, -1},
      {"a quit message", [](CScriptDlg&) { ::PostQuitMessage(0); }, -1},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    InChild([&w] {
      auto dlg = std::make_unique<CScriptDlg>();
      bool modal_inside = false;
      dlg->steps = {[&](CScriptDlg& d) {
        // Noted before the way out runs, since some of them tear the window down within the call.
        modal_inside = d.IsModal() != FALSE;
        w.out(d);
      }};
      EXPECT_EQ(dlg->DoModal(), w.result);
      EXPECT_TRUE(modal_inside);
      EXPECT_FALSE(dlg->IsModal()) << "the loop must be over before the dialog may go";
      EXPECT_EQ(dlg->m_hWnd, nullptr);
      dlg.reset();
    });
  }
}

TEST_F(DialogTest, QuitEndsTheModalLoopAndIsPostedAgainForTheLoopOutside) {
  InChild([] {
    CScriptDlg dlg;
    dlg.steps = {[](CScriptDlg&) { ::PostQuitMessage(3); }};
    // The loop takes WM_QUIT off the queue and answers -1; the exit code 3 reaches the outer loop
    // only through the message posted again.
    EXPECT_EQ(dlg.DoModal(), -1);
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
  });
}

}  // namespace
}  // namespace vemo::mfc::testing
