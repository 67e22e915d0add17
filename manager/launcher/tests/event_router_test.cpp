/*
 * Checks which actions the router causes for a code, in which order, and what it returns. Most
 * cases are table rows: a row prepares a ManagerRig, sends one code through the MCU or the Core
 * entry point and compares the whole log. The tests after the table cover what a single code
 * cannot show, such as timers, flags that outlast a message, a call from start to end and an event
 * that arrives while a box is open. The source host has no launcher in these tests, so starts
 * asked for by the sources are logged and not carried out.
 */
#include "manager/launcher/event_router.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "launcher_fakes.h"

#include <functional>

namespace vemo::manager::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The states a row starts from.
void Quiet(ManagerRig&) {}
// Goes straight to the sources and not through the router, so the router's own outside-call flag
// is not part of this state.
void InCall(ManagerRig& rig) { rig.sources.BeginPhoneCall(); }
// The router offers the flag for reading only, so the state is reached by the message that Radio
// itself would send.
void RadioInFront(ManagerRig& rig) { rig.router.OnCoreCommand(CORE_CMD_RADIO_ON, APP_ID_RADIO); }
// With the display off, the rows for codes 24 and 804 expect "mcu p+" before anything else.
void DisplayOff(ManagerRig& rig) { rig.router.OnMcuEvent(CORE_CMD_PANEL_OFF); }
// Changes only what the fake Core answers, such as IsAppRunning and the result of SendAppMsg; no
// program is started and nothing is logged.
void Running(ManagerRig& rig, std::initializer_list<int> ids) { rig.core.running.insert(ids); }
void DvdRequested(ManagerRig& rig) { rig.sources.SelectVideoSource(1); }

// The entry point a code goes through. The same number can mean different things in the two: 102
// gives "msg 5 7" from the MCU but "mcu PC" from Core.
enum class Stream { Mcu, Core };

// One case: the state to set up, the code to send and everything that must follow.
struct Row {
  const char* name;
  std::function<void(ManagerRig&)> state;
  Stream stream;
  DWORD code;
  // Used by Core rows only. It holds the code's value or, for codes that are routed by sender, the
  // id of the sending program.
  LPARAM lParam;
  // The complete log in order, so an additional action fails the row too, and {} demands that
  // nothing happens. "start 12 2000" is a start by the router with its wait in ms, "run 6" one by
  // the sources.
  std::vector<std::string> log;
  // Core rows that leave it out demand 0. MCU rows must keep 0, since the test takes no result
  // from OnMcuEvent.
  LRESULT result = 0;
};

// GoogleTest finds this by its name and prints the row's name in a failure instead of the bytes of
// the struct.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// Shared by the MENU key and the programs' menu request, both code 31. It must stand above kRows,
// which copies it during static initialisation; within one file that runs from top to bottom.
// MenuLeavesVideo spells its list out because the video steps come before "menu close".
const std::vector<std::string> kGoHome{"close browser", "stop calibration", "end 13",    "hide keyboard",
                                       "reset focus",   "show main",        "menu close"};

