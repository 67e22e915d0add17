/*
 * Drives CLauncher through fakes that write each call they receive as one text line, then compares
 * those lines with the expected ones. Most tests set up what the fake core, window or system
 * should report, make one launcher call and drain the log with Take(), so the next comparison sees
 * only new lines. The comparisons are mostly for the full sequence, which makes the order of calls
 * part of what is tested. Time is faked too: waits show up as sleep lines or as progress of the
 * fake clock, and timers fire only when a test calls OnTimer. The navigation tests add real files
 * under a private root, because the launcher reads and patches files there.
 */
#include "manager/launcher/launcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <support/scoped_session.h>

#include "launcher_fakes.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace vemo::manager::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using namespace std::string_literals;

// Each line holds an id, a watch digit and a path. A bare file name is looked up in the home
// folder, so 11 becomes \Vemo\Game11.exe, and the watch digit comes back as the number after the
// path in the runapp lines. Ids 7, 16 and 32 are left out on purpose of the tests that need a
// program without a path.
CProgramTable InstalledTable() {
  CProgramTable table;
  table.Apply(
      "5, 0, VideoInput.exe\n11, 0, Game11.exe\n18, 1, \\Storage Card\\Map\\Map.exe\n"
      "31, 1, \\Storage Card\\Emu\\Emu.exe\n33, 1, \\NAND FLASH\\Store\\Store.exe\n25, 1, Compass.exe\n");
  return table;
}

// The rig is built anew for each test, so no pending switch, running program or log line carries
// over from one test to the next.
class LauncherTest : public ::testing::Test {
 protected:
  LauncherTest() : rig_(InstalledTable()) {}
  CLauncher& launcher() { return *rig_.launcher; }
  ManagerRig rig_;
};

// Functions whose action needs no program to exist, from a quiet state.
TEST_F(LauncherTest, FunctionsDispatch) {
  struct Row {
    int function;
    std::vector<std::string> log;
  } const rows[] = {
      {5, {"browser video"}},
      {6, {"menu open"}},
      {20, {"menu open"}},
      {21, {"browser audio"}},
      {8, {"mcu pc"}},
      {27, {"mcu p-"}},
      {37, {}},
      {40, {}},
      {41, {"msg 34 1301"}},
      {42, {"msg 34 1"}},
      {2, {"end 6", "end 17", "end 1", "end 27", "end 35", "end 30", "timer 301 5000", "mcu v0"}},
      {19, {"end 6", "end 17", "end 1", "end 27", "end 35", "end 30", "timer 301 5000", "mcu v1"}},
      // A program a tap cannot start says so: the menu's Notes and Games, a game with its key.
      {9,
       {"log launcher: app 16 () could not be started",
        "box Program | Cannot start \\Vemo\\Programs.txt names no program", "box closed"}},
      {12,
       {"log launcher: app 7 () could not be started",
        "box Program | Cannot start \\Vemo\\Programs.txt names no program", "box closed"}},
      {15,
       {"runapp 11 \\Vemo\\Game11.exe 0", "log launcher: app 11 (\\Vemo\\Game11.exe) could not be started",
        "box Program | Cannot start \\Vemo\\Game11.exe", "box closed", "mcu V"}},
      // The unit's fixed programs say that they are missing, as the watched ones do.
      {38,
       {"runapp 33 \\NAND FLASH\\Store\\Store.exe 1",
        "log launcher: app 33 (\\NAND FLASH\\Store\\Store.exe) could not be started",
        "box Program | Cannot start \\NAND FLASH\\Store\\Store.exe", "box closed"}},
      {39,
       {"runapp 25 \\Vemo\\Compass.exe 1", "log launcher: app 25 (\\Vemo\\Compass.exe) could not be started",
        "box Program | Cannot start \\Vemo\\Compass.exe", "box closed"}},
      {18,
       {"runapp 12 \\Vemo\\Telephone.exe 0", "log launcher: app 12 (\\Vemo\\Telephone.exe) could not be started",
        "box Program | Cannot start \\Vemo\\Telephone.exe", "box closed"}},
  };
  for (const auto& row : rows) {
    // A rig for each row, because functions 2 and 19 leave the launcher waiting for the MCU, and
    // in that state the rows after them would do nothing.
    ManagerRig rig(InstalledTable());
    rig.launcher->RunFunction(row.function);
    EXPECT_THAT(rig.Take(), ElementsAreArray(row.log)) << "function " << row.function;
  }
}

