// Radio as a real process under the real Manager, with the simulated MCU and its tuner on a
// pseudo-terminal: what reaches the MCU, what Radio saves, and how it starts in the background.
#include <gtest/gtest.h>

#include <base/strings.h>
#include <core/vemocore.h>
#include <radio/radio_tuner.h>
#include <tuners/tuner_messages.h>
#include <win/queue.h>
#include <win/window.h>

// The Scan button tells its press apart from its click.
constexpr UINT WM_COOLBUTTON_DOWN = 0x592;

#include "manager_process_fixture.h"
#include "mcusim/tuner_simulator.h"

namespace {

using namespace std::chrono_literals;
using vemo::manager::Child;
using vemo::manager::ReadAll;
using vemo::manager::WaitUntil;
namespace fs = std::filesystem;

class QuietHost : public IRadioHost {
 public:
  void SendCommand(DWORD) override {}
  void Notify(UINT, WPARAM) override {}
  int GetIntParam(const wchar_t*, int defaultValue) override { return defaultValue; }
  void SaveIntParam(const wchar_t*, int) override {}
  void Wait(DWORD) override {}
};

class RadioProcessTest : public vemo::manager::ManagerProcessTest {
 protected:
  void SetUp() override {
    ManagerProcessTest::SetUp();
    const fs::path radio = session_.HostPath("Vemo") / "Radio";
    fs::remove(radio);
    fs::create_symlink(RADIO_PROGRAM, radio);
  }

  void UseTuner(std::vector<vemo::mcusim::TunerStation> stations, vemo::mcusim::TunerOptions options = {}) {
    tuner_ = std::make_unique<vemo::mcusim::TunerSimulator>(mcu_, std::move(stations), options);
  }
  void UseTuner() { UseTuner(vemo::mcusim::TunerSimulator::DefaultStations()); }

  fs::path RadioIni() const { return session_.HostPath("NAND FLASH") / "Profile" / "Radio.ini"; }
  void WriteRadioIni(const CRadioTuner& tuner) const {
    fs::create_directories(RadioIni().parent_path());
    const auto bytes = tuner.Serialize();
    std::ofstream(RadioIni(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Radio.ini as the model reads it.
  std::unique_ptr<CRadioTuner> ReadRadioIni() {
    auto tuner = std::make_unique<CRadioTuner>(host_);
    const std::string bytes = ReadAll(RadioIni());
    tuner->Deserialize(std::as_bytes(std::span<const char>(bytes.data(), bytes.size())));
    return tuner;
  }

  // Starts Radio through Manager's RADIO key and waits for its window.
  HWND StartRadioByKey() {
    mcu_.SendKey("RADIO");
    EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppMainWnd(APP_ID_RADIO) != nullptr; }, 15s))
        << ReadAll(Log("manager.log"));
    return CVemoCore::GetAppMainWnd(APP_ID_RADIO);
  }

  bool Received(const std::string& line, std::chrono::milliseconds limit = 10s) {
    return WaitUntil([&] { return mcu_.CountReceived(line) > 0; }, limit);
  }

  // The "$" command lines that reached the MCU, in order, without the simulator's own answers.
  std::vector<std::string> Commands() const {
    std::vector<std::string> lines;
    for (const auto& r : mcu_.Received()) lines.push_back(r.line);
    return lines;
  }

  std::size_t IndexOf(const std::string& line) const {
    const auto lines = Commands();
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
  }

  // Posts to one of Radio's windows as the screen would (window calls go through a fresh process).
  static void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    EXPECT_TRUE(InWindowProcess([=] { return ::PostMessage(window, message, wParam, lParam) != FALSE; }));
  }
  // A press and its release reaching the window together.
  static void Tap(HWND window, LPARAM at) {
    EXPECT_TRUE(InWindowProcess([=] {
      return ::PostMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, at) != FALSE &&
             ::PostMessage(window, WM_LBUTTONUP, 0, at) != FALSE;
    }));
  }
  static bool Visible(HWND window) {
    return vemo::test::ValueFromFreshProcess([window] { return ::IsWindowVisible(window) != FALSE; });
  }

  // The modal dialog Radio has open in front of its main window, or null.
  static HWND RadioDialog(HWND radio) {
    return vemo::test::ValueFromFreshProcess([radio] { return FindDialog(radio); });
  }
  static HWND FindDialog(HWND radio) {
    struct Search {
      HWND radio;
      DWORD process;
      HWND found;
    } search{radio, 0, nullptr};
    ::GetWindowThreadProcessId(radio, &search.process);
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
          auto* s = reinterpret_cast<Search*>(param);
          DWORD process = 0;
          ::GetWindowThreadProcessId(window, &process);
          wchar_t name[16] = {};
          ::GetClassName(window, name, 16);
          if (window == s->radio || process != s->process || !::IsWindowVisible(window) ||
              std::wstring(name) != L"#32770") {
            return TRUE;
          }
          s->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  QuietHost host_;
  std::unique_ptr<vemo::mcusim::TunerSimulator> tuner_;
};