// Some rows pack several values into lParam. SetClock holds the 24-hour flag from bit 16, the hour
// from bit 8 and the minute below: 1, 13 and 45 give "time 13:45" and "24h 1". Code 59 has its
// sub-command in the top byte: RemoteTune is sub-command 3 with 87600, and 87600 / 10 + 200000
// gives the 208760 sent to Radio. In the other direction Radio's 209000 reaches the MCU as
// "F09000". SoundValue logs 0x1234 in decimal, 4660.
const Row kRows[] = {
    // MCU keys.
    {"Echo", Quiet, Stream::Mcu, 8, 0, {"mcu m"}},
    {"PlayNotToRadio",
     Quiet,
     Stream::Mcu,
     37,
     0,
     {"msg 1 37", "msg 17 37", "msg 23 37", "msg 27 37", "msg 12 37", "msg 35 37"}},
    {"NextToRadioToo",
     Quiet,
     Stream::Mcu,
     35,
     0,
     {"msg 1 35", "msg 17 35", "msg 23 35", "msg 27 35", "msg 12 35", "msg 35 35", "msg 6 35"}},
    {"Key69",
     Quiet,
     Stream::Mcu,
     69,
     0,
     {"msg 1 69", "msg 17 69", "msg 23 69", "msg 27 69", "msg 12 69", "msg 35 69", "msg 6 69"}},
    {"RadioKeyStartsRadio", Quiet, Stream::Mcu, 23, 0, {"fn 4"}},
    {"RadioKeyToRadioInFront", RadioInFront, Stream::Mcu, 23, 0, {"msg 6 23"}},
    {"AmStartsRadio", Quiet, Stream::Mcu, 83, 0, {"param radio_band 83 temp", "fn 4", "timer 107 1500"}},
    {"Fm2StartsRadio", Quiet, Stream::Mcu, 78, 0, {"param radio_band 78 temp", "fn 4", "timer 106 1500"}},
    {"FmToRadioInFront", RadioInFront, Stream::Mcu, 82, 0, {"msg 6 82"}},
    {"NavWakesTheDisplay", DisplayOff, Stream::Mcu, 24, 0, {"mcu p+", "fn 1"}},
    {"DvdKey",
     Quiet,
     Stream::Mcu,
     21,
     0,
     {"end 6", "end 17", "end 1", "end 27", "end 35", "end 30", "timer 301 5000", "mcu v0"}},
    {"TelLeavesVideo", Quiet, Stream::Mcu, 25, 0, {"msg 12 25"}},
    {"ModeInCall", InCall, Stream::Mcu, 29, 0, {"msg 12 29"}},
    {"ModeCycles", Quiet, Stream::Mcu, 29, 0, {"post-mcu 23"}},
    {"MenuInCall", InCall, Stream::Mcu, 31, 0, {"start 12 2000"}},
    {"MenuGoesHome", Quiet, Stream::Mcu, 31, 0, kGoHome},
    {"MenuLeavesVideo",
     DvdRequested,
     Stream::Mcu,
     31,
     0,
     {"close browser", "stop calibration", "end 13", "hide keyboard", "reset focus", "show main", "mcu PC", "msg 5 7",
      "kill 301", "menu close"}},
    {"EscWithVideo",
     DvdRequested,
     Stream::Mcu,
     80,
     0,
     {"close browser", "stop calibration", "end 13", "hide keyboard", "reset focus", "show main", "mcu PC", "msg 5 7",
      "kill 301", "menu close", "mcu vc"}},
    {"EscWithoutVideo", Quiet, Stream::Mcu, 80, 0, {"escape"}},
    {"Sip", Quiet, Stream::Mcu, 32, 0, {"next keyboard"}},
    {"FreqUp", Quiet, Stream::Mcu, 40, 0, {"msg 6 40"}},
    {"StandbyOn", Quiet, Stream::Mcu, 49, 0, {"standby on"}},
    {"StandbyOff", Quiet, Stream::Mcu, 50, 0, {"standby off"}},
    {"TunerDone", DvdRequested, Stream::Mcu, 115, 0, {"msg 6 115"}},
    {"Touch", Quiet, Stream::Mcu, 73, 0, {"toggle calibration"}},
    {"Osd", Quiet, Stream::Mcu, 101, 0, {"msg 24 101"}},
    {"Changer", Quiet, Stream::Mcu, 87, 0, {"fn 22"}},
    {"MapViewer", Quiet, Stream::Mcu, 88, 0, {"fn 25"}},
    {"CardMap", Quiet, Stream::Mcu, 89, 0, {"fn 23"}},
    {"AccOff", Quiet, Stream::Mcu, 90, 0, {"save status"}},
    {"ReleaseRadio",
     [](ManagerRig& r) {
       // Both 6 and 29 run, yet only 6 is told to release: the first running program in the order
       // 6, 29, 30 gets the message.
       Running(r, {6, 29});
     },
     Stream::Mcu,
     93,
     0,
     {"msg 6 512"}},
    {"ReleaseChanger",
     [](ManagerRig& r) {
       // Without 6, program 29 comes before 30. ReleaseNothing below shows the case where none of
       // the three runs: 29 and 30 are ended and "mcu vc" follows.
       Running(r, {29, 30});
     },
     Stream::Mcu,
     93,
     0,
     {"msg 29 401"}},
    {"ReleaseCassette", [](ManagerRig& r) { Running(r, {30}); }, Stream::Mcu, 93, 0, {"msg 30 701"}},
    {"ReleaseNothing", Quiet, Stream::Mcu, 93, 0, {"end 29", "end 30", "mcu vc"}},
    {"BrakeOn", Quiet, Stream::Mcu, 94, 0, {"param brake_on 1 temp", "msg 17 94"}},
    {"BrakeOff", Quiet, Stream::Mcu, 95, 0, {"param brake_on 0 temp", "msg 17 95"}},
    {"Satellite", Quiet, Stream::Mcu, 97, 0, {"fn 43"}},
    {"PcHidesVideoInput", Quiet, Stream::Mcu, 102, 0, {"msg 5 7"}},
    {"VideoConfirmed", DvdRequested, Stream::Mcu, 170, 0, {"video-input", "kill 301"}},
    {"TelEnd", Quiet, Stream::Mcu, 210, 0, {"msg 12 210"}},
    {"Climate", DisplayOff, Stream::Mcu, 804, 0, {"mcu p+"}},
    {"FmFrequency", Quiet, Stream::Mcu, 210000, 0, {"msg 6 210000"}},
    {"TState", Quiet, Stream::Mcu, 400015, 0, {"msg 6 400015"}},
    {"NotTState", Quiet, Stream::Mcu, 400016, 0, {}},
    {"Unknown", Quiet, Stream::Mcu, 999, 0, {}},
    // Requests of the programs.
    {"Show", Quiet, Stream::Core, 1, 0, {"show main"}},
    {"Exit", Quiet, Stream::Core, 2, 0, {"escape 100050 1", "close navigation", "end dialog"}},
    {"Skin", Quiet, Stream::Core, 4, 0, {"redraw home"}},
    {"AppExited", Quiet, Stream::Core, 5, 6, {}},
    {"NaviVoice", Quiet, Stream::Core, 10, 1, {"navi voice"}},
    {"NaviVoiceOtherValue", Quiet, Stream::Core, 10, 0, {}},
    {"DebugLine", Quiet, Stream::Core, 12, 13, {"debug line"}},
    {"Mp3ToSonelda", [](ManagerRig& r) { Running(r, {1}); }, Stream::Core, 22, 0, {"msg 1 22"}},
    {"NavRequest", Quiet, Stream::Core, 24, 0, {"fn 1"}},
    {"Mp4ToCinevo", [](ManagerRig& r) { Running(r, {17}); }, Stream::Core, 27, 0, {"msg 17 27"}},
    {"NoteStartsMemo", Quiet, Stream::Core, 28, 0, {"start 16 2000"}},
    {"NoteToMemo", [](ManagerRig& r) { Running(r, {16}); }, Stream::Core, 28, 0, {"msg 16 28"}},
    {"BookStartsReader", Quiet, Stream::Core, 30, 0, {"start 21 2000"}},
    {"PhotoToJotterel", [](ManagerRig& r) { Running(r, {23}); }, Stream::Core, 86, 0, {"msg 23 86"}},
    {"MenuRequest", Quiet, Stream::Core, 31, 0, kGoHome},
    {"SetClock", Quiet, Stream::Core, 48, (1 << 16) | (13 << 8) | 45, {"time 13:45", "24h 1"}},
    {"RemoteSelectRadio",
     Quiet,
     Stream::Core,
     59,
     1 << 24,
     {"param radio_in_bk 1 temp", "end 29", "end 30", "mcu vc", "run 6"},
     1},
    {"RemoteSelectInCall", InCall, Stream::Core, 59, 1 << 24, {}, 0},
    {"RemoteTune", Quiet, Stream::Core, 59, (3 << 24) | 87600, {"param radio_in_bk 208760 temp", "msg 6 208760"}, 1},
    {"RemoteDefault", Quiet, Stream::Core, 59, 4 << 24, {}, 87500},
    {"RemoteRadioRuns", [](ManagerRig& r) { Running(r, {6}); }, Stream::Core, 59, 5 << 24, {}, 1},
    {"RemoteRadioStopped", Quiet, Stream::Core, 59, 5 << 24, {}, 0},
    {"RemoteOther", Quiet, Stream::Core, 59, 9 << 24, {}, 1},
    {"TouchRequest", Quiet, Stream::Core, 73, 0, {"toggle calibration"}},
    {"PcRequest", Quiet, Stream::Core, 102, 0, {"mcu PC"}},
    {"CallEnd", InCall, Stream::Core, 124, 12, {"mcu TE"}},
    {"PhoneAudioOn", Quiet, Stream::Core, 125, 12, {"mcu TS"}},
    {"PhoneAudioOff", Quiet, Stream::Core, 126, 12, {"mcu TE"}},
    {"Ga2", Quiet, Stream::Core, 187, 12, {"mcu GA2"}},
    {"TimeSet", Quiet, Stream::Core, 254, 13, {"calendar", "timer 105 3000"}},
    {"ClimateOn", Quiet, Stream::Core, 800, 0, {"mcu L+"}},
    {"ClimateOffWhenOff", Quiet, Stream::Core, 801, 0, {}},
    {"OutsideTemperature", Quiet, Stream::Core, 803, 0x3A, {"redraw temperature"}},
    {"SoundValue", Quiet, Stream::Core, 1000, 0x1234, {"sound value 4660"}},
    {"BlinkOn", Quiet, Stream::Core, 1303, 1, {"timer 113 800"}},
    {"BlinkOff", Quiet, Stream::Core, 1303, 0, {"kill 113"}},
    {"StatusValue", Quiet, Stream::Core, 1304, 0, {"invalidate 500,15,625,60"}},
    {"OutsideCallStart", Quiet, Stream::Core, 1305, 0, {"outside call on", "mcu GA8"}},
    {"OutsideCallEnd", InCall, Stream::Core, 1306, 0, {"mcu o-", "outside call off"}},
    // Other codes, by sender.
    {"RadioOnFromRadio", Quiet, Stream::Core, 116, APP_ID_RADIO, {"redraw home", "mcu O"}},
    {"RadioRegionFromRadio", Quiet, Stream::Core, 120, APP_ID_RADIO, {"redraw home", "mcu O2"}},
    {"RadioOffFromRadio", RadioInFront, Stream::Core, 117, APP_ID_RADIO, {"redraw home", "mcu C"}},
    {"RadioDuringCall", InCall, Stream::Core, 116, APP_ID_RADIO, {"start 12 2000"}},
    {"RadioCodeWithoutKeyword", Quiet, Stream::Core, 208, APP_ID_RADIO, {}},
    {"RadioFrequency", Quiet, Stream::Core, 209000, APP_ID_RADIO, {"mcu F09000"}},
    {"FromSoneldaNotForwarded", Quiet, Stream::Core, 197, APP_ID_AUDIO_PLAYER, {}},
    {"FromDockForwarded", Quiet, Stream::Core, 197, APP_ID_PLAYER_DOCK, {"mcu o+"}},
    {"FromTelephoneForwarded", Quiet, Stream::Core, 178, APP_ID_TELEPHONE, {"mcu p-"}},
    {"FromUnknownSender", Quiet, Stream::Core, 197, 99, {}},
};

