// Confiva's dialog headless with a recording host: what closing sends after each kind of apply, the
// serial line from the machine identifier, the language list's selection.
#include <core/core_cmd.h>
#include <skins/vemo_skins.h>
#include <support/window_session.h>
#include <sys/clock.h>
#include <win/dialog.h>
#include <win/queue.h>
#include <win/window.h>

#include "confiva_dlg.h"
#include "fake_host.h"
#include "layout.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
namespace layout = vemo::confiva::layout;
using vemo::confiva::testing::FakeHost;
using Sent = std::vector<std::pair<DWORD, int>>;

// Skins and strings are copied into the session's Vemo folder first, because the test bodies call
// CVemoSkins::Init before they create the dialog. The dialog is then driven by messages sent
// straight to its pages.
class ConfivaDlgTest : public vemo::test::WindowSessionTest {
 protected:
  void SetUp() override {
    const fs::path home = session_.HostPath("Vemo");
    fs::create_directories(home);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
    // Names a program that does not exist, so no on-screen keyboard starts during a test. TearDown
    // removes the variable again.
    setenv("VEMO_SIP_PROGRAM", "/nonexistent", 1);
  }
  void TearDown() override { unsetenv("VEMO_SIP_PROGRAM"); }

  // SendMessage returns only after the page has handled the click, so a check may follow at once.
  // Anything the handler posts waits in the queue until Drain.
  static void Command(CWnd& page, UINT id) {
    page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
  }
  static void Drain() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
};

TEST_F(ConfivaDlgTest, ClosingTellsManagerTheClockWasSetOnlyAfterAnApply) {
  InChild([] {
    CVemoSkins::Init();
    const struct {
      const char* what;
      std::vector<UINT> commands;
      Sent sent;
    } cases[] = {
        {"nothing", {}, {{CORE_CMD_AUDIO_DONE, 13}}},
        {"apply without a change", {layout::kIdApply}, {{CORE_CMD_AUDIO_DONE, 13}}},
        {"hour step and apply",
         {layout::kIdFirstStep + 6, layout::kIdApply},
         {{CORE_CMD_AUDIO_DONE, 13}, {CORE_CMD_TIME_SET, 13}}},
    };
    for (const auto& c : cases) {
      FakeHost host;
      SYSTEMTIME before{};
      GetLocalTime(&before);
      {
        CConfivaDlg dlg(host);
        ASSERT_TRUE(dlg.CreatePopup(102, nullptr));
        for (UINT id : c.commands) Command(dlg.TimePage(), id);
        // Only the case that steps the hour has two commands, so only there must the clock have
        // moved and the parameters have been saved once.
        if (!c.commands.empty() && c.commands.size() > 1) {
          SYSTEMTIME now{};
          GetLocalTime(&now);
          // The hour step wraps within the day, so 23 is expected to become 0.
          EXPECT_EQ(now.wHour, (before.wHour + 1) % 24) << c.what;
          EXPECT_EQ(now.wSecond, 0) << c.what;  // set with seconds 0 a moment ago
          EXPECT_EQ(host.saves, 1) << c.what;
        }
        // Posted notes have to reach host.sent before it is cleared, or they could still turn up
        // among what closing sends.
        Drain();
        host.sent.clear();  // the audio page's activation notes
        dlg.DestroyWindow();
      }
      EXPECT_EQ(host.sent, c.sent) << c.what;
    }
  });
}

TEST_F(ConfivaDlgTest, SystemPageShowsTheFoldedIdentifierAndTheStoredLanguage) {
  // Each group of four bytes is folded into one by XOR: 01, 02, 04 and 08 give 0F, and the three
  // zero groups give 00 each, hence 0F00-0000.
  session_.WriteFile("machine-id", "01020408000000000000000000000000\n");
  setenv("VEMO_MACHINE_ID_FILE", session_.HostPath("machine-id").c_str(), 1);
  InChild([] {
    CVemoSkins::Init();
    // Language 19 stands second in the list, so the selection expected below is 1: list positions
    // and language numbers differ.
    CVemoSkins::SetLanguage(static_cast<VEMO_LANG>(19));
    FakeHost host;
    host.strings[L"mcu_version"] = L"MCU-V1.5";
    CConfivaDlg dlg(host);
    ASSERT_TRUE(dlg.CreatePopup(102, nullptr));
    EXPECT_EQ(dlg.SystemPage().SerialText(), L"SN:0F00-0000\r\n");
    EXPECT_EQ(dlg.SystemPage().McuText(), L"MCU:MCU-V1.5");
    EXPECT_EQ(dlg.SystemPage().NavigatorPath(), L"\\Storage Card\\Wayline\\Wayline.exe");
    EXPECT_EQ(::SendMessage(::GetDlgItem(dlg.SystemPage(), layout::kIdLanguageList), CB_GETCURSEL, 0, 0), 1);
    // Five presses of the hidden service button do nothing; nothing is started from here either way.
    for (int i = 0; i < 5; ++i) Command(dlg.SystemPage(), layout::kIdSerialDebug);
    dlg.DestroyWindow();
  });
  unsetenv("VEMO_MACHINE_ID_FILE");
}

TEST_F(ConfivaDlgTest, PageDownWrapsAndOnlyThePresetAudioPageSpeaks) {
  InChild([] {
    CVemoSkins::Init();
    FakeHost host;
    host.strings[L"mcu_version"] = L"MCU-V1.4";
    CConfivaDlg dlg(host);
    ASSERT_TRUE(dlg.CreatePopup(102, nullptr));
    Drain();
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i) {
      MSG key{dlg.GetSafeHwnd(), WM_KEYDOWN, VK_NEXT, 0, 0, {}};
      // Called directly, because Drain only dispatches and does not pass messages through
      // PreTranslateMessage.
      EXPECT_TRUE(dlg.PreTranslateMessage(&key));
      Drain();
      pages.push_back(dlg.SelectedPage());
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 0, 1}));
    // Showing page 1 sends 155 and leaving it for page 2 sends 168. The wrap to page 0 sends
    // nothing, and showing page 1 again repeats 155.
    EXPECT_EQ(host.sent, (Sent{{155, 13}, {168, 13}, {155, 13}}));
    dlg.DestroyWindow();
  });
}

}  // namespace
