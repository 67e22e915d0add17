// The real Telephone program under a private X server against the simulated module, driven by clicks
// through the server: the idle screen, the main menu, the settings with their colours and tones, and
// the message screens. Each screen is kept as a PNG in the build's artifacts; chosen pixels are checked.
#include <btsim/bt_simulator.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <gtest/gtest.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/screen_wait.h>
#include <support/shot_measures.h>
#include <support/skin_home.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vemo::test::ChildProcess;
using vemo::test::Shot;
using vemo::test::XScreen;

constexpr int kViewX = 20;
constexpr int kViewY = 20;
constexpr COLORREF kSelectedFill = 0xFF6464;
constexpr COLORREF kLogoFill = 0xFF3232;
constexpr COLORREF kSchemeText[] = {0x5A3602, 0x006600, 0x00009A, 0xC800C8, 0x323232};
constexpr POINT kCallKey{20 + 48, 403 + 35};
constexpr POINT kDownKey{230 + 48, 403 + 35};
constexpr POINT kHangUpKey{330 + 48, 403 + 35};
constexpr POINT kLeftSoftKey{kViewX + 95, kViewY + 344};
constexpr POINT kRightSoftKey{kViewX + 300, kViewY + 344};
// The middle of list row r in the window.
constexpr POINT Row(int r) { return {kViewX + 200, kViewY + 52 + 52 * r + 26}; }
// The middle of a keypad digit key 1..9.
constexpr POINT Digit(int d) { return {435 + 122 * ((d - 1) % 3) + 55, 112 + 90 * ((d - 1) / 3) + 40}; }

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Keep(const Shot& shot, const std::string& name) { EXPECT_TRUE(shot.SavePng(fs::path(ARTIFACT_DIR) / name)); }

class TelephoneOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server_.display().empty()) << "Xvfb did not start";
    const fs::path home = session_.HostPath("Vemo");
    vemo::test::InstallBuiltSkin(SKIN_OUT_DIR, home);
    fs::copy(fs::path(PHONE_ASSETS_DIR), home / "Telephone", fs::copy_options::recursive);
    ASSERT_TRUE(simulator_.IsReady());
    vemo::btsim::SimPhone handset;
    handset.address = "00112233AABB";
    handset.name = "Demo phone";
    simulator_.AddPhone(handset);
    simulator_.ConnectPhone(handset.address);
    screen_ = std::make_unique<XScreen>(server_.display());
    ASSERT_TRUE(screen_->Open());
    fs::create_directories(ARTIFACT_DIR);
  }

  std::vector<std::string> Environment() const {
    std::vector<std::string> environment = {"DISPLAY=" + server_.display(), "VEMO_DISPLAY=x11", "VEMO_LOG=1",
                                            "VEMO_COM4=" + simulator_.ModulePath(),
                                            "VEMO_COM6=" + simulator_.ModemPath()};
    if (!keyboard_) environment.push_back("VEMO_SIP_PROGRAM=/nonexistent");
    return environment;
  }
  // Off for the screens typed on the phone's own keypad: the on-screen keyboard would cover the soft keys.
  bool keyboard_ = true;
  // A stylus tap; the view takes taps at least 101 ms apart.
  bool Tap(int x, int y) {
    const bool sent = screen_->Click(x, y);
    std::this_thread::sleep_for(150ms);
    return sent;
  }
  bool Tap(POINT at) { return Tap(at.x, at.y); }
  // Taps and waits for the change of screen the tap should bring. The view took the tap when it
  // logged the change, which on a loaded machine can be well after it was sent: the next tap waits
  // its 150 ms from then, or the view's guard drops it.
  bool TapTo(POINT at, const std::string& transition) {
    if (!Tap(at) || !WaitLog(transition)) return false;
    std::this_thread::sleep_for(150ms);
    return true;
  }
  // Starts the phone and waits for its idle screen; a second start shows it and ends.
  void StartShown(std::optional<ChildProcess>& phone) {
    phone.emplace(TELEPHONE_PROGRAM, Environment(), std::vector<std::string>{}, Log().string());
    ASSERT_TRUE(phone->Started());
    ASSERT_TRUE(WaitLog("STATE_INITIALIZING -> STATE_MAIN")) << ReadAll(Log());
    ChildProcess second(TELEPHONE_PROGRAM, Environment(), {}, (session_.Base() / "second.log").string());
    EXPECT_EQ(second.WaitExit(20s), 0);
  }
  // How many pixels of a rectangle of the view have exactly this colour.
  static int Count(const Shot& shot, RECT area, COLORREF colour) {
    return vemo::test::CountNear(
        shot, RECT{kViewX + area.left, kViewY + area.top, kViewX + area.right, kViewY + area.bottom}, colour, 0);
  }
  fs::path Log() const { return session_.Base() / "telephone.log"; }
  bool WaitLog(const std::string& text, std::chrono::milliseconds limit = 30s) {
    return vemo::test::WaitFor([&] { return ReadAll(Log()).find(text) != std::string::npos; }, limit);
  }
  // How often the log holds this text so far.
  std::size_t CountLog(const std::string& text) const {
    const std::string log = ReadAll(Log());
    std::size_t count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }
  // Waits until the log holds this text more than `before` times.
  bool WaitLogMore(const std::string& text, std::size_t before, std::chrono::milliseconds limit = 30s) {
    return vemo::test::WaitFor([&] { return CountLog(text) > before; }, limit);
  }
  // The phone window as the server shows it, once it has settled.
  std::optional<Shot> Capture() {
    std::this_thread::sleep_for(300ms);  // the paint that follows the step the test waited for
    window_ = screen_->WindowOf(CVemoCore::GetAppMainWnd(APP_ID_TELEPHONE));
    return window_ ? screen_->CaptureSettled(window_) : std::nullopt;
  }
  // The same, kept as a picture under this name.
  std::optional<Shot> CaptureKept(const std::string& name) {
    auto shot = Capture();
    if (shot) Keep(*shot, name);
    return shot;
  }

  vemo::test::ScopedSession session_;
  vemo::test::Xvfb server_;
  vemo::btsim::BtSimulator simulator_{200, 0x204};
  std::unique_ptr<XScreen> screen_;
  std::uint64_t window_ = 0;
};