class RouterTableTest : public ::testing::TestWithParam<Row> {};

// Each row gets a rig of its own, so no flag or running program carries over from one row to the
// next.
TEST_P(RouterTableTest, RoutesTheCode) {
  const Row& row = GetParam();
  ManagerRig rig;
  // This has to follow the rig's construction, which sets the pointer to the real launcher.
  rig.sourceHost.launcher = nullptr;  // the sources' starts show as "run N"
  row.state(rig);
  // Drops what the preparation logged, so that the comparison below sees only the code under test.
  rig.Take();
  LRESULT result = 0;
  if (row.stream == Stream::Mcu) {
    rig.router.OnMcuEvent(row.code);
  } else {
    result = rig.router.OnCoreCommand(row.code, row.lParam);
  }
  EXPECT_THAT(rig.Take(), ElementsAreArray(row.log));
  EXPECT_EQ(result, row.result);
}

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, RouterTableTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A fresh rig for tests that send several codes and look at the router's state in between.
class RouterTest : public ::testing::Test {
 protected:
  RouterTest() { rig_.sourceHost.launcher = nullptr; }
  ManagerRig rig_;
};

// The band keys start Radio first and send it the band only when a timer fires. Key 83 sets timer
// 107, which sends 83 unchanged; key 78 sets timer 106, which sends 82 and not 78.
TEST_F(RouterTest, BandKeyReachesRadioAfterTheDelay) {
  for (const auto& [key, timer, sent] : {std::tuple{83u, 107u, "msg 6 83"}, std::tuple{78u, 106u, "msg 6 82"}}) {
    rig_.router.OnMcuEvent(key);
    rig_.Take();
    // True means the timer was the router's. The kill comes before the message, so each of these
    // timers fires once.
    EXPECT_TRUE(rig_.router.OnTimer(timer));
    EXPECT_THAT(rig_.Take(), ElementsAre("kill " + std::to_string(timer), sent));
  }
  // Timer 105 is killed and refreshes the calendar. Timer 113 only invalidates its rectangle and
  // is not killed, so it goes on until code 1303 with 0 stops it. Timer 201 is not the router's:
  // it returns false and leaves no entry.
  EXPECT_TRUE(rig_.router.OnTimer(105));
  EXPECT_TRUE(rig_.router.OnTimer(113));
  EXPECT_FALSE(rig_.router.OnTimer(201));
  EXPECT_THAT(rig_.Take(), ElementsAre("kill 105", "calendar", "invalidate 670,15,780,60"));
}