TEST_F(RadioProcessTest, StartUpSendsTheRegionThenTunesTheFrequencyTheTunerReported) {
  UseTuner();
  auto manager = StartManager();
  ASSERT_NE(StartRadioByKey(), nullptr);
  ASSERT_TRUE(Received("$O0")) << ReadAll(Log("manager.log"));
  ASSERT_TRUE(Received("$F08750"));
  EXPECT_LT(IndexOf("$O0"), IndexOf("$F08750"));
  EXPECT_TRUE(CVemoCore::GetAppStatus(APP_ID_RADIO) & APP_STATUS_RUNNING);

  // Seek up stops at the next station; a step up from there tunes 10 kHz higher.
  const HWND radio = CVemoCore::GetAppMainWnd(APP_ID_RADIO);
  Post(radio, WM_COMMAND, 1024, 0);
  ASSERT_TRUE(Received("$S+"));
  ASSERT_TRUE(WaitUntil([&] { return tuner_->Frequency() == 8850; }, 5s));
  std::this_thread::sleep_for(300ms);
  Post(radio, WM_COMMAND, 1004, 0);
  EXPECT_TRUE(Received("$F08860"));

  // TA and AF reach the MCU as their switch lines.
  Post(radio, WM_COMMAND, 1021, 0);
  Post(radio, WM_COMMAND, 1022, 0);
  EXPECT_TRUE(Received("$rp+"));
  EXPECT_TRUE(Received("$rf+"));

  // The exit turns the tuner off.
  EXPECT_TRUE(vemo::test::SendAppMsgFromFreshProcess(APP_ID_RADIO, 0, CORE_CMD_EXIT));
  EXPECT_TRUE(Received("$C"));
  EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppMainWnd(APP_ID_RADIO) == nullptr; }, 10s));
}

TEST_F(RadioProcessTest, HoldingScanFillsTwentyFourPresetsAndRecallsTheFirst) {
  std::vector<vemo::mcusim::TunerStation> stations;
  for (int i = 0; i < 30; ++i) {
    vemo::mcusim::TunerStation s;
    s.freq = static_cast<unsigned>(8800 + 50 * i);
    stations.push_back(s);
  }
  UseTuner(stations);
  auto manager = StartManager();
  const HWND radio = StartRadioByKey();
  ASSERT_TRUE(Received("$F08750"));
  Post(radio, WM_COOLBUTTON_DOWN, 1013, 0);
  ASSERT_TRUE(Received("$S", 10s));
  // Auto-store ends with the 24th station; a second later FM1's first preset is recalled and saved.
  ASSERT_TRUE(WaitUntil([&] { return ReadRadioIni()->Bank(BAND_FM4)[5].valid == 1; }, 15s));
  auto saved = ReadRadioIni();
  int valid = 0;
  for (int band = BAND_FM1; band <= BAND_FM4; ++band) {
    for (int slot = 0; slot < 6; ++slot) valid += saved->Bank(band)[slot].valid;
  }
  EXPECT_EQ(valid, 24);
  EXPECT_EQ(saved->Bank(BAND_FM1)[0].freq, 8800);
  EXPECT_EQ(saved->Bank(BAND_FM4)[5].freq, 8800 + 50 * 23);
  EXPECT_EQ(saved->GetBand(), BAND_FM1);
  EXPECT_TRUE(WaitUntil([&] { return tuner_->Frequency() == 8800; }, 5s)) << "slot 0 of FM1 is tuned";
}

TEST_F(RadioProcessTest, AStationNameRenamesTheCurrentPresetInRadioIni) {
  UseTuner();
  tuner_->OnCommand("F09000");
  CRadioTuner preset(host_);
  RADIO_PRESET& record = preset.Bank(BAND_FM1)[0];
  record.freq = 9000;
  record.name = L"Mine";
  record.userNamed = 1;
  record.valid = 1;
  preset.SetBankIndex(0);
  preset.Tune(9000);
  WriteRadioIni(preset);

  auto manager = StartManager();
  StartRadioByKey();
  ASSERT_TRUE(WaitUntil([&] { return ReadRadioIni()->Bank(BAND_FM1)[0].name == L"POP FM  "; }, 15s))
      << "the preset keeps " << vemo::WideToUtf8(ReadRadioIni()->Bank(BAND_FM1)[0].name);
  EXPECT_EQ(ReadRadioIni()->Bank(BAND_FM1)[0].userNamed, 1);
}

TEST_F(RadioProcessTest, AnMcuThatAnswersEveryTuneComesToRest) {
  vemo::mcusim::TunerOptions options;
  options.reportEveryTune = true;
  UseTuner(vemo::mcusim::TunerSimulator::DefaultStations(), options);
  auto manager = StartManager();
  const HWND radio = StartRadioByKey();
  ASSERT_TRUE(Received("$F08750"));
  Post(radio, WM_COMMAND, 1004, 0);  // a step: one more tune, answered too
  ASSERT_TRUE(Received("$F08760"));
  std::this_thread::sleep_for(1500ms);
  const std::size_t settled = mcu_.Received().size();
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(mcu_.Received().size(), settled) << "still exchanging tunes";
  EXPECT_LE(mcu_.CountReceived("$F08760"), 2u);
}

