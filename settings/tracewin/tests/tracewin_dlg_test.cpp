// The console's window headless: layouts, the log's trim, the command line and what reaches a
// recording Manager.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <support/window_session.h>
#include <win/queue.h>
#include <win/window.h>

#include "layout.h"
#include "tracewin_dlg.h"

#include <vector>

namespace {

namespace layout = vemo::tracewin::layout;

// A window registered as app 0 that keeps the commands posted to it.
class FakeManager {
 public:
  // Registers a real but never shown window together with a running status, so a command addressed
  // to APP_ID_MANAGER has somewhere to go.
  FakeManager() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"FakeManager";
    RegisterClass(&wc);
    window_ =
        CreateWindowEx(0, L"FakeManager", L"FakeManager", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    CVemoCore::SetAppStatus(APP_ID_MANAGER, APP_STATUS_RUNNING);
    CVemoCore::SetAppMainWnd(APP_ID_MANAGER, window_);
  }
  ~FakeManager() { DestroyWindow(window_); }
  // Empties the queue of core commands without blocking, so each call returns only what was posted
  // since the one before. The filter leaves other messages in place. A command that was sent
  // rather than posted would go straight to DefWindowProc and not show up here.
  std::vector<std::pair<WPARAM, LPARAM>> Take() {
    std::vector<std::pair<WPARAM, LPARAM>> codes;
    MSG msg;
    while (PeekMessage(&msg, window_, WM_CORE_COMMAND, WM_CORE_COMMAND, PM_REMOVE)) {
      codes.emplace_back(msg.wParam, msg.lParam);
    }
    return codes;
  }

 private:
  HWND window_ = nullptr;
};

// SendMessage returns only after the dialog's handler has run, so the caller can check the result
// on the next line. It also works while the button or the dialog is hidden.
void Click(CTracewinDlg& dlg, UINT id) {
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dlg, id)));
}

// The result is in screen coordinates for child controls too, which is why the expected control
// positions move when the dialog does.
CRect WindowRect(HWND window) {
  CRect rect;
  ::GetWindowRect(window, &rect);
  return rect;
}

class TracewinDlgTest : public vemo::test::WindowSessionTest {
 protected:
  // The on-screen keyboard is its own program; these tests do not start it.
  void SetUp() override { setenv("VEMO_SIP_PROGRAM", "/nonexistent/keyboard", 1); }
  // The variable belongs to the whole process, so it is removed again before another test starts.
  void TearDown() override { unsetenv("VEMO_SIP_PROGRAM"); }
};

TEST_F(TracewinDlgTest, StartsHiddenWithItsBannerAndShowsFullOnCodeOne) {
  InChild([] {
    CTracewinDlg dlg;
    ASSERT_TRUE(dlg.CreatePopup(102, nullptr));
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.LogText(), L"-Debug Console [Build: Sep 16 2011]-\r\n");
    EXPECT_EQ(CVemoCore::GetAppMainWnd(APP_ID_TRACE_VIEWER), nullptr);  // no running status here
    EXPECT_EQ(GetTracewinWnd(), dlg.GetSafeHwnd());
    dlg.SendMessage(WM_CORE_COMMAND, CORE_CMD_SHOW, 0);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(WindowRect(dlg), CRect(0, 0, 533, 480));
    // The dialog is visible by now, so a false result comes from the edit control's own hidden
    // state and not from its parent's.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg, layout::kIdInputEdit)));
    Click(dlg, layout::kIdClose);
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
  });
}