// 116 and 119 from Radio set the flag, 117 clears it.
TEST_F(RouterTest, RadioInFrontFollowsRadio) {
  rig_.router.OnCoreCommand(116, APP_ID_RADIO);
  EXPECT_TRUE(rig_.router.RadioInFront());
  rig_.router.OnCoreCommand(117, APP_ID_RADIO);
  EXPECT_FALSE(rig_.router.RadioInFront());
  rig_.router.OnCoreCommand(119, APP_ID_RADIO);
  EXPECT_TRUE(rig_.router.RadioInFront());
  // During a call nothing of Radio's changes the flag.
  rig_.sources.BeginPhoneCall();
  // Outside a call this 117 would clear the flag, as it did above.
  rig_.router.OnCoreCommand(117, APP_ID_RADIO);
  EXPECT_TRUE(rig_.router.RadioInFront());
}

// Each climate code is sent twice but reaches the MCU once, because the router acts only when the
// state changes. The temperature is kept just as it came in lParam.
TEST_F(RouterTest, ClimateAndTemperatureState) {
  rig_.router.OnCoreCommand(800, 0);
  rig_.router.OnCoreCommand(800, 0);
  rig_.router.OnCoreCommand(801, 0);
  rig_.router.OnCoreCommand(801, 0);
  rig_.router.OnCoreCommand(803, 0x42);
  EXPECT_THAT(rig_.Take(), ElementsAre("mcu L+", "mcu L-", "redraw temperature"));
  EXPECT_FALSE(rig_.router.ClimateOn());
  EXPECT_EQ(rig_.router.OutsideTemperature(), 0x42u);
}

