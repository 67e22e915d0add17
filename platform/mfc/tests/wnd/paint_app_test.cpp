// Painting through CPaintDC and CClientDC reaches what the display shows; the application object
// runs its start routine and gives the program's exit code.
#include <mfc/dialog.h>
#include <mfc/paintdc.h>
#include <mfc/winapp.h>
#include <win/headless.h>

#include "dialog_fixture.h"
#include "window_test.h"

namespace vemo::mfc::testing {
namespace {

// RGB packs red in the low byte, while Shown takes red from bits 16 to 23 of the pixel and repacks
// it, so these constants compare directly with what Shown returns.
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

// Fills its client area with one colour when painted.
class CSolidWnd : public CWnd {
 public:
  explicit CSolidWnd(COLORREF colour) : m_crFill(colour) {}
  int paints = 0;

  // Built on first use and kept for the whole run. It names CWnd's map as its base, and
  // GetMessageMap below hands out this same map for a CSolidWnd reached through a CWnd pointer.
  static const CMessageMap& GetThisMessageMap() {
    static const CMessageMap map{&CWnd::GetThisMessageMap(),
                                 {
                                     On::Paint<&CSolidWnd::OnPaint>(),
                                     On::EraseBkgnd<&CSolidWnd::OnEraseBkgnd>(),
                                 }};
    return map;
  }
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnPaint() {
    ++paints;
    // Constructing the paint DC is what marks the window as painted. Without it the region would
    // stay invalid and paint messages would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_crFill);
  }
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }  // the painting covers everything

 private:
  COLORREF m_crFill;
};

class PaintTest : public WindowTest {};

TEST_F(PaintTest, PaintDcAndClientDcReachTheDisplaysPixels) {
  InChild([] {
    ASSERT_NE(win::CurrentHeadless(), nullptr);
    // The child is declared last and so is destroyed first, while its parent object still exists.
    CSolidWnd top(kRed), child(kBlue);
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    // The child covers x 20 to 69 and y 20 to 59 of its parent, so (30, 30) below falls on it,
    // while (5, 5) and (150, 80) fall on the parent.
    ASSERT_TRUE(child.Create(nullptr, L"", WS_VISIBLE, CRect(20, 20, 70, 60), &top, 1));
    PumpPending();
    EXPECT_GE(top.paints, 1);
    EXPECT_GE(child.paints, 1);
    EXPECT_EQ(Shown(top.m_hWnd, 5, 5), kRed);
    EXPECT_EQ(Shown(top.m_hWnd, 30, 30), kBlue);
    EXPECT_EQ(Shown(top.m_hWnd, 150, 80), kRed);

    // Painting validates: nothing more to paint until something is invalidated.
    const int before = top.paints;
    PumpPending();
    EXPECT_EQ(top.paints, before);
    top.Invalidate();
    // Invalidate only marks the window; UpdateWindow paints it without a pump, so exactly one more
    // paint is counted.
    top.UpdateWindow();
    EXPECT_EQ(top.paints, before + 1);

    {
      // The block ends the DC's life before the pixels are read back.
      CClientDC dc(&child);
      ASSERT_NE(dc.GetSafeHdc(), nullptr);
      dc.FillSolidRect(0, 0, 10, 10, kGreen);
    }
    EXPECT_EQ(Shown(top.m_hWnd, 25, 25), kGreen);  // the child's (5, 5)
    // This is the child's (25, 25), outside the 10 by 10 green square, so the earlier blue
    // remains.
    EXPECT_EQ(Shown(top.m_hWnd, 45, 45), kBlue);
  });
}

// ---- the application object ----------------------------------------------------------------------

class CDialogApp : public CWinApp {
 public:
  int dialog_result = 0;
  bool quit_in_dialog = false;

  BOOL InitInstance() override {
    CScriptDlg dlg;
    m_pMainWnd = &dlg;
    // The step has to be in place before DoModal, which does not return until the dialog has
    // ended.
    dlg.steps = {[this](CScriptDlg& d) {
      if (quit_in_dialog) {
        ::PostQuitMessage(0);
      } else {
        d.EndDialog(IDOK);
      }
    }};
    dialog_result = dlg.DoModal();
    // dlg is a local object, so the pointer must not outlive this call.
    m_pMainWnd = nullptr;
    return FALSE;  // the dialog was the program
  }
  // Neither 5 nor 6 is a value the dialog or the quit message supplies, so seeing one proves the
  // exit code came from here.
  int ExitInstance() override { return dialog_result == IDOK ? 5 : 6; }
};

class CLoopApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    ::PostQuitMessage(3);
    // TRUE lets the program go on to its message loop, which finds the quit message already posted
    // and ends with its code, 3.
    return TRUE;
  }
};

class AppTest : public WindowTest {};

TEST_F(AppTest, ADialogProgramEndsWithExitInstancesCode) {
  InChild([] {
    CDialogApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    // The last argument is the UTF-8 form of U+4E2D. The command line checked below leaves out the
    // program name and joins the rest with a space.
    char name[] = "prog", first[] = "-x", second[] = "\xE4\xB8\xAD";
    char* argv[] = {name, first, second, nullptr};
    EXPECT_EQ(AfxWinMain(3, argv), 5);
    EXPECT_EQ(app.dialog_result, IDOK);
    EXPECT_EQ(app.m_lpCmdLine, L"-x \u4E2D");
  });
  InChild([] {
    // The quit message (code 2 of the command messages) ends the main dialog and the program.
    CDialogApp app;
    app.quit_in_dialog = true;
    char name[] = "prog";
    char* argv[] = {name, nullptr};
    // DoModal gives -1 here, which is not IDOK, so ExitInstance answers 6 and the 0 given to
    // PostQuitMessage is not the exit code.
    EXPECT_EQ(AfxWinMain(1, argv), 6);
    EXPECT_EQ(app.dialog_result, -1);
  });
}

TEST_F(AppTest, AProgramWithAMessageLoopEndsWithTheQuitCode) {
  InChild([] {
    CLoopApp app;
    char name[] = "prog";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(AfxWinMain(1, argv), 3);
  });
  // The application objects lived only in the forked children, so this process has none.
  EXPECT_EQ(AfxGetApp(), nullptr);
}

}  // namespace
}  // namespace vemo::mfc::testing