TEST_F(RadioProcessTest, StartedInTheBackgroundItStaysHiddenAndTakesTheGivenFrequency) {
  // A tuner that reported its own frequency during start-up would replace the given one.
  vemo::mcusim::TunerOptions quiet;
  quiet.reportOnStart = false;
  UseTuner(vemo::mcusim::TunerSimulator::DefaultStations(), quiet);
  auto manager = StartManager();
  const int code = 209000;
  ASSERT_TRUE(CVemoCore::SetParam(L"radio_in_bk", PARAM_TEMP_INT, &code, sizeof code));
  Child radio(RADIO_PROGRAM, {}, Log("radio.log"));
  ASSERT_TRUE(WaitUntil([] { return CVemoCore::GetAppMainWnd(APP_ID_RADIO) != nullptr; }, 15s));
  const HWND window = CVemoCore::GetAppMainWnd(APP_ID_RADIO);
  ASSERT_TRUE(Received("$F09000")) << "the pending frequency is tuned once start-up ends";
  EXPECT_FALSE(Visible(window));
  int after = -1;
  CVemoCore::GetParam(L"radio_in_bk", &after, sizeof after);
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(vemo::test::SendAppMsgFromFreshProcess(APP_ID_RADIO, 0, CORE_CMD_RADIO));
  EXPECT_TRUE(WaitUntil([&] { return Visible(window); }, 5s));
  const RECT rect = vemo::test::ValueFromFreshProcess([window] {
    RECT placed{};
    ::GetWindowRect(window, &placed);
    return placed;
  });
  EXPECT_EQ(rect.right - rect.left, 800);
  EXPECT_EQ(rect.bottom - rect.top, 480);
}

TEST_F(RadioProcessTest, TapsAreDroppedWhileAPhoneCallIsInProgress) {
  UseTuner();
  CRadioTuner preset(host_);
  RADIO_PRESET& record = preset.Bank(BAND_FM1)[1];
  record.freq = 9370;
  record.name = L"Classic";
  record.valid = 1;
  WriteRadioIni(preset);
  auto manager = StartManager();
  const HWND radio = StartRadioByKey();
  ASSERT_TRUE(Received("$F08750"));
  const HWND table = vemo::test::ValueFromFreshProcess([radio] { return ::GetDlgItem(radio, 1001); });
  ASSERT_NE(table, nullptr);
  const LPARAM cell1 = MAKELPARAM(300, 40);
  auto tap = [&] { Tap(table, cell1); };
  // A change of a program's status is news for Manager, posted to its window.
  const auto phoneStatus = [](unsigned long status) {
    EXPECT_TRUE(InWindowProcess([status] {
      CVemoCore::SetAppStatus(APP_ID_TELEPHONE, status);
      return true;
    }));
  };
  phoneStatus(APP_STATUS_RUNNING | APP_STATUS_BUSY);
  tap();
  std::this_thread::sleep_for(1000ms);
  EXPECT_EQ(mcu_.CountReceived("$F09370"), 0u) << "the press was dropped, the release alone does nothing";
  phoneStatus(APP_STATUS_NONE);
  tap();
  EXPECT_TRUE(Received("$F09370"));
}

// Each choice in the programme-type picker reaches the MCU as its "ry" line; the picker opens on the
// page of the type chosen before, so the cases run in this order.
TEST_F(RadioProcessTest, AProgrammeTypeChosenInThePickerReachesTheMcu) {
  UseTuner();
  auto manager = StartManager();
  const HWND radio = StartRadioByKey();
  ASSERT_TRUE(Received("$F08750"));
  struct Case {
    int pty;
    bool turnPage;  // the picker opens on the first page here and the type is on the second
    POINT cell;     // the centre of the type's cell in the picker
  };
  const Case cases[] = {
      {0, false, {140, 55}},    // first row, first column
      {10, false, {350, 205}},  // fourth row, second column
      {31, true, {350, 255}},   // the last cell of the second page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pty);
    Post(radio, WM_COMMAND, 1017, 0);
    HWND picker = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (picker = RadioDialog(radio)) != nullptr; }, 5s));
    if (c.turnPage) Post(picker, WM_COMMAND, 3, 0);
    const LPARAM at = MAKELPARAM(c.cell.x, c.cell.y);
    Tap(picker, at);
    char line[8];
    std::snprintf(line, sizeof line, "$ry%02d", c.pty);
    EXPECT_TRUE(Received(line)) << ReadAll(Log("manager.log"));
    ASSERT_TRUE(WaitUntil([&] { return RadioDialog(radio) == nullptr; }, 5s)) << "the release closes the picker";
    ASSERT_FALSE(tuner_->Recorded().empty());
    EXPECT_EQ(tuner_->Recorded().back(), line + 1);
  }
}

}  // namespace