TEST_F(TelephoneOnScreen, IdleMenuAndColoursByClicks) {
  std::optional<ChildProcess> phone;
  ASSERT_NO_FATAL_FAILURE(StartShown(phone));

  auto idle = Capture();
  ASSERT_TRUE(idle);
  Keep(*idle, "telephone_idle.png");
  EXPECT_EQ(idle->At(kViewX + 20, kViewY + 8), kLogoFill) << "the Bluetooth logo";
  EXPECT_EQ(idle->At(kViewX + 20, kViewY + 340), kSchemeText[0]) << "left soft key";
  // The '5' key's face carries its digit in the key-digit colour: some pixels differ from the plain key.
  int ink = 0;
  for (int y = 200; y < 286; ++y) {
    for (int x = 556; x < 556 + 58; ++x) ink += idle->At(x, y) != idle->At(556 + 5, 200 + 5) ? 1 : 0;
  }
  EXPECT_GT(ink, 200) << "the digit is printed on the key";

  ASSERT_TRUE(Tap(kViewX + 95, kViewY + 344));  // left soft key: the menu
  ASSERT_TRUE(WaitLog("STATE_MAIN -> State_FUNCTION_LIST"));
  auto menu = Capture();
  ASSERT_TRUE(menu);
  Keep(*menu, "telephone_menu.png");
  EXPECT_EQ(menu->At(kViewX + 6, kViewY + 52 + 3), kSelectedFill) << "first row selected";

  ASSERT_TRUE(Tap(kViewX + 200, kViewY + 52 + 3 * 52 + 26));  // row 3 selects settings
  ASSERT_TRUE(Tap(kViewX + 95, kViewY + 344));
  ASSERT_TRUE(WaitLog("State_FUNCTION_LIST -> State_SETTING"));
  ASSERT_TRUE(Tap(kViewX + 200, kViewY + 52 + 2 * 52 + 26));
  ASSERT_TRUE(Tap(kViewX + 95, kViewY + 344));
  ASSERT_TRUE(WaitLog("State_SETTING -> State_SETTING_COLOR"));
  auto colours = Capture();
  ASSERT_TRUE(colours);
  Keep(*colours, "telephone_colours.png");
  for (int row = 1; row < 5; ++row) {
    // Each row's text is drawn in its own scheme's text colour.
    EXPECT_GT(Count(*colours, {100, 52 + 52 * row, 300, 104 + 52 * row}, kSchemeText[row]), 20) << "row " << row;
  }
}