TEST_F(LauncherTest, VideoPlayerRunningIsRaisedInsteadOfTheBrowser) {
  // With program 17 running, function 5 sends it message 1, and the "browser video" line of the
  // table above must not appear.
  rig_.core.running.insert(17);
  launcher().RunFunction(5);
  EXPECT_THAT(rig_.Take(), ElementsAre("msg 17 1"));
}

TEST_F(LauncherTest, NothingWhileAVideoSwitchWaitsForTheMcu) {
  launcher().RunFunction(2);
  rig_.Take();
  // The refused functions return 0 and leave no line. They are not queued either: none of them
  // shows up after the confirmation below.
  for (int function : {1, 3, 4, 6, 9, 21, 44}) EXPECT_EQ(launcher().RunFunction(function), 0);
  EXPECT_THAT(rig_.Take(), IsEmpty());
  rig_.sources.OnVideoConfirmed(170);  // the MCU confirmed: the video-input program starts
  EXPECT_THAT(rig_.Take(),
              ElementsAre("end 6", "end 17", "end 1", "end 27", "runapp 5 \\Vemo\\VideoInput.exe 0",
                          "log launcher: app 5 (\\Vemo\\VideoInput.exe) could not be started", "kill 301"));
  // The waiting state ends with the confirmation even though program 5 could not be started;
  // otherwise one missing program would block the menu. The "kill 301" above stops the 5000 ms
  // timer that function 2 had set.
  launcher().RunFunction(6);
  EXPECT_THAT(rig_.Take(), ElementsAre("menu open"));
}

TEST_F(LauncherTest, VideoInputOnlyWithAStoredSource) {
  // Program 5 has a path in the installed table, so a start that was tried would leave a runapp
  // line. The empty log shows that the launcher stops before that.
  launcher().SelectMode(5);
  EXPECT_THAT(rig_.Take(), IsEmpty());
}

TEST_F(LauncherTest, IdsOutsideTheTableAreRefused) {
  // Valid ids end at 35, so 36 is the first one past the table. SelectMode and EndApp give no
  // result to check here, which is why the empty log has to prove the refusal.
  for (int id : {-1, 36, 40}) EXPECT_EQ(launcher().RunApplication(id), 0);
  launcher().SelectMode(36);
  launcher().EndApp(36);
  EXPECT_THAT(rig_.Take(), IsEmpty());
  // The sweep covers ids 1 to 35 and leaves out 0, which is Manager itself. It sends the end to
  // each id whether or not the program runs, hence 35 lines from a quiet rig.
  launcher().EndAllApps();
  const auto log = rig_.Take();
  ASSERT_EQ(log.size(), 35u);
  EXPECT_EQ(log.front(), "end 1");
  EXPECT_EQ(log.back(), "end 35");
}

TEST_F(LauncherTest, WaitEndsWhenTheProgramRegisters) {
  rig_.core.installed[L"\\Vemo\\Radio.exe"] = Behaviour::Registers;
  int checks = 0;
  // The program registers at the third check, and the log shows two sleeps of 200 ms: the wait
  // stops as soon as the window is there and does not use up its limit.
  rig_.core.onCheck = [&](int id) {
    if (++checks == 3) rig_.core.registered.insert(id);
  };
  EXPECT_EQ(launcher().RunApplication(6), 1);
  EXPECT_THAT(rig_.Take(), ElementsAre("runapp 6 \\Vemo\\Radio.exe 0", "sleep 200", "sleep 200"));
}

