// Manager routing real keys and requests to real programs: the MCU simulator sends the keys, stubs
// stand in for the players, Radio and Telephone, and each stub's log shows what reached it.
#include "manager_process_fixture.h"

#include <support/scripted_mounts.h>
#include <win/queue.h>
#include <win/window.h>

#include <array>

namespace vemo::manager {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The programs that take the media keys, in the order Manager passes them on; Radio last.
constexpr std::array<int, 7> kMediaApps{1, 17, 23, 27, 12, 35, 6};

long long NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class ManagerRoutingTest : public ManagerProcessTest {
 protected:
  std::vector<std::unique_ptr<Child>> StartMediaStubs() {
    std::vector<std::unique_ptr<Child>> stubs;
    for (const int id : kMediaApps) stubs.push_back(StartStub(id));
    return stubs;
  }
};

// NEXT goes to every player, Telephone, Stelmar and Radio; PLAY to all of them but Radio. A later key
// that does reach Radio shows that PLAY was not merely late: Manager passes codes on in order.
TEST_F(ManagerRoutingTest, MediaKeysReachThePlayersAndPlaySkipsRadio) {
  auto manager = StartManager();
  const auto stubs = StartMediaStubs();

  mcu_.SendKey("NEXT");
  for (const int id : kMediaApps) {
    EXPECT_TRUE(WaitUntil([&] { return StubGot(id, CORE_CMD_NEXT); }, 5s)) << "NEXT to app " << id;
  }
  mcu_.SendKey("PLAY");
  mcu_.SendKey("PREV");
  for (const int id : kMediaApps) {
    EXPECT_TRUE(WaitUntil([&] { return StubGot(id, CORE_CMD_PREV); }, 5s)) << "PREV to app " << id;
    EXPECT_EQ(StubGot(id, CORE_CMD_PLAY), id != APP_ID_RADIO) << "PLAY to app " << id;
  }
}

// Radio's region code goes to the MCU as "O"; during a call it only raises Telephone. A later line
// ("pc") follows on the same link, so an "O" sent during the call would have arrived before it.
TEST_F(ManagerRoutingTest, RadioRegionCodeGoesToTheMcuButRaisesTelephoneDuringACall) {
  constexpr DWORD kRegion = 116;
  constexpr DWORD kCallBegins = 123;
  auto manager = StartManager();
  auto telephone = StartStub(APP_ID_TELEPHONE);

  test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, APP_ID_RADIO, kRegion);
  EXPECT_TRUE(WaitUntil([&] { return mcu_.CountReceived("$O") == 1; }, 5s));

  test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, 0, kCallBegins);
  test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, APP_ID_RADIO, kRegion);
  EXPECT_TRUE(WaitUntil([&] { return StubGot(APP_ID_TELEPHONE, CORE_CMD_SHOW); }, 5s));
  const std::size_t lines = mcu_.Received().size();
  test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, 0, CORE_CMD_PC);
  EXPECT_TRUE(WaitUntil([&] { return mcu_.Received().size() > lines; }, 5s));
  EXPECT_EQ(mcu_.CountReceived("$O"), 1u);
}