// Screen groups by clicks and by the module: call log, Bluetooth, phone book with its text entry, an
// incoming call ringing and answered. Each screen is kept as a picture; the soft keys are checked.
TEST_F(TelephoneOnScreen, ScreenGroupsByClicksAndCalls) {
  std::optional<ChildProcess> phone;
  ASSERT_NO_FATAL_FAILURE(StartShown(phone));
  const auto keep = [&](const char* name, bool softKey) {
    auto shot = Capture();
    ASSERT_TRUE(shot) << name;
    Keep(*shot, name);
    if (softKey) {
      EXPECT_EQ(shot->At(kViewX + 360, kViewY + 340), kSchemeText[0]) << name << ": right soft key";
    }
  };

  ASSERT_TRUE(Tap(kCallKey.x, kCallKey.y));  // the dialled calls
  ASSERT_TRUE(WaitLog("STATE_MAIN -> State_CALLREG_LIST"));
  keep("telephone_call_log.png", true);
  ASSERT_TRUE(Tap(kHangUpKey.x, kHangUpKey.y));
  ASSERT_TRUE(WaitLog("State_CALLREG_LIST -> STATE_MAIN"));

  ASSERT_TRUE(Tap(kLeftSoftKey.x, kLeftSoftKey.y));  // menu, first row: Bluetooth
  ASSERT_TRUE(WaitLog("STATE_MAIN -> State_FUNCTION_LIST"));
  ASSERT_TRUE(Tap(kLeftSoftKey.x, kLeftSoftKey.y));
  ASSERT_TRUE(WaitLog("State_FUNCTION_LIST -> State_BLUETOOTH"));
  keep("telephone_bluetooth.png", true);
  ASSERT_TRUE(Tap(kHangUpKey.x, kHangUpKey.y));
  ASSERT_TRUE(WaitLog("State_BLUETOOTH -> STATE_MAIN"));

  ASSERT_TRUE(Tap(kLeftSoftKey.x, kLeftSoftKey.y));  // menu, third row: the phone book
  ASSERT_TRUE(WaitLog("STATE_MAIN -> State_FUNCTION_LIST", 5s));
  ASSERT_TRUE(Tap(kViewX + 200, kViewY + 52 + 2 * 52 + 26));
  ASSERT_TRUE(Tap(kLeftSoftKey.x, kLeftSoftKey.y));
  ASSERT_TRUE(WaitLog("State_FUNCTION_LIST -> State_CONTACTER"));
  keep("telephone_phone_book.png", true);
  ASSERT_TRUE(Tap(kViewX + 200, kViewY + 52 + 2 * 52 + 26));  // new entry: the name
  ASSERT_TRUE(Tap(kLeftSoftKey.x, kLeftSoftKey.y));
  ASSERT_TRUE(WaitLog("State_CONTACTER -> State_EDIT_TEXT"));
  ASSERT_TRUE(Tap(556 + 58, 110 + 43));  // key 2: 'a'
  // The name entry brings up the on-screen keyboard over the lower half; it is left by Escape. The
  // keyboard is another program's window, so the picture is the whole screen: the phone window's own
  // pixels under it read black.
  const auto entry = vemo::test::SettleUntil(*screen_, [](const Shot& shot) {
    return vemo::test::CountNear(shot, RECT{0, 260, 800, 480}, RGB(0, 0, 0), 0) < 800;
  });
  ASSERT_TRUE(entry.settled) << "the keyboard was never painted";
  Keep(entry.shot, "telephone_text_entry.png");
  ASSERT_TRUE(screen_->Key(window_, "Escape"));
  ASSERT_TRUE(WaitLog("State_EDIT_TEXT -> STATE_MAIN"));

  simulator_.IncomingCall("5550123", 2);
  ASSERT_TRUE(WaitLog("STATE_MAIN -> State_COMMING_CALL"));
  std::this_thread::sleep_for(1500ms);
  keep("telephone_ringing.png", true);
  ASSERT_TRUE(Tap(kCallKey.x, kCallKey.y));
  ASSERT_TRUE(WaitLog("State_COMMING_CALL -> State_TALKING"));
  keep("telephone_talking.png", true);
  ASSERT_TRUE(Tap(kHangUpKey.x, kHangUpKey.y));
  ASSERT_TRUE(WaitLog("State_TALKING -> State_INFO"));
}

