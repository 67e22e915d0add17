// Confiva and Tracewin with the real Manager and the MCU simulator: a step reaches the MCU as its
// "s:" line, the MCU's "s:" line reaches the page, closing reaches it as "B00" and the console's Run
// line as the debug line.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <win/dialog.h>
#include <win/messages.h>
#include <win/queue.h>
#include <win/window.h>

#include "manager_process_fixture.h"

namespace vemo::manager {
namespace {

// The page of Confiva's main dialog that holds control `id`.
HWND PageHolding(HWND dialog, int id) {
  for (HWND page = GetWindow(dialog, GW_CHILD); page != nullptr; page = GetWindow(page, GW_HWNDNEXT)) {
    if (GetDlgItem(page, id) != nullptr) return page;
  }
  return nullptr;
}

class ConfivaWithManager : public ManagerProcessTest {
 protected:
  void SetUp() override {
    ManagerProcessTest::SetUp();
    ::setenv("VEMO_SIP_PROGRAM", "/nonexistent", 1);
  }
  void TearDown() override {
    ::unsetenv("VEMO_SIP_PROGRAM");
    ManagerProcessTest::TearDown();
  }
};

TEST_F(ConfivaWithManager, AudioStepsAndValuesTravelBetweenPageAndMcu) {
  auto manager = StartManager();
  const wchar_t version[] = L"MCU-V1.7";
  CVemoCore::SetParam(L"mcu_version", PARAM_STRING, version, sizeof version);
  Child confiva(CONFIVA_PROGRAM, {}, Log("confiva.log"));
  ASSERT_TRUE(WaitUntil([] { return CVemoCore::GetAppMainWnd(APP_ID_SETTINGS) != nullptr; }, 20s))
      << ReadAll(Log("confiva.log"));
  HWND dialog = CVemoCore::GetAppMainWnd(APP_ID_SETTINGS);

  // Bass + from 10 of 20: the MCU is told 0x010B.
  ASSERT_TRUE(InWindowProcess([dialog] {
    HWND audio = nullptr;
    return WaitUntil([&] { return (audio = PageHolding(dialog, 50000)) != nullptr; }, 10s) &&
           PostMessage(audio, WM_COMMAND, MAKEWPARAM(50000, BN_CLICKED), 0);
  })) << "no audio page";
  EXPECT_TRUE(WaitUntil([&] { return mcu_.CountReceived("$s:010B") == 1; }, 10s)) << ReadAll(Log("manager.log"));

  // The MCU turns the bass to 3 of 20; the page takes it (and keeps it when it closes).
  mcu_.SendAudioValue(1, 3, 20);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(InWindowProcess([dialog] { return PostMessage(dialog, WM_COMMAND, IDCANCEL, 0) != FALSE; }));
  EXPECT_EQ(confiva.Wait(20s), 0);
  EXPECT_TRUE(WaitUntil([&] { return mcu_.CountReceived("$B00") >= 1; }, 10s));
  EXPECT_EQ(CVemoCore::GetIntParam(L"audio_bass", -1), 3);
}

TEST_F(ConfivaWithManager, ConsoleRunLineBecomesTheMcuDebugLine) {
  auto manager = StartManager();
  Child tracewin(TRACEWIN_PROGRAM, {}, Log("tracewin.log"));
  ASSERT_TRUE(WaitUntil([] { return CVemoCore::GetAppMainWnd(APP_ID_TRACE_VIEWER) != nullptr; }, 20s));
  HWND console = CVemoCore::GetAppMainWnd(APP_ID_TRACE_VIEWER);
  ASSERT_TRUE(InWindowProcess([console] {
    HWND input = GetDlgItem(console, 1006);
    if (input == nullptr) return false;
    for (const char c : std::string("i12ab34")) PostMessage(input, WM_CHAR, static_cast<WPARAM>(c), 0);
    return PostMessage(console, WM_COMMAND, MAKEWPARAM(1007, BN_CLICKED), 0) != FALSE;
  })) << "no Run line";
  EXPECT_TRUE(WaitUntil([&] { return mcu_.CountReceived("$i12ab34") == 1; }, 10s)) << ReadAll(Log("manager.log"));
  CVemoCore::SendAppMsg(APP_ID_TRACE_VIEWER, 0, CORE_CMD_EXIT);
  EXPECT_EQ(tracewin.Wait(20s), 0);
}

}  // namespace
}  // namespace vemo::manager