// AM with Radio not running starts it (the stub installed as Radio) and tells it the band 1.5 s later.
TEST_F(ManagerRoutingTest, AmStartsRadioWhichGetsTheBandAfterASecondAndAHalf) {
  auto manager = StartManager();
  const long long sent = NowMicros();
  mcu_.SendKey("AM");
  ASSERT_TRUE(WaitUntil([&] { return StubGot(APP_ID_RADIO, CORE_CMD_AM); }, 10s)) << ReadAll(Log("manager.log"));
  for (const auto& [at, code] : StubCommands(APP_ID_RADIO)) {
    if (code != CORE_CMD_AM) continue;
    EXPECT_GE(at - sent, 1'500'000 - 20'000) << "83 came too early";
  }
  EXPECT_TRUE(RadioRegistered());
}

// Both ends of Manager end every program it knows and leave nothing behind.
TEST_F(ManagerRoutingTest, CodeTwoAndTerminateEndEveryStub) {
  struct Row {
    const char* name;
    std::function<void(Child&)> end;
  };
  const std::array<Row, 2> rows{{
      {"code 2", [](Child&) { test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, 0, CORE_CMD_EXIT); }},
      {"SIGTERM", [](Child& manager) { manager.Signal(SIGTERM); }},
  }};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(StubLogDir());
    fs::create_directories(StubLogDir());
    auto manager = StartManager(std::string(row.name) + ".log");
    auto stubs = StartMediaStubs();
    row.end(*manager);
    EXPECT_EQ(manager->Wait(15s), 0);
    for (std::size_t n = 0; n < stubs.size(); ++n) {
      EXPECT_TRUE(stubs[n]->Wait(5s).has_value()) << "app " << kMediaApps[n] << " still runs";
      EXPECT_TRUE(StubGot(kMediaApps[n], CORE_CMD_EXIT)) << "app " << kMediaApps[n];
    }
    EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_MANAGER), APP_STATUS_NONE);
  }
}

// With no program installed, each launcher button and source key writes its one failure line (and
// shows the failure box), and Manager keeps routing afterwards. A start that meets the box of the
// previous one is refused, or passed over while a video switch waits behind the box (3 s); it is
// asked again.
TEST_F(ManagerRoutingTest, WithNoProgramInstalledEveryLauncherFailsAndManagerStillAnswers) {
  fs::remove(session_.HostPath("Vemo/Radio"));
  auto manager = StartManager();
  const HWND window = CVemoCore::GetAppMainWnd(APP_ID_MANAGER);
  ASSERT_NE(window, nullptr);

  struct Row {
    const char* key;  // an MCU keyword, or null for the home button
    UINT button;
    const char* failure;  // Manager's log line
  };
  constexpr std::array<Row, 12> rows{{
      {nullptr, 1002, "launcher: navigation ("},
      {nullptr, 1003, "launcher: app 6 ("},
      {nullptr, 1004, "launcher: app 5 ("},
      {nullptr, 1005, "launcher: app 1 ("},
      {nullptr, 1006, "launcher: app 33 ("},
      {"RADIO", 0, "launcher: app 6 ("},
      {"FM", 0, "launcher: app 6 ("},
      {"AM", 0, "launcher: app 6 ("},
      {"MP3", 0, "launcher: app 1 ("},
      {"TV", 0, "launcher: app 5 ("},
      {"DVD", 0, "launcher: app 5 ("},
      {"NAV", 0, "launcher: navigation ("},
  }};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key != nullptr ? row.key : std::to_string(row.button));
    const auto send = [&] {
      if (row.key != nullptr) {
        mcu_.SendKey(row.key);
      } else {
        EXPECT_TRUE(InWindowProcess([&] { return ::PostMessage(window, WM_COMMAND, row.button, 0) != FALSE; }));
      }
    };
    const std::string before = ReadAll(Log("manager.log"));
    const std::size_t failures = CountOf(before, row.failure);
    std::size_t refusals = CountOf(before, "refused");
    send();
    auto sent = std::chrono::steady_clock::now();
    const bool failed = WaitUntil(
        [&] {
          const std::string now = ReadAll(Log("manager.log"));
          if (CountOf(now, row.failure) > failures) return true;
          if (CountOf(now, "refused") > refusals || std::chrono::steady_clock::now() - sent > 4s) {
            refusals = CountOf(now, "refused");
            send();
            sent = std::chrono::steady_clock::now();
          }
          return false;
        },
        20s);
    EXPECT_TRUE(failed) << ReadAll(Log("manager.log"));
    EXPECT_TRUE(manager->Running());
  }

  auto stelmar = StartStub(APP_ID_SATELLITE_TUNER);
  mcu_.SendKey("NEXT");
  EXPECT_TRUE(WaitUntil([&] { return StubGot(APP_ID_SATELLITE_TUNER, CORE_CMD_NEXT); }, 5s));
}