// A message announced by the phone, its list, the message itself, its options, a reply written on the
// keypad and sent: first while the phone does not answer, then again once it does.
TEST_F(TelephoneOnScreen, MessageScreensFromTheNoticeToASentReply) {
  keyboard_ = false;
  simulator_.AddStoredPdu(1, vemo::btsim::EncodeDeliverPdu("5550999", U"See you at noon", "26121608150000"));
  std::optional<ChildProcess> phone;
  StartShown(phone);
  ASSERT_TRUE(Tap(kHangUpKey));  // nothing in front: the idle screen stays

  simulator_.DeliverMessage("5550123", U"Running late, start without me", "26121709300000");
  ASSERT_TRUE(WaitLog("STATE_MAIN -> State_SMS_UNREAD")) << ReadAll(Log());
  auto notice = CaptureKept("telephone_messages_notice.png");
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->At(kViewX + 20, kViewY + 340), kSchemeText[0]) << "left soft key";

  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SMS_RECEIVING -> State_SMS_LIST"));
  auto list = CaptureKept("telephone_messages_list.png");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->At(kViewX + 6, kViewY + 52 + 3), kSelectedFill) << "first row selected";
  EXPECT_GT(Count(*list, {40, 104, 380, 156}, kSchemeText[0]), 20) << "the second message's text";

  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SMS_LIST -> State_SMS_VIEW"));
  auto view = CaptureKept("telephone_messages_view.png");
  ASSERT_TRUE(view);

  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SMS_VIEW -> State_SMS_OPTIONS"));
  auto options = CaptureKept("telephone_messages_options.png");
  ASSERT_TRUE(options);
  // Four rows under the selected first one, each with its text.
  for (int row = 1; row < 4; ++row) {
    EXPECT_GT(Count(*options, {40, 52 + 52 * row, 360, 104 + 52 * row}, kSchemeText[0]), 20) << "row " << row;
  }

  ASSERT_TRUE(Tap(Row(1)));  // reply
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SMS_OPTIONS -> State_SMS_EDIT"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap(Digit(6)));  // m n o
  std::this_thread::sleep_for(1200ms);                     // the tap window closes
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Tap(Digit(5)));  // j k
  auto editor = CaptureKept("telephone_messages_editor.png");
  ASSERT_TRUE(editor);

  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SMS_EDIT -> State_SMS_EDIT_OPTIONS"));
  auto sendOptions = CaptureKept("telephone_messages_send_options.png");
  ASSERT_TRUE(sendOptions);
  // The phone takes its time: the sending screen stays until the exchange gives up.
  simulator_.SetAtSilent(true);
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SMS_EDIT_OPTIONS -> State_EDIT_TEXT"));  // send
  ASSERT_TRUE(Tap(kLeftSoftKey));                                                 // the recipient as filled in
  ASSERT_TRUE(WaitLog("State_SMS_EDIT_OPTIONS -> State_SMS_SENDING")) << ReadAll(Log());
  auto sending = CaptureKept("telephone_messages_sending.png");
  ASSERT_TRUE(sending);
  // The unknown recipient stands left-aligned in row 3, clear of the frame.
  EXPECT_GT(Count(*sending, {6, 208, 200, 260}, kSchemeText[0]), 20);
  EXPECT_EQ(Count(*sending, {0, 208, 5, 260}, kSchemeText[0]), 0);
  ASSERT_TRUE(WaitLog("State_SMS_SENDING -> State_INFO", 15s));
  ASSERT_TRUE(WaitLog("State_INFO -> State_SMS_EDIT", 5s)) << "back to the text after a failure\n" << ReadAll(Log());
  EXPECT_TRUE(simulator_.SentPdus().empty());

  simulator_.SetAtSilent(false);
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SMS_EDIT -> State_SMS_EDIT_OPTIONS"));
  ASSERT_TRUE(Tap(kLeftSoftKey));
  ASSERT_TRUE(Tap(kLeftSoftKey));
  vemo::test::WaitFor([&] { return !simulator_.SentPdus().empty(); }, 10s, 50ms);
  std::string lines;
  for (const auto& line : simulator_.AtLines()) lines += line + "\n";
  ASSERT_EQ(simulator_.SentPdus().size(), 1u) << lines;
  ASSERT_TRUE(Tap(kHangUpKey));
}