TEST_F(TracewinDlgTest, MinSwitchesBetweenFullAndStripLayouts) {
  InChild([] {
    CTracewinDlg dlg;
    ASSERT_TRUE(dlg.CreatePopup(102, nullptr));
    dlg.SendMessage(WM_CORE_COMMAND, CORE_CMD_SHOW, 0);
    Click(dlg, layout::kIdInput);
    EXPECT_TRUE(dlg.IsInputShown());
    EXPECT_EQ(WindowRect(::GetDlgItem(dlg, layout::kIdLog)).Height(), 399);

    Click(dlg, layout::kIdMin);  // strip: the input line goes
    EXPECT_TRUE(dlg.IsStrip());
    EXPECT_FALSE(dlg.IsInputShown());
    // The strip is 71 pixels high and sits at the bottom of the 480 line screen. The log inside it
    // starts 2 pixels in, at y 411, is 20 high, and the buttons follow 2 pixels below it at 433.
    EXPECT_EQ(WindowRect(dlg), CRect(0, 409, 533, 480));
    EXPECT_EQ(WindowRect(::GetDlgItem(dlg, layout::kIdLog)), CRect(2, 411, 531, 431));
    EXPECT_EQ(WindowRect(::GetDlgItem(dlg, layout::kIdSave)), CRect(2, 433, 52, 453));
    wchar_t caption[16];
    ::GetWindowText(::GetDlgItem(dlg, layout::kIdMin), caption, 16);
    EXPECT_STREQ(caption, L"Full");

    Click(dlg, layout::kIdInput);  // from the strip the input line opens the full layout
    EXPECT_FALSE(dlg.IsStrip());
    EXPECT_TRUE(dlg.IsInputShown());
    EXPECT_EQ(WindowRect(dlg), CRect(0, 0, 533, 480));
    // IsWindowVisible also needs every parent to be visible, so this check depends on the
    // CORE_CMD_SHOW sent at the start.
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dlg, layout::kIdRun)));
    ::GetWindowText(::GetDlgItem(dlg, layout::kIdInput), caption, 16);
    EXPECT_STREQ(caption, L"Hide");
    dlg.DestroyWindow();
  });
}

TEST_F(TracewinDlgTest, TraceTextIsAppendedAndAFullLogKeepsItsNewestHalf) {
  InChild([] {
    CTracewinDlg dlg;
    ASSERT_TRUE(dlg.CreatePopup(102, nullptr));
    AppendTracewinInfo(L"first line\r\n");
    // The command carries no text itself; the dialog picks up what AppendTracewinInfo stored
    // before it.
    dlg.SendMessage(WM_CORE_COMMAND, CORE_CMD_TRACE_TEXT, 0);
    EXPECT_EQ(dlg.LogText(), L"-Debug Console [Build: Sep 16 2011]-\r\nfirst line\r\n");

    // Clearing removes the banner too, so the character counts below start from zero.
    Click(dlg, layout::kIdClear);
    EXPECT_EQ(dlg.LogText(), L"");
    // The two halves make 16384 characters. Adding "tail" to that drops the 8192 oldest, leaving
    // 8192 of 'n' plus 4, which is 8196.
    const std::wstring old(8192, L'o');
    const std::wstring newer(8192, L'n');
    dlg.AppendText(old + newer);
    AppendTracewinInfo(L"tail");
    dlg.SendMessage(WM_CORE_COMMAND, CORE_CMD_TRACE_TEXT, 0);
    EXPECT_EQ(dlg.LogText(), newer + L"tail");
    dlg.DestroyWindow();
  });
}

TEST_F(TracewinDlgTest, RunStoresTheLineAndAsksManager) {
  InChild([] {
    // Declared before the dialog and therefore destroyed after it, so the dialog has a Manager
    // window for its whole life.
    FakeManager manager;
    CTracewinDlg dlg;
    ASSERT_TRUE(dlg.CreatePopup(102, nullptr));
    Click(dlg, layout::kIdInput);
    HWND input = ::GetDlgItem(dlg, layout::kIdInputEdit);
    const struct {
      std::wstring typed, stored;
    } cases[] = {
        {L"i123abc", L"i123abc"},
        {L"plain words", L"plain words"},
        {std::wstring(200, L'x'), std::wstring(127, L'x')},  // the line holds what the store takes
    };
    // EM_REPLACESEL enters the text as typing would, so the edit control's length limit applies;
    // setting the window text would bypass it. That is how 200 typed characters end up as 127.
    for (const auto& c : cases) {
      ::SetWindowText(input, L"");
      ::SendMessage(input, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(c.typed.c_str()));
      Click(dlg, layout::kIdRun);
      // Zeroed on each pass, so text left from the previous case cannot satisfy the comparison.
      wchar_t stored[PARAM_TEXT_CHARS] = {};
      EXPECT_GT(CVemoCore::GetParam(L"debug", stored), 0);
      EXPECT_EQ(std::wstring(stored), c.stored);
      const auto codes = manager.Take();
      ASSERT_EQ(codes.size(), 1u);
      EXPECT_EQ(codes[0], (std::pair<WPARAM, LPARAM>{CORE_CMD_DEBUG_COMMAND, 3}));
    }
    dlg.DestroyWindow();
  });
}

}  // namespace