TEST_F(LauncherTest, WaitEndsWhenTheProcessHasEnded) {
  rig_.core.installed[L"\\Vemo\\Radio.exe"] = Behaviour::ExitsAtOnce;
  // The result is 0 and there is no sleep line, since a process that has gone can no longer
  // register. A program that is alive but never registers gives 1 instead, as the next test shows.
  EXPECT_EQ(launcher().RunApplication(6), 0);
  EXPECT_THAT(rig_.Take(), ElementsAre("runapp 6 \\Vemo\\Radio.exe 0",
                                       "log launcher: app 6 (\\Vemo\\Radio.exe) ended before it registered"));
}

TEST_F(LauncherTest, WaitForAProgramThatNeverRegistersIsBounded) {
  rig_.core.installed[L"\\Vemo\\Radio.exe"] = Behaviour::NeverRegisters;
  // A line for each sleep would only repeat itself here, so the length of the wait is read from
  // the fake clock.
  rig_.system.logSleeps = false;
  const auto start = rig_.system.now;
  EXPECT_EQ(launcher().RunApplication(6, std::nullopt, 2000), 1);
  // The wait advances in steps of 200 ms, so with a limit of 2000 it may overshoot by one step at
  // most: the clock must stand above 2000 and no higher than 2200.
  EXPECT_GT(rig_.system.now - start, 2000u);
  EXPECT_LE(rig_.system.now - start, 2200u);
  // Telephone at start-up: one check 200 ms later.
  rig_.core.installed[L"\\Vemo\\Telephone.exe"] = Behaviour::NeverRegisters;
  rig_.system.logSleeps = true;
  // Drops the lines of the Radio start, so the comparison below sees Telephone alone.
  rig_.Take();
  EXPECT_EQ(launcher().RunApplication(12, std::nullopt, 0), 1);
  EXPECT_THAT(rig_.Take(), ElementsAre("runapp 12 \\Vemo\\Telephone.exe 0", "sleep 200"));
}

// The end of Manager reaches a program that was started without waiting (the phone at boot) and has
// no window yet: it gets the code once it registers, or is ended when it never does.
TEST_F(LauncherTest, EndReachesAProgramStillStarting) {
  struct Row {
    const char* name;
    int registersAfterChecks;  // 0: never
    std::vector<std::string> tail;
  } const rows[] = {
      {"registers", 3, {"end 12"}},
      {"never registers", 0, {"log launcher: app 12 never registered; it is ended", "terminate 12"}},
  };
  for (const auto& row : rows) {
    ManagerRig rig(InstalledTable());
    rig.core.installed[L"\\Vemo\\Telephone.exe"] = Behaviour::NeverRegisters;
    ASSERT_EQ(rig.launcher->RunApplication(APP_ID_TELEPHONE, std::nullopt, 0), 1);
    int checks = 0;
    // Set only after the start, so that the check made during RunApplication does not count. With
    // 3 in the row, three checks find no window and the fourth one registers the program. With 0
    // the counter is never advanced and the program stays unregistered.
    rig.core.onCheck = [&](int id) {
      if (id == APP_ID_TELEPHONE && row.registersAfterChecks != 0 && ++checks == row.registersAfterChecks + 1) {
        rig.core.registered.insert(id);
      }
    };
    rig.Take();
    rig.launcher->EndAllApps();
    auto log = rig.Take();
    // How often the launcher polls is not part of the test, so the 20 ms sleeps are removed. This
    // must come before the next line, which relies on the 35 end lines standing at the front.
    std::erase(log, std::string("sleep 20"));
    log.erase(log.begin(), log.begin() + 35);  // "end 1" .. "end 35"
    // In the first row "end 12" is sent twice: once in the sweep, when there is no window to
    // receive it, and once more after the program has registered.
    EXPECT_EQ(log, row.tail) << row.name;
    EXPECT_TRUE(rig.core.HasProcessEnded(APP_ID_TELEPHONE)) << row.name;
  }
}