// A kind-200 module: the phone connects by itself, the link drops, and ten seconds later the unit has
// the same phone back; then a missed call leads to the missed-call list, shown at once with its soft keys.
TEST_F(TelephoneOnScreen, APhoneComesBackAfterALossAndItsMissedCallsShowAtOnce) {
  std::optional<ChildProcess> phone;
  ASSERT_NO_FATAL_FAILURE(StartShown(phone));
  const std::string shown = "-> State_INFO";
  std::size_t infos = CountLog(shown);
  simulator_.ConnectPhone("00112233AABB");  // the phone reports itself
  ASSERT_TRUE(WaitLogMore(shown, infos));
  CaptureKept("telephone_connected.png");
  ASSERT_TRUE(WaitLog("State_INFO -> STATE_MAIN"));

  infos = CountLog(shown);
  simulator_.ClearReceived();
  simulator_.LoseConnection();
  ASSERT_TRUE(WaitLogMore(shown, infos));
  CaptureKept("telephone_link_lost.png");
  infos = CountLog(shown);
  ASSERT_TRUE(simulator_.WaitForFrame(0x07, 15s)) << "the unit asks the module for the phone again";
  ASSERT_TRUE(WaitLogMore(shown, infos, 10s)) << ReadAll(Log());
  CaptureKept("telephone_reconnected.png");
  EXPECT_EQ(simulator_.ConnectedAddress(), "00112233AABB");
  const std::size_t mains = CountLog("State_INFO -> STATE_MAIN");
  ASSERT_TRUE(WaitLogMore("State_INFO -> STATE_MAIN", mains, 5s));

  simulator_.IncomingCall("5550188", 1);
  ASSERT_TRUE(WaitLog("STATE_MAIN -> State_COMMING_CALL"));
  simulator_.RemoteHangsUp();
  ASSERT_TRUE(WaitLog("State_COMMING_CALL -> State_MISSING_CALL"));
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_MISSING_CALL -> State_CALLREG_LIST"));
  std::this_thread::sleep_for(1500ms);  // a list being fetched would have put a message up by now
  auto list = CaptureKept("telephone_missed_calls.png");
  ASSERT_TRUE(list);
  EXPECT_EQ(CountLog("State_CALLREG_LIST -> "), 0u) << "the list stays";
  EXPECT_EQ(list->At(kViewX + 20, kViewY + 340), kSchemeText[0]) << "left soft key";
  EXPECT_EQ(list->At(kViewX + 360, kViewY + 340), kSchemeText[0]) << "right soft key";
  EXPECT_EQ(list->At(kViewX + 6, kViewY + 52 + 3), kSelectedFill) << "the caller's row, selected";
  ASSERT_TRUE(TapTo(kRightSoftKey, "State_CALLREG_LIST -> STATE_MAIN"));
}