// Program 1 is told 45 when the call starts and 37 when it ends. The log is taken once at the end,
// so the order of messages, MCU commands and window calls is checked across the whole call.
TEST_F(RouterTest, OutsideCallHoldsTheCallUntilItsEnd) {
  rig_.core.running = {1};
  // The status must be set by hand: for a running program without an entry the fake reports
  // APP_STATUS_RUNNING alone, without the busy bit.
  rig_.core.status[1] = APP_STATUS_RUNNING | APP_STATUS_BUSY;
  rig_.router.OnCoreCommand(1305, 0);
  EXPECT_TRUE(rig_.router.OutsideCall());
  EXPECT_TRUE(rig_.sources.InCall());
  rig_.router.OnMcuEvent(29);  // MODE goes to Telephone during the call
  rig_.router.OnCoreCommand(1306, 0);
  EXPECT_FALSE(rig_.router.OutsideCall());
  EXPECT_FALSE(rig_.sources.InCall());
  EXPECT_THAT(rig_.Take(), ElementsAre("msg 1 45", "outside call on", "mcu GA8", "msg 12 29", "mcu o-",
                                       "outside call off", "msg 1 37"));
}

// The callback runs inside ShowInfoBox, so the second event enters the router while the first is
// still being handled. A second box would call it again and raise nested to 2; sending only at 1
// keeps that from going on without end.
TEST_F(RouterTest, OneDriveBoxAtATime) {
  int nested = 0;
  rig_.window.whileBoxOpen = [&] {
    EXPECT_TRUE(rig_.router.InfoBoxOpen());
    if (++nested == 1) rig_.router.OnMcuEvent(74);  // arrives while the box is open
  };
  rig_.router.OnMcuEvent(74);
  EXPECT_FALSE(rig_.router.InfoBoxOpen());
  // Has to be checked before the last event below, whose box raises nested to 2.
  EXPECT_EQ(nested, 1);
  EXPECT_THAT(rig_.Take(), ElementsAre("box Drive | Not while driving", "box closed"));
  // Shows that the flag was reset when the box closed; had it stayed set, this event would log
  // nothing.
  rig_.router.OnMcuEvent(74);  // and again once it is closed
  EXPECT_THAT(rig_.Take(), ElementsAre("box Drive | Not while driving", "box closed"));
}

}  // namespace
}  // namespace vemo::manager::testing