TEST_F(LauncherTest, WatchedProgramFailureShowsItsPath) {
  EXPECT_EQ(launcher().RunApplication(18), 0);
  // The busy state must be released on the failure path too, or each later navigation start would
  // be refused.
  EXPECT_FALSE(launcher().Busy());
  EXPECT_THAT(rig_.Take(), ElementsAre("runapp 18 \\Storage Card\\Map\\Map.exe 1",
                                       "log launcher: app 18 (\\Storage Card\\Map\\Map.exe) could not be started",
                                       "box Program | Cannot start \\Storage Card\\Map\\Map.exe", "box closed"));
}

TEST_F(LauncherTest, EmulatorGetsItsLanguageOnTheCommandLine) {
  // The program never registers, yet no sleep line follows its start: the launcher does not wait
  // for this one.
  rig_.core.installed[L"\\Storage Card\\Emu\\Emu.exe"] = Behaviour::NeverRegisters;
  for (const auto& [language, line] : {std::pair{1, "runapp 31 \\Storage Card\\Emu\\Emu.exe 1 [tarnwheel cn]"},
                                       std::pair{0, "runapp 31 \\Storage Card\\Emu\\Emu.exe 1 [tarnwheel en]"}}) {
    rig_.window.language = language;
    // The caller's argument is dropped in favour of the launcher's own command line, and the
    // language is read at each start, so a change takes effect without a new launcher.
    EXPECT_EQ(launcher().RunApplication(31, L"ignored"), 1);
    EXPECT_THAT(rig_.Take(), ElementsAre(line));
  }
}

TEST_F(LauncherTest, SecondStartWhileABoxIsOpenIsRefused) {
  // Starts at -1 so that the test also fails when the callback never runs, since a refused start
  // gives 0.
  int nested = -1;
  // Runs in the middle of RunApplication(18), while its failure box is open, which is how a second
  // start can arrive before the first has returned.
  rig_.window.whileBoxOpen = [&] {
    nested = launcher().RunApplication(4);
    EXPECT_TRUE(launcher().Busy());
  };
  EXPECT_EQ(launcher().RunApplication(18), 0);
  EXPECT_EQ(nested, 0);
  EXPECT_FALSE(launcher().Busy());
  EXPECT_THAT(rig_.Take(), ::testing::Contains("log launcher: navigation refused, another start is in progress"));
}

TEST_F(LauncherTest, CloseNavigationAsksEachKnownWindowThenEnds) {
  rig_.core.running.insert(4);
  // The handles 7 and 9 are plain numbers that serve to tell the windows apart in the post lines.
  rig_.system.windows[L"|Drivara DRIVE"] = reinterpret_cast<HWND>(7);
  rig_.system.windows[L"ROUTE_NAVIGATION|Wayline"] = reinterpret_cast<HWND>(9);
  int sleeps = 0;
  rig_.system.onSleep = [&] {
    if (++sleeps == 51) rig_.core.running.erase(4);  // the first window ignores F11, the second closes
  };
  rig_.system.logSleeps = false;
  launcher().CloseNavigation();
  Log log = rig_.Take();
  // Messages 256 and 257 are WM_KEYDOWN and WM_KEYUP, 122 is VK_F11 and 16 is WM_CLOSE. The first
  // window is asked by key press, the second by a close message. There is no "end 4", because the
  // program went away by itself.
  EXPECT_THAT(log, ElementsAre("post 7 256 122", "post 7 257 122", "post 9 16 0"));
  EXPECT_EQ(sleeps, 51);  // 50 checks for the first, one for the second

  // No window at all: navigation is ended.
  rig_.system.windows.clear();
  // The callback erased program 4 at the 51st sleep, so it is put back for this half.
  rig_.core.running.insert(4);
  launcher().CloseNavigation();
  EXPECT_THAT(rig_.Take(), ElementsAre("end 4"));
}

