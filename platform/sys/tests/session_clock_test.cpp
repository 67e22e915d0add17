// The session clock across processes: a time or zone set by one program is what every other
// program of the session reads at once, and again after they all restart; the host's clock is
// never touched.
#include <sys/clock.h>
#include <sys/clock_state.h>

#include <base/error.h>
#include <base/vpath.h>
#include <support/scoped_session.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path PeerProgram() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "clock_peer";
}

// Runs the peer with argv (never a shell) and returns its exit code and first output line.
std::pair<int, std::string> RunPeer(const std::vector<std::string>& args, const std::filesystem::path& base) {
  const auto out = base / "peer.out";
  std::vector<std::string> words{PeerProgram().string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {-1, {}};
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  std::filesystem::remove(out);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, line};
}

std::string Show(const SYSTEMTIME& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
  return text;
}

class SessionClockTest : public vemo::test::SessionTest {};

TEST_F(SessionClockTest, TimeSetInOneProcessIsSeenByOthersAtOnceAndAfterARestart) {
  const time_t hostBefore = std::time(nullptr);
  ASSERT_EQ(RunPeer({"zone", "UTC"}, session_.Base()).first, 0);
  ASSERT_EQ(RunPeer({"set", "2011", "4", "3", "9", "5"}, session_.Base()).first, 0);

  // This process reads the new time on its next look, without any call in between.
  SYSTEMTIME now{};
  GetLocalTime(&now);
  EXPECT_EQ(Show(now), "2011-04-03 09:05");
  GetSystemTime(&now);
  EXPECT_EQ(Show(now), "2011-04-03 09:05");

  // A process started later (as after a restart) finds the same clock, still running on.
  const auto [code, line] = RunPeer({"show"}, session_.Base());
  EXPECT_EQ(code, 0);
  EXPECT_EQ(line, "2011-04-03 09:05 UTC");

  // The host's clock went on as before.
  EXPECT_LE(std::abs(std::time(nullptr) - hostBefore), 60);
}

TEST_F(SessionClockTest, ZoneChangeReachesLocalTimeOfOtherProcesses) {
  ASSERT_EQ(RunPeer({"zone", "UTC"}, session_.Base()).first, 0);
  SYSTEMTIME utc{}, local{};
  GetLocalTime(&local);
  GetSystemTime(&utc);
  EXPECT_EQ(local.wHour, utc.wHour);

  ASSERT_EQ(RunPeer({"zone", "Asia/Tokyo"}, session_.Base()).first, 0);
  GetSystemTime(&utc);
  GetLocalTime(&local);
  EXPECT_EQ(local.wHour, (utc.wHour + 9) % 24);
  EXPECT_EQ(vemo::GetSystemClock().TimeZone(), "Asia/Tokyo");

  // A time set in the zone is meant in it: 09:00 Tokyo is 00:00 UTC.
  ASSERT_EQ(RunPeer({"set", "2020", "6", "1", "9", "0"}, session_.Base()).first, 0);
  GetSystemTime(&utc);
  EXPECT_EQ(Show(utc), "2020-06-01 00:00");
}

// Without a zone of the session a program follows the host's (TZ); a zone set later is every
// program's, and clearing it gives each its host's zone back.
TEST_F(SessionClockTest, HostZoneUntilOneIsSetAndAgainOnceItIsCleared) {
  const char* old = std::getenv("TZ");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("TZ", "America/New_York", 1);
  EXPECT_EQ(RunPeer({"show"}, session_.Base()).second.substr(17), "America/New_York");
  ASSERT_EQ(RunPeer({"zone", "Asia/Tokyo"}, session_.Base()).first, 0);
  EXPECT_EQ(RunPeer({"show"}, session_.Base()).second.substr(17), "Asia/Tokyo");
  ASSERT_EQ(RunPeer({"zone", ""}, session_.Base()).first, 0);
  ::setenv("TZ", ":Pacific/Auckland", 1);
  EXPECT_EQ(RunPeer({"show"}, session_.Base()).second.substr(17), "Pacific/Auckland");
  if (saved) {
    ::setenv("TZ", saved->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
}

TEST_F(SessionClockTest, RefusedOrDamagedInputLeavesTheClockAlone) {
  ASSERT_EQ(RunPeer({"set", "2011", "4", "3", "9", "5"}, session_.Base()).first, 0);
  EXPECT_EQ(RunPeer({"set", "2011", "2", "30", "9", "5"}, session_.Base()).first, 1);
  EXPECT_EQ(RunPeer({"zone", "../../etc/passwd"}, session_.Base()).first, 1);
  EXPECT_EQ(RunPeer({"show"}, session_.Base()).second.substr(0, 16), "2011-04-03 09:05");

  // A damaged state file reads as a clock that was never set, and a new setting replaces it.
  session_.WriteFile("Vemo/Clock.dat", "offset=12x\nzone=UTC\n");
  SYSTEMTIME now{};
  GetSystemTime(&now);
  EXPECT_GE(now.wYear, 2024);
  SYSTEMTIME t{};
  t.wYear = 2015;
  t.wMonth = 7;
  t.wDay = 1;
  ASSERT_TRUE(SetLocalTime(&t));
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2015);
}

// Drops CAP_SYS_TIME from this (child) process, so that the host clock cannot be set even by root.
bool DropSetTimeCapability() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  data[0].effective &= ~(1u << CAP_SYS_TIME);
  data[0].permitted &= ~(1u << CAP_SYS_TIME);
  if (syscall(SYS_capset, &header, data) != 0) return false;
  if (syscall(SYS_capget, &header, data) != 0) return false;
  return (data[0].effective & (1u << CAP_SYS_TIME)) == 0;
}

TEST_F(SessionClockTest, SystemModeWithoutPermissionFailsCleanly) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (!DropSetTimeCapability()) _exit(3);
    vemo::SystemClock clock(vemo::SystemClock::Mode::kHost);
    SYSTEMTIME t{};
    t.wYear = 2011;
    t.wMonth = 4;
    t.wDay = 3;
    const bool set = clock.SetLocalTime(t);
    const bool clean = !set && GetLastError() == ERROR_PRIVILEGE_NOT_HELD && clock.SystemTime().wYear >= 2024;
    // Nor was the session's clock moved instead.
    _exit(clean && !std::filesystem::exists(vemo::VirtualRoot() / "Vemo" / "Clock.dat") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot drop CAP_SYS_TIME here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ClockState, ParsesWhatItWritesAndRefusesDamage) {
  const vemo::ClockState state{-123456789, "Asia/Shanghai"};
  EXPECT_EQ(vemo::ParseClockState(vemo::FormatClockState(state)), state);
  EXPECT_EQ(vemo::ParseClockState(""), vemo::ClockState{});
  EXPECT_EQ(vemo::ParseClockState("future=1\r\noffset=5\r\n")->offsetMilliseconds, 5);
  for (const char* bad : {"offset=", "offset=1e9", "offset=99999999999999999999", "zone=../x", "zone=/etc/x",
                          "offset=1\x01", "zone=A\xC3\xA9"}) {
    EXPECT_FALSE(vemo::ParseClockState(bad)) << bad;
  }
  EXPECT_FALSE(vemo::ParseClockState(std::string(600, '\n')));
}

}  // namespace