// A reply written on the on-screen keyboard: its Back key takes the last letter, Hide uncovers the soft
// keys, and what is sent is the text as it shows.
TEST_F(TelephoneOnScreen, TheKeyboardsBackKeyDeletesInTheMessageEditor) {
  std::optional<ChildProcess> phone;
  StartShown(phone);
  simulator_.DeliverMessage("5550123", U"Running late", "26121709300000");
  ASSERT_TRUE(WaitLog("STATE_MAIN -> State_SMS_UNREAD")) << ReadAll(Log());
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SMS_RECEIVING -> State_SMS_LIST"));
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SMS_LIST -> State_SMS_VIEW"));
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SMS_VIEW -> State_SMS_OPTIONS"));
  ASSERT_TRUE(Tap(Row(1)));  // reply
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SMS_OPTIONS -> State_SMS_EDIT"));
  // The keyboard fills the lower part of the screen; it is another program's window, so the picture is
  // the whole screen.
  const auto painted = [](const Shot& shot) {
    return vemo::test::CountNear(shot, RECT{0, 260, 800, 480}, RGB(0, 0, 0), 0) < 800;
  };
  ASSERT_TRUE(vemo::test::SettleUntil(*screen_, painted).settled) << "the keyboard was never painted";
  constexpr POINT kKeyH{416, 390};
  constexpr POINT kKeyI{560, 354};
  constexpr POINT kKeyBack{752, 318};
  constexpr POINT kKeyHide{672, 462};
  ASSERT_TRUE(Tap(kKeyH));
  ASSERT_TRUE(Tap(kKeyI));
  ASSERT_TRUE(Tap(kKeyBack));
  const auto typed = vemo::test::SettleUntil(*screen_, painted);
  Keep(typed.shot, "telephone_messages_keyboard.png");
  ASSERT_TRUE(Tap(kKeyHide));
  std::this_thread::sleep_for(500ms);
  CaptureKept("telephone_messages_keyboard_hidden.png");
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SMS_EDIT -> State_SMS_EDIT_OPTIONS"));
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SMS_EDIT_OPTIONS -> State_EDIT_TEXT"));  // send
  ASSERT_TRUE(Tap(kLeftSoftKey));                                                 // to the sender
  vemo::test::WaitFor([&] { return !simulator_.SentPdus().empty(); }, 10s, 50ms);
  ASSERT_EQ(simulator_.SentPdus().size(), 1u);
  const std::string pdu = simulator_.SentPdus().front();
  ASSERT_GE(pdu.size(), 4u);
  EXPECT_EQ(pdu.substr(pdu.size() - 4), "0168") << "one character, 'h': " << pdu;
}

// The tones menu with the silent switch, and the ring-tone list moved through and chosen.
TEST_F(TelephoneOnScreen, ToneMenuAndToneList) {
  std::optional<ChildProcess> phone;
  StartShown(phone);
  ASSERT_TRUE(TapTo(kLeftSoftKey, "STATE_MAIN -> State_FUNCTION_LIST"));
  ASSERT_TRUE(Tap(Row(3)));  // settings
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_FUNCTION_LIST -> State_SETTING"));
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SETTING -> State_SETTING_TONE"));  // row 0: tones
  auto menu = Capture();
  ASSERT_TRUE(menu);
  ASSERT_TRUE(Tap(Row(1)));  // silent on
  ASSERT_TRUE(Tap(kLeftSoftKey));
  auto silent = CaptureKept("telephone_tones_menu.png");
  ASSERT_TRUE(silent);
  EXPECT_EQ(silent->At(kViewX + 6, kViewY + 104 + 3), kSelectedFill) << "the silent row selected";
  EXPECT_FALSE(*menu == *silent) << "the silent row changes its text";
  ASSERT_TRUE(Tap(kLeftSoftKey));  // silent off again
  ASSERT_TRUE(Tap(Row(0)));
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SETTING_TONE -> State_SETTING_TONE_LIST"));
  // Each step down is seen before the next: the view drops a tap that reaches it less than 101 ms
  // after the one before, which a loaded machine can make of two taps sent 150 ms apart.
  for (int row = 1; row <= 2; ++row) {
    ASSERT_TRUE(Tap(kDownKey));
    EXPECT_TRUE(vemo::test::WaitFor(
        [&] {
          const auto shot = Capture();
          return shot && shot->At(kViewX + 6, kViewY + 52 + row * 52 + 3) == kSelectedFill;
        },
        10s))
        << "tone " << row << " selected";
  }
  auto list = CaptureKept("telephone_tones_list.png");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->At(kViewX + 6, kViewY + 52 + 2 * 52 + 3), kSelectedFill) << "third tone selected";
  EXPECT_EQ(list->At(kViewX + 6, kViewY + 52 + 3), list->At(kViewX + 6, kViewY + 52 + 3 * 52 + 3))
      << "other rows unselected";
  ASSERT_TRUE(TapTo(kLeftSoftKey, "State_SETTING_TONE_LIST -> State_SETTING_TONE"));
  // The choice is written at once: the settings file names the third tone.
  std::this_thread::sleep_for(300ms);
  std::string settings;
  for (const auto& entry : fs::recursive_directory_iterator(session_.Base())) {
    if (entry.path().filename() == "CellPhone.ini") settings = ReadAll(entry.path());
  }
  std::string wide;  // the name as UTF-16LE
  for (const char c : std::string("Ring3")) wide += {c, '\0'};
  EXPECT_TRUE(settings.find("Ring3") != std::string::npos || settings.find(wide) != std::string::npos);
}

}  // namespace