// One case of a navigation announcement: the status of programs 1 and 17 before it, the MCU
// version digit, and the lines expected when the voice begins and after it has ended.
struct VoiceRow {
  const char* name;
  DWORD soneldaStatus;
  DWORD cinevoStatus;
  int versionDigit;
  std::vector<std::string> begin;
  std::vector<std::string> end;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in a
// failure message in place of the raw bytes of the struct.
void PrintTo(const VoiceRow& row, std::ostream* os) { *os << row.name; }

class NaviVoiceTest : public LauncherTest, public ::testing::WithParamInterface<VoiceRow> {};

TEST_P(NaviVoiceTest, PausesAndResumesOnlyWhatItPaused) {
  const auto& row = GetParam();
  // Both players run in all rows, so the status values alone decide which one is paused.
  rig_.core.running = {1, 17};
  rig_.core.status = {{1, row.soneldaStatus}, {17, row.cinevoStatus}};
  rig_.window.versionDigit = row.versionDigit;
  launcher().BeginNaviVoice();
  EXPECT_THAT(rig_.Take(), ElementsAreArray(row.begin));
  launcher().OnSoundEvent(mcu::McuSoundEvent::SoundEnd);
  // The resume is not done at the end of the sound but 2000 ms later, when timer 201 expires. The
  // fake does not fire timers, so the test does it by hand.
  EXPECT_TRUE(launcher().OnTimer(201));
  EXPECT_THAT(rig_.Take(), ElementsAreArray(row.end));
}

// A player with status 3 gets message 45 at the start and 37 at the end; with status 1 it gets
// neither, so music the user had paused stays paused. When both have status 3, only program 1 is
// paused and resumed. A version digit of -1 suppresses "mcu GA2" at the start, while "mcu GA0" is
// still sent at the end.
INSTANTIATE_TEST_SUITE_P(
    Rows, NaviVoiceTest,
    ::testing::Values(
        VoiceRow{"SoneldaPlaying",
                 3,
                 3,
                 2,
                 {"kill 201", "msg 1 45", "mcu GA2"},
                 {"timer 201 2000", "kill 201", "msg 1 37", "mcu GA0"}},
        VoiceRow{"CinevoPlaying",
                 1,
                 3,
                 0,
                 {"kill 201", "msg 17 45", "mcu GA2"},
                 {"timer 201 2000", "kill 201", "msg 17 37", "mcu GA0"}},
        VoiceRow{"UserPaused", 1, 1, 2, {"kill 201", "mcu GA2"}, {"timer 201 2000", "kill 201", "mcu GA0"}},
        VoiceRow{
            "NoMcuVersion", 3, 1, -1, {"kill 201", "msg 1 45"}, {"timer 201 2000", "kill 201", "msg 1 37", "mcu GA0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherTest, SoundEventsOfOtherSoundsHoldTheVoiceOpen) {
  launcher().OnSoundEvent(mcu::McuSoundEvent::SoundEnd);
  // A sound that starts before the 2000 ms are over stops the timer, so the music does not come
  // back between two sounds.
  launcher().OnSoundEvent(mcu::McuSoundEvent::SoundStart);
  // Timer 202 is not the launcher's: it answers false and logs nothing, which tells the caller
  // that the timer was not handled.
  EXPECT_FALSE(launcher().OnTimer(202));
  EXPECT_THAT(rig_.Take(), ElementsAre("timer 201 2000", "kill 201", "mcu GA2"));
}

// Navigation with real files under a private root.
class NavigationTest : public LauncherTest {
 protected:
  // As a member of the derived class it is constructed after rig_ and destroyed before it. The
  // launcher therefore exists before the private root does, and the files have to be read at the
  // time of a start.
  vemo::test::ScopedSession session_;
};

TEST_F(NavigationTest, StartsTheTrimmedPathFromNavigatorIni) {
  // The s suffix keeps the final NUL in the string; a plain literal would be cut there. Blanks,
  // line end and NUL must all be gone from the path in the runapp line.
  session_.WriteFile("Vemo/Navigator.ini", "  \\Storage Card\\Navi\\Navi.exe\r\n\0"s);
  rig_.core.installed[L"\\Storage Card\\Navi\\Navi.exe"] = Behaviour::NeverRegisters;
  // This process id has to come back as the fourth number of the wave line.
  rig_.core.pids[4] = 4242;
  EXPECT_EQ(launcher().RunFunction(1), 1);
  EXPECT_FALSE(launcher().Busy());
  EXPECT_THAT(rig_.Take(), ElementsAre("runapp 4 \\Storage Card\\Navi\\Navi.exe 1", "wave 1900556 0 32 4242 500 0"));
}

TEST_F(NavigationTest, FallsBackToTheKnownPlaces) {
  // Only the second known place holds the program, so the first attempt must fail and be followed
  // by another. No process id is set, and the wave line is still sent, with 0 in that position.
  rig_.core.installed[L"\\iNAND\\Wayline\\Wayline.exe"] = Behaviour::NeverRegisters;
  EXPECT_EQ(launcher().RunApplication(4), 1);
  EXPECT_THAT(rig_.Take(), ElementsAre("runapp 4 \\Storage Card\\Wayline\\Wayline.exe 1",
                                       "runapp 4 \\iNAND\\Wayline\\Wayline.exe 1", "wave 1900556 0 32 0 500 0"));
}

TEST_F(NavigationTest, FailureNamesThePathOfTheFile) {
  // The path of the file is tried first and the two known places after it. The box names the path
  // from the file, the one the user can correct, and not the last one tried.
  session_.WriteFile("Vemo/Navigator.ini", "\\Nowhere\\Navi.exe");
  EXPECT_EQ(launcher().RunApplication(4), 0);
  EXPECT_FALSE(launcher().Busy());
  EXPECT_THAT(rig_.Take(),
              ElementsAre("runapp 4 \\Nowhere\\Navi.exe 1", "runapp 4 \\Storage Card\\Wayline\\Wayline.exe 1",
                          "runapp 4 \\iNAND\\Wayline\\Wayline.exe 1",
                          "log launcher: navigation (\\Nowhere\\Navi.exe) could not be started",
                          "box Navigation | Cannot start \\Nowhere\\Navi.exe", "box closed"));
  // Without a path the box says what should have named one.
  session_.WriteFile("Vemo/Navigator.ini", " \r\n");
  EXPECT_EQ(launcher().RunApplication(4), 0);
  // Without a path from the file there are two runapp lines and one log line, which puts the box
  // at index 3.
  EXPECT_EQ(rig_.Take().at(3), "box Navigation | Cannot start \\Vemo\\Navigator.ini names no program");
  std::filesystem::remove(session_.HostPath("Vemo/Navigator.ini"));
  EXPECT_EQ(launcher().RunApplication(4), 0);
  EXPECT_EQ(rig_.Take().at(3), "box Navigation | Cannot start \\Vemo\\Navigator.ini is missing");
}

// A program the table has no path for (the photo program of function 44, a watched game): the box
// names the installation file that should have named it.
TEST_F(NavigationTest, ProgramsWithoutAPathNameTheInstallationFile) {
  const std::function<int()> starts[] = {[&] { return launcher().RunFunction(44); },
                                         [&] { return launcher().RunApplication(32); }};
  for (const auto& start : starts) {
    // Also removes the file that the previous round wrote, so each start meets the missing file
    // first.
    std::filesystem::remove(session_.HostPath("Vemo/Programs.txt"));
    EXPECT_EQ(start(), 0);
    EXPECT_THAT(rig_.Take(), ::testing::Contains("box Program | Cannot start \\Vemo\\Programs.txt is missing"));
    session_.WriteFile("Vemo/Programs.txt", "# nothing installed\n");
    // The same launcher now gives the other text, so the state of the file is looked up at each
    // failure and not remembered.
    EXPECT_EQ(start(), 0);
    EXPECT_THAT(rig_.Take(), ::testing::Contains("box Program | Cannot start \\Vemo\\Programs.txt names no program"));
  }
}

TEST_F(NavigationTest, TranslatedFormatCannotReadPastItsArgument) {
  rig_.window.whileBoxOpen = nullptr;
  struct BadStrings : FakeManagerWindow {
    using FakeManagerWindow::FakeManagerWindow;
    // Text 68 asks for four values, the last one with %n, which in the printf family stores
    // through a pointer. The start must still get as far as showing its box.
    std::wstring GetString(int id) override { return id == 68 ? L"%s %s %d %n" : L"t"; }
  };
  Log log;
  BadStrings window(log);
  // Built by hand on the rig's other parts, because the rig's own launcher is tied to the rig's
  // window. Runapp lines go to the rig's log, so the local log receives only what this window
  // records.
  CLauncher launcher({rig_.core, window, rig_.system, rig_.sources, rig_.mcu}, {}, L"\\Vemo");
  launcher.RunApplication(4);
  ASSERT_FALSE(log.empty());
  // Tests for a prefix only; what the odd format turns into is left open.
  EXPECT_EQ(log.front().rfind("box t | ", 0), 0u);
}

TEST_F(NavigationTest, StorageCardNumberIsPatchedBeforeTheStart) {
  session_.WriteFile("Vemo/Navigator.ini", "\\Storage Card\\Navi\\Navi.exe");
  // Writes the byte order mark and then each character with its low byte first, so 'a' becomes 61
  // 00.
  const auto sysTxt = [](std::u16string_view text) {
    std::string out("\xFF\xFE", 2);
    for (char16_t c : text) {
      out.push_back(static_cast<char>(c & 0xFF));
      out.push_back(static_cast<char>(c >> 8));
    }
    return out;
  };
  const auto read = [&] {
    std::ifstream in(session_.HostPath("Storage Card/Navi/sys.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  session_.WriteFile("Storage Card/Navi/sys.txt", sysTxt(u"a=1\r\nsdcard_dsk_num=2\r\n"));
  rig_.window.storageCard = 1;
  // Navigation is not installed here and the start fails, but the file has been patched by then,
  // which is all this test looks at.
  launcher().RunApplication(4);
  // The old field is counted from the "=", so "=2" gives a length of two and the new number is
  // padded to "1 ".
  EXPECT_EQ(read(), sysTxt(u"a=1\r\nsdcard_dsk_num=1 \r\n"));

  // Already right: the file is not written (its time stays).
  const auto before = std::filesystem::last_write_time(session_.HostPath("Storage Card/Navi/sys.txt"));
  // Set back by an hour so that a rewrite would show even where file times are coarse.
  std::filesystem::last_write_time(session_.HostPath("Storage Card/Navi/sys.txt"), before - std::chrono::hours(1));
  launcher().RunApplication(4);
  EXPECT_EQ(std::filesystem::last_write_time(session_.HostPath("Storage Card/Navi/sys.txt")),
            before - std::chrono::hours(1));

  // No storage card: nothing changes.
  rig_.window.storageCard.reset();
  // Back to 2, which the launcher would change to 1 if it still used the earlier card number.
  session_.WriteFile("Storage Card/Navi/sys.txt", sysTxt(u"sdcard_dsk_num=2\r\n"));
  launcher().RunApplication(4);
  EXPECT_EQ(read(), sysTxt(u"sdcard_dsk_num=2\r\n"));
}

}  // namespace
}  // namespace vemo::manager::testing
