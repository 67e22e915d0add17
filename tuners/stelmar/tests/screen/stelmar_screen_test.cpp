#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <support/app_message.h>
#include <support/screen_wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "layout.h"
#include "stelmar_fixture.h"

namespace vemo::stelmar::screen {
namespace {

namespace L = vemo::stelmar::layout;
using Clock = std::chrono::steady_clock;

POINT Centre(POINT corner, int width, int height) { return POINT{corner.x + width / 2, corner.y + height / 2}; }
POINT BandButton(int i) { return Centre(L::kBandPos[i], 120, 72); }
POINT GoButton() { return Centre(L::kGoPos, 120, 72); }
POINT ScanButton() { return Centre(L::kScanPos, 120, 72); }
// Keypad points in screen coordinates (the keypad window sits at (400, 30)).
POINT KeypadPoint(POINT inDialog, int width, int height) {
  // Layout positions inside the keypad are relative to its window, while Tap wants screen
  // coordinates, so the window's corner is added.
  return POINT{L::kGoDialog.left + inDialog.x + width / 2, L::kGoDialog.top + inDialog.y + height / 2};
}
POINT DigitButton(wchar_t digit) {
  for (const auto& d : L::kDigits) {
    if (d.digit == digit) return KeypadPoint(d.pos, 90, 54);
  }
  // A character without a key gives the point (0, 0).
  return {};
}
POINT KeypadGo() { return KeypadPoint(L::kGoGoPos, 120, 56); }
POINT KeypadClear() { return KeypadPoint(L::kGoClearPos, 120, 56); }
POINT KeypadClose() { return KeypadPoint(L::kGoClosePos, 70, 50); }
// Leaves out 5 pixels on each side of a 120 by 72 button, so its border and what lies around it do
// not enter the colour counts.
RECT ButtonRect(POINT corner) { return RECT{corner.x + 5, corner.y + 5, corner.x + 115, corner.y + 67}; }
RECT Field() {
  return RECT{L::kGoDialog.left + L::kGoField.left, L::kGoDialog.top + L::kGoField.top,
              L::kGoDialog.left + L::kGoField.right, L::kGoDialog.top + L::kGoField.bottom};
}

// The channel travels in one byte, so this holds for 0 to 255: Tune(184) is {4, 0x27, 1, 0, 184}.
Bytes Tune(int channel) { return Bytes{4, 0x27, 1, 0, static_cast<std::uint8_t>(channel)}; }

}  // namespace

// Waits until the keypad's white field is on the screen (a busy machine may take a while to open it).
bool StelmarOnScreen::KeypadOpen() {
  const auto deadline = Clock::now() + 10s;
  while (Clock::now() < deadline) {
    // Settle comes first so that the count never runs on a shot from before the tap. A main screen
    // that has settled without the keypad simply leads to another round until the deadline.
    if (Settle() && CountNear(Field(), RGB(0xFF, 0xFF, 0xFF), 10) > 5000) return true;
  }
  return false;
}

namespace {

TEST_F(StelmarOnScreen, StartsTellsManagerAndShowsTheStation) {
  Start();
  const auto sent = sim_.ReceivedPayloads();
  // Guards the slice of ten frames below, which would run past the end of a shorter list.
  ASSERT_GE(sent.size(), 10u);
  const std::vector<Bytes> opening = {{3, 0x35, 1, 0}, {2, 0x1F, 1}, {3, 0x26, 1, 0}, Tune(1),      {2, 0x2A, 1},
                                      {2, 0x2B, 1},    {2, 0x2C, 1}, {2, 0x2D, 1},    {2, 0x2A, 1}, {2, 0x2B, 1}};
  EXPECT_EQ(std::vector<Bytes>(sent.begin(), sent.begin() + 10), opening);
  EXPECT_EQ(sim_.BadFramesReceived(), 0u);
  bool accessoryOn = false;
  // Manager's log is filled by another process, so it is read again every 20 ms for up to 2 s.
  for (int i = 0; i < 100 && !accessoryOn; ++i) {
    for (const auto& [at, code] : ManagerLog()) accessoryOn |= code == CORE_CMD_ACCESSORY_ON;
    if (!accessoryOn) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(accessoryOn) << "Manager was not told that the receiver's line is in use";
  // The window's icons on the display: 48x48 then 32x32.
  const auto icon = WindowIcon();
  // The property holds width, height and then one value per pixel for each icon: 2 + 2304 + 2 +
  // 1024 = 3332 values, with the second icon's width at index 2306.
  ASSERT_EQ(icon.size(), 2u + 48 * 48 + 2u + 32 * 32);
  EXPECT_EQ(icon[0], 48u);
  EXPECT_EQ(icon[2 + 48 * 48], 32u);

  // The receiver's texts for channel 1 reach the panels: yellow text in the band and music panels, the
  // selected band's caption yellow.
  ASSERT_TRUE(Settle());
  SavePng("stelmar_main.png");
  EXPECT_GT(CountNear(L::kBandPanel.Rect(), RGB(0xFF, 0xFF, 0)), 150);
  EXPECT_GT(CountNear(L::kMusicPanel.Rect(), RGB(0xFF, 0xFF, 0)), 150);
  EXPECT_GT(CountNear(ButtonRect(L::kBandPos[0]), RGB(0xFF, 0xFF, 0)), 30);
  // The selected caption is the only yellow one, so another band's button must have no yellow
  // pixel at all; the narrower tolerance of 20 keeps other colours out of that zero.
  EXPECT_EQ(CountNear(ButtonRect(L::kBandPos[1]), RGB(0xFF, 0xFF, 0), 20), 0);
}

TEST_F(StelmarOnScreen, KeypadTunesOnlyChannelsUpTo255) {
  Start();
  struct Case {
    const char* keys;  // 'C' is Clear
    int channel;       // -1: Go does nothing and the keypad stays
  };
  // 255 is the highest channel that fits the frame's single byte and 256 the first that does not.
  // In "9C7" Clear drops the 9, so Go must tune 7 and not 97.
  const Case cases[] = {{"255", 255}, {"256", -1}, {"1234", -1}, {"9C7", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Tap(GoButton());
    ASSERT_TRUE(KeypadOpen()) << "the keypad did not open";
    for (const char* k = c.keys; *k; ++k) {
      Tap(*k == 'C' ? KeypadClear() : DigitButton(static_cast<wchar_t>(*k)));
      // Leaves the keypad time to take each key before the next one.
      std::this_thread::sleep_for(60ms);
    }
    ASSERT_TRUE(Settle());
    if (std::string(c.keys) == "9C7") {
      SavePng("stelmar_keypad.png");
      // The typed digit in black on the white field, and the caret after it.
      EXPECT_GT(CountNear(Field(), RGB(0, 0, 0), 60), 40);
      // A digit's strokes do not fill a column from top to bottom, so a tall dark column means the
      // caret.
      EXPECT_GE(TallDarkColumns(Field()), 1) << "no caret in the field";
      EXPECT_GT(CountNear(Field(), RGB(0xFF, 0xFF, 0xFF), 10), 5000);
    }
    const std::size_t before = FramesSoFar();
    Tap(KeypadGo());
    if (c.channel >= 0) {
      const int at = WaitForCode(0x27, before);
      ASSERT_GE(at, 0);
      // The index counts from the first frame the receiver ever got, not from before, so it can be
      // used on the full list directly.
      EXPECT_EQ(sim_.ReceivedPayloads()[at], Tune(c.channel));
      // 500 ms later: the status exchange and the text requests.
      EXPECT_GE(WaitForCode(0x1E, before), 0);
    } else {
      // Gives a wrong tune 300 ms to show up, after which a 10 ms look is enough.
      std::this_thread::sleep_for(300ms);
      EXPECT_EQ(WaitForCode(0x27, before, 10ms), -1);
      ASSERT_TRUE(Settle());
      EXPECT_GT(CountNear(Field(), RGB(0xFF, 0xFF, 0xFF), 10), 5000) << "the keypad closed";
      // A refused entry leaves the keypad up; it has to be closed so that the next round can tap
      // Go on the main screen.
      Tap(KeypadClose());
    }
    ASSERT_TRUE(Settle());
  }
}

TEST_F(StelmarOnScreen, StatusNamingAPresetsChannelMovesTheBand) {
  SatSettings settings;
  settings.banks.ClearAll();
  // Band and slot count from 0, so this is the third band, the one drawn at kBandPos[2]. It is the
  // sole preset after ClearAll, which leaves the status reply one place to move to.
  SAT_PRESET& p = settings.banks.At(2, 2);
  p.channel = 32;
  p.SetName(L"Coffee House");
  p.SetCategory(L"Folk");
  p.valid = 1;
  WriteSettings(settings);
  Start();
  Tap(GoButton());
  ASSERT_TRUE(KeypadOpen());
  // Each tap is let through before the next, as a finger would; a slow (sanitizer) build takes a while.
  for (const wchar_t digit : {L'3', L'2'}) {
    Tap(DigitButton(digit));
    std::this_thread::sleep_for(200ms);
  }
  const std::size_t before = FramesSoFar();
  Tap(KeypadGo());
  ASSERT_GE(WaitForCode(0x1E, before, 10s), 0);
  // The frame seen above is just the request; the reply still has to arrive and the band be
  // redrawn.
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(Settle());
  SavePng("stelmar_band3.png");
  EXPECT_GT(CountNear(ButtonRect(L::kBandPos[2]), RGB(0xFF, 0xFF, 0)), 30) << "Band3 is not the band shown";
  EXPECT_EQ(CountNear(ButtonRect(L::kBandPos[0]), RGB(0xFF, 0xFF, 0), 20), 0);
}

TEST_F(StelmarOnScreen, ScanHeldAsksTheVersionAndLaterScanClicksDoNothing) {
  Start();
  std::size_t before = FramesSoFar();
  // 2400 ms is safely past the 2 s after which a hold asks for the version (0x34).
  Hold(ScanButton(), 2400ms);
  ASSERT_GE(WaitForCode(0x34, before), 0);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(WaitForCode(0x27, before, 10ms), -1) << "the release started a scan";
  before = FramesSoFar();
  Tap(ScanButton());
  std::this_thread::sleep_for(400ms);
  // Compares the total count and not a single code, because in the version state a Scan click must
  // send nothing whatever.
  EXPECT_EQ(FramesSoFar(), before);
  // A seek leaves the version state; then Scan starts a scan at channel 184.
  Tap(Centre(L::kSeekUpPos, 110, 80));
  ASSERT_GE(WaitForCode(0x23, before), 0);
  // Taken anew after the seek, so the tune found below belongs to the Scan tap.
  before = FramesSoFar();
  Tap(ScanButton());
  const int at = WaitForCode(0x27, before);
  ASSERT_GE(at, 0);
  EXPECT_EQ(sim_.ReceivedPayloads()[at], Tune(184));
}

TEST_F(StelmarOnScreen, QuickScanTapsScanAndNeverAskTheVersion) {
  Start();
  std::size_t before = FramesSoFar();
  // Press and release arrive together here, so the hold must not start its 2 s count.
  QuickTap(ScanButton());
  const int at = WaitForCode(0x27, before);
  ASSERT_GE(at, 0) << "the tap did not start a scan";
  EXPECT_EQ(sim_.ReceivedPayloads()[at], Tune(184));
  // A press that had started the 2-s hold would have asked the version by now.
  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(WaitForCode(0x34, before, 10ms), -1) << "a quick tap asked the version";
  // So the next taps step the scan on.
  for (int i = 0; i < 3; ++i) {
    before = FramesSoFar();
    QuickTap(ScanButton());
    // A step of the scan, or a new scan when the receiver ended the last one.
    EXPECT_TRUE(test::WaitFor(
        [&] {
          const auto payloads = sim_.ReceivedPayloads();
          for (std::size_t f = before; f < payloads.size(); ++f) {
            // The code sits at index 1, after the length byte, so shorter payloads are passed
            // over. 0x22 is a step of the scan and 0x27 a new start.
            if (payloads[f].size() > 1 && (payloads[f][1] == 0x22 || payloads[f][1] == 0x27)) return true;
          }
          return false;
        },
        3s))
        << "tap " << i << " did nothing";
  }
  // The last tap needs its own wait, since a hold begun by it would ask for the version only after
  // 2 s.
  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(WaitForCode(0x34, before, 10ms), -1) << "a quick tap asked the version";
}

TEST_F(StelmarOnScreen, CodeTwoTellsManagerFirstThenShutsTheReceiverDown) {
  Start();
  const std::size_t before = FramesSoFar();
  EXPECT_TRUE(test::SendAppMsgFromFreshProcess(APP_ID_SATELLITE_TUNER, 0, CORE_CMD_EXIT));
  ASSERT_EQ(stelmar_->WaitExit(10s), std::optional<int>(0));
  const int at = WaitForCode(0x21, before, 2s);
  ASSERT_GE(at, 0);
  const auto frames = sim_.Received();
  // Brought to microseconds, the unit of Manager's log, so the two times can be compared.
  const long long shutDownUs =
      std::chrono::duration_cast<std::chrono::microseconds>(frames[at].at.time_since_epoch()).count();
  long long offUs = -1;
  for (const auto& [us, code] : ManagerLog()) {
    // Keeps the last such entry. The value -1 remains when there is none and fails the check
    // below.
    if (code == CORE_CMD_ACCESSORY_OFF) offUs = us;
  }
  ASSERT_GE(offUs, 0) << "Manager was not told the receiver is off";
  // Manager must hear that the receiver is off before the 0x21 frame reaches the receiver.
  EXPECT_LT(offUs, shutDownUs);
  EXPECT_TRUE(std::filesystem::exists(session_.HostPath("NAND FLASH/Profile/Sat.ini")));
}

TEST_F(StelmarOnScreen, SilentReceiverLeavesTheScreenAnswering) {
  Start();
  satsim::SatFaults faults;
  faults.silent = true;
  sim_.SetFaults(faults);
  const std::size_t before = FramesSoFar();
  Tap(Centre(L::kSeekUpPos, 110, 80));
  ASSERT_GE(WaitForCode(0x1E, before), 0);  // the status exchange now waits up to 4000 ms
  // Lets Stelmar get into the wait, so the tap lands in the middle of it and not before.
  std::this_thread::sleep_for(100ms);
  const auto tapped = Clock::now();
  Tap(BandButton(1));
  Clock::duration answered{};
  for (;;) {
    // Takes single shots instead of calling Settle, which waits for two equal ones and would add
    // its own delay to the measured time.
    auto shot = screen_->Capture(screen_->Root());
    ASSERT_TRUE(shot);
    shot_ = std::move(*shot);
    if (CountNear(ButtonRect(L::kBandPos[1]), RGB(0xFF, 0xFF, 0)) > 30) {
      answered = Clock::now() - tapped;
      break;
    }
    // The limit stays below the 4000 ms exchange, so a screen that is blocked until the exchange
    // ends fails here.
    ASSERT_LT(Clock::now() - tapped, 3000ms) << "the tap was not answered during the wait";
  }
  RecordProperty("tap_to_screen_ms",
                 static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(answered).count()));
  // Answered long before the 4000 ms wait ends (the latency itself is measured by the screen benchmark).
  EXPECT_LT(answered, 1500ms);
  SavePng("stelmar_silent.png");
}

TEST_F(StelmarOnScreen, SettingBoxShowsTheVersionAndChangesTheService) {
  Start();
  Tap(L::kSat.Center());
  ASSERT_TRUE(Settle());
  Tap(POINT{L::kMenuPos.x + 60, L::kMenuPos.y + 22});  // "Sat Setting", the first row
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(Settle());
  SavePng("stelmar_setting.png");
  // The box's body colour fills its middle; the version text is white on it.
  const RECT version{L::kSettingDialog.left + L::kSettingVersion.left, L::kSettingDialog.top + L::kSettingVersion.top,
                     L::kSettingDialog.left + L::kSettingVersion.right,
                     L::kSettingDialog.top + L::kSettingVersion.bottom};
  // Counting white inside the version's own rectangle tells a drawn text from an empty box, whose
  // body has another colour.
  EXPECT_GT(CountNear(version, RGB(0xFF, 0xFF, 0xFF), 30), 200);
  const std::size_t before = FramesSoFar();
  // "Orbis1", the second row of the list, then OK.
  Tap(POINT{L::kSettingDialog.left + L::kTypeList.left + 80, L::kSettingDialog.top + L::kTypeList.top + 52});
  // The list has to take the new row before OK reads the choice.
  std::this_thread::sleep_for(150ms);
  Tap(POINT{L::kSettingDialog.left + (L::kSettingOk.left + L::kSettingOk.right) / 2,
            L::kSettingDialog.top + (L::kSettingOk.top + L::kSettingOk.bottom) / 2});
  const int at = WaitForCode(0x35, before);
  ASSERT_GE(at, 0);
  // The last byte is the service by its row, counted from 0, so the second row sends 1. Start-up
  // sent the same code with 0, which is why the search begins at before.
  EXPECT_EQ(sim_.ReceivedPayloads()[at], (Bytes{3, 0x35, 1, 1}));
}

}  // namespace
}  // namespace vemo::stelmar::screen

namespace vemo::stelmar::screen {
namespace {

namespace L = vemo::stelmar::layout;

// Counts the stored presets by adding up their valid fields, which are 1 when set. It gives -1
// when ReadSatIni refuses the bytes, so a caller can tell an unreadable file from one with no
// presets.
int ValidPresetsOnDisk(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SatSettings s;
  if (!ReadSatIni(std::as_bytes(std::span<const char>(raw)), s)) return -1;
  int valid = 0;
  for (const auto& bank : s.banks.presets) {
    for (const auto& p : bank) valid += p.valid;
  }
  return valid;
}

TEST_F(StelmarOnScreen, HoldingACellStoresAndDeleteAllEmptiesAfterConfirming) {
  Start();
  const auto iniFile = session_.HostPath("NAND FLASH/Profile/Sat.ini");
  Hold(POINT{L::kTable.left + 100, L::kTable.top + 40}, 2400ms);  // the first cell
  // Polls for up to 2.5 s. A read that gives -1 counts as not there yet and is tried again.
  for (int i = 0; i < 50 && ValidPresetsOnDisk(iniFile) != 1; ++i) std::this_thread::sleep_for(50ms);
  EXPECT_EQ(ValidPresetsOnDisk(iniFile), 1);
  ASSERT_TRUE(Settle());
  SavePng("stelmar_preset.png");
  // "1.Preview" in the table.
  EXPECT_GT(
      CountNear(L::kTable.Rect(), RGB(0xFF, 0xFF, 0xFF), 30) + CountNear(L::kTable.Rect(), RGB(0xFF, 0xFF, 0), 30),
      150);

  Tap(L::kSat.Center());
  ASSERT_TRUE(Settle());
  Tap(POINT{L::kMenuPos.x + 60, L::kMenuPos.y + 104});  // "Delete All", below "Sat Setting", a rule and "Delete"
  ASSERT_TRUE(Settle());
  SavePng("stelmar_confirm.png");
  Tap(POINT{L::kConfirmDialog.left + (L::kConfirmOk.left + L::kConfirmOk.right) / 2,
            L::kConfirmDialog.top + (L::kConfirmOk.top + L::kConfirmOk.bottom) / 2});
  // The file held one preset before, so reaching 0 shows that Delete All was written to disk and
  // not just applied on the screen.
  for (int i = 0; i < 50 && ValidPresetsOnDisk(iniFile) != 0; ++i) std::this_thread::sleep_for(50ms);
  EXPECT_EQ(ValidPresetsOnDisk(iniFile), 0);
}

TEST_F(StelmarOnScreen, QuickTapOnAnEmptyCellStoresNothing) {
  Start();
  const auto iniFile = session_.HostPath("NAND FLASH/Profile/Sat.ini");
  QuickTap(POINT{L::kTable.left + 100, L::kTable.top + 40});  // the first cell
  // Longer than the hold that stores a preset in the test above, so a store started by mistake
  // would be on disk by now.
  std::this_thread::sleep_for(2500ms);
  // Both 0 and -1 pass: what matters is that no valid preset was stored.
  EXPECT_LE(ValidPresetsOnDisk(iniFile), 0) << "a quick tap stored the station";
}

TEST_F(StelmarOnScreen, CodeTwoEndsTheProgramWithTheKeypadOpen) {
  Start();
  Tap(POINT{L::kGoPos.x + 60, L::kGoPos.y + 36});
  ASSERT_TRUE(KeypadOpen());
  const std::size_t before = FramesSoFar();
  EXPECT_TRUE(test::SendAppMsgFromFreshProcess(APP_ID_SATELLITE_TUNER, 0, CORE_CMD_EXIT));
  EXPECT_EQ(stelmar_->WaitExit(10s), std::optional<int>(0));
  // The open keypad must not cut the normal ending short: the receiver still gets its shut-down
  // frame. TearDown then finds Stelmar gone and sends no second exit message.
  EXPECT_GE(WaitForCode(0x21, before, 2s), 0);
}

}  // namespace
}  // namespace vemo::stelmar::screen