// While the MCU has not confirmed a video switch the launcher ignores every function; 5 s after the
// switch it works again without the confirmation.
TEST_F(ManagerRoutingTest, AnMcuThatNeverConfirmsDvdBlocksTheLauncherForAtMostFiveSeconds) {
  auto manager = StartManager();
  mcu_.SetReplies(false);
  mcu_.SendKey("DVD");
  ASSERT_TRUE(WaitUntil([&] { return mcu_.CountReceived("$v0") == 1; }, 5s));
  const auto requested = std::chrono::steady_clock::now();
  bool started = false;
  while (!started && std::chrono::steady_clock::now() - requested < 15s) {
    mcu_.SendKey("RADIO");
    started = WaitUntil(RadioRegistered, 250ms);
  }
  const auto blocked = std::chrono::steady_clock::now() - requested;
  ASSERT_TRUE(started) << ReadAll(Log("manager.log"));
  EXPECT_GE(blocked, 4800ms);
  EXPECT_LE(blocked, 8000ms);  // 5 s and a loaded machine's start of the stub
}

// A USB disk mounted in the first 2 s after start gets its entry without a sound; one mounted later
// mixes the unit's sound in ("GA2"), plays Plugin (into a file here) and tells Sonelda (code 15).
TEST_F(ManagerRoutingTest, ADiskAddedAfterTwoSecondsPlaysPluginAndTellsSonelda) {
  const fs::path media = session_.Base() / "media";
  const fs::path played = session_.Base() / "played";
  fs::create_directories(played);
  fs::copy(fs::path(SOUNDS_DIR) / "Plugin.wav", session_.HostPath("Vemo/Plugin.wav"));
  fs::copy(fs::path(SOUNDS_DIR) / "Plugout.wav", session_.HostPath("Vemo/Plugout.wav"));
  ::setenv("VEMO_AUDIO_SINK", ("multifilesink sync=true location=\"" + (played / "%06d.raw").string() + "\"").c_str(),
           1);
  test::ScriptedMounts mounts(media, MountInfo());

  auto sonelda = StartStub(APP_ID_AUDIO_PLAYER);
  auto manager = StartManager();
  // Manager asks for the MCU's version in its late start, when its 2 s until the sounds begin.
  const auto received = mcu_.Received();
  ASSERT_FALSE(received.empty());
  const auto lateStart = received.front().at;
  mounts.Mount("early");
  ASSERT_TRUE(WaitUntil([&] { return fs::is_symlink(session_.HostPath("USB Disk")); }, 5s));
  if (std::chrono::steady_clock::now() - lateStart > 1500ms) {
    GTEST_SKIP() << "the machine is too slow to mount a disk within Manager's first 2 s";
  }

  // A little more than the 2 s makes sure the sounds are allowed now.
  std::this_thread::sleep_until(lateStart + 2500ms);
  EXPECT_EQ(mcu_.CountReceived("$GA2"), 0u);
  EXPECT_FALSE(StubGot(APP_ID_AUDIO_PLAYER, CORE_CMD_DISKS_CHANGED));
  EXPECT_TRUE(fs::is_empty(played));

  mounts.Mount("late");
  EXPECT_TRUE(WaitUntil([&] { return StubGot(APP_ID_AUDIO_PLAYER, CORE_CMD_DISKS_CHANGED); }, 10s));
  // "GA2" for the device, and again when the sound module announces that the sound has begun; its
  // end gives the source back ("GA0").
  EXPECT_GE(mcu_.CountReceived("$GA2"), 1u);
  EXPECT_TRUE(WaitUntil([&] { return !fs::is_empty(played); }, 10s));
  EXPECT_TRUE(WaitUntil([&] { return mcu_.CountReceived("$GA0") >= 1; }, 10s));
  ::unsetenv("VEMO_AUDIO_SINK");
}

}  // namespace
}  // namespace vemo::manager
