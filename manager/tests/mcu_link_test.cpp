#include "manager/mcu_link.h"

#include <core/core_cmd.h>
#include "mcu_fakes.h"
#include "mcusim/mcu_simulator.h"
#include "support/scoped_session.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

extern char** environ;

namespace vemo::mcu {
namespace {

using namespace std::chrono_literals;
using mcusim::AckRule;
using mcusim::McuSimulator;
using testing::FakeClock;
using testing::FakeCore;
using testing::FakeParams;
using testing::FakeWindow;
using Clock = std::chrono::steady_clock;

std::vector<std::string> ReceivedLines(const McuSimulator& sim) {
  std::vector<std::string> out;
  for (const auto& r : sim.Received()) out.push_back(r.line);
  return out;
}

// Waits until the simulator has received the line, then returns everything it received.
std::vector<std::string> LinesUntil(const McuSimulator& sim, const std::string& last) {
  const auto deadline = Clock::now() + 10s;
  while (Clock::now() < deadline && sim.CountReceived(last) == 0) sim.WaitForReceived(sim.Received().size() + 1, 50ms);
  return ReceivedLines(sim);
}

template <typename Predicate>
bool WaitUntil(Predicate predicate, std::chrono::milliseconds timeout = 10s) {
  const auto deadline = Clock::now() + timeout;
  while (!predicate()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class McuLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.IsReady());
    link.SetNotifyWindow(&window);
    ASSERT_EQ(link.OpenMcuPort(sim.DevicePath()), 0);
  }

  test::ScopedSession session;  // the named sound events live in this test's own session
  McuSimulator sim;
  FakeCore core;
  FakeParams params;
  FakeWindow window;
  CMcuLink link{McuLinkParts{&core, &params, nullptr, {}}};
};

class McuLinkAnswerTest : public McuLinkTest, public ::testing::WithParamInterface<AckRule> {};

TEST_P(McuLinkAnswerTest, AnAnswerEndsTheRepetitionAfterTheFirstSend) {
  sim.SetAckRule(GetParam());
  EXPECT_EQ(link.QueueMcuText("MODE", CMcuLink::kAckTimeoutMs), 1);
  EXPECT_EQ(link.QueueMcuText("TEL", CMcuLink::kAckTimeoutMs), 1);
  // The writer moves on only once a line is answered or dropped, so TEL behind a single MODE shows that
  // MODE went out once.
  EXPECT_EQ(LinesUntil(sim, "$TEL"), (std::vector<std::string>{"$MODE", "$TEL"}));
}

INSTANTIATE_TEST_SUITE_P(AckAndNak, McuLinkAnswerTest, ::testing::Values(AckRule::Ack, AckRule::Nak));

TEST_F(McuLinkTest, WithoutAnswerALineGoesOutFiveTimesAndIsDropped) {
  sim.SetAckRule(AckRule::Silent);
  constexpr int kTimeoutMs = 100;  // long enough that a busy machine does not blur the spacing
  EXPECT_EQ(link.QueueMcuText("X", kTimeoutMs), 1);
  ASSERT_TRUE(WaitUntil([&] { return sim.CountReceived("$X") == 5; }));
  sim.SetAckRule(AckRule::Ack);
  EXPECT_EQ(link.QueueMcuText("Y", CMcuLink::kAckTimeoutMs), 1);
  EXPECT_EQ(LinesUntil(sim, "$Y"), (std::vector<std::string>{"$X", "$X", "$X", "$X", "$X", "$Y"}));

  const auto received = sim.Received();
  for (int i = 1; i < 5; ++i) {
    EXPECT_GE(received[i].at - received[i - 1].at, std::chrono::milliseconds(kTimeoutMs / 2)) << i;
  }
}

TEST_F(McuLinkTest, TheFourthQueuedLineWaitsForAFreeSlot) {
  sim.SetAckRule(AckRule::Silent);
  constexpr int kTimeoutMs = 60;
  const auto start = Clock::now();
  EXPECT_EQ(link.QueueMcuText("A", kTimeoutMs), 1);
  EXPECT_EQ(link.QueueMcuText("B", kTimeoutMs), 1);
  EXPECT_EQ(link.QueueMcuText("C", kTimeoutMs), 1);
  auto fourth = std::async(std::launch::async, [&] {
    const int queued = link.QueueMcuText("D", kTimeoutMs);
    return std::make_pair(queued, Clock::now());
  });
  const auto [queued, when] = fourth.get();
  EXPECT_EQ(queued, 1);
  // A's slot is free only after its five sends and five time-outs.
  EXPECT_GE(when - start, std::chrono::milliseconds(5 * kTimeoutMs - 10));
  EXPECT_GE(sim.CountReceived("$A"), 4u);
  EXPECT_EQ(sim.CountReceived("$D"), 0u);
  sim.SetAckRule(AckRule::Ack);
  const auto lines = LinesUntil(sim, "$D");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "$A"), 5);
}

TEST_F(McuLinkTest, LinesAreParsedWhetherTheyShareAReadOrAreSplitOverTwo) {
  sim.SendRaw("$MODE\r\n$TEL\r\n");
  EXPECT_EQ(window.WaitForCodes(2), (std::vector<DWORD>{CORE_CMD_MODE, CORE_CMD_TEL}));
  sim.SendRaw("junk$NA");
  std::this_thread::sleep_for(100ms);  // the reader sees the first half on its own
  sim.SendRaw("V\r\n$MENU\n$NEXT\r\n");
  EXPECT_EQ(window.WaitForCodes(4), (std::vector<DWORD>{CORE_CMD_MODE, CORE_CMD_TEL, CORE_CMD_NAV, CORE_CMD_NEXT}));
}

TEST_F(McuLinkTest, RdsLinesCarryRawBytes) {
  sim.SendRdsGroup(0x000A, 0x0D0A, 0x0D00, 0x0A0D);
  sim.SendKey("MENU");
  EXPECT_EQ(window.WaitForCodes(1), std::vector<DWORD>{CORE_CMD_MENU});
  ASSERT_TRUE(WaitUntil([&] { return !core.WindowPosts().empty(); }));
  const auto posts = core.WindowPosts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].message, WM_RDS_GROUP);
  EXPECT_EQ(posts[0].wParam, WPARAM(0x000A0D0A));
  EXPECT_EQ(posts[0].lParam, LPARAM(0x0D000A0D));
}

TEST_F(McuLinkTest, CloseDuringRepetitionsReturnsPromptlyAndReleasesWaitingProducers) {
  sim.SetAckRule(AckRule::Silent);
  for (const char* text : {"A", "B", "C"}) EXPECT_EQ(link.QueueMcuText(text, CMcuLink::kAckTimeoutMs), 1);
  auto blocked = std::async(std::launch::async, [&] { return link.QueueMcuText("D", CMcuLink::kAckTimeoutMs); });
  ASSERT_TRUE(sim.WaitForReceived(1, 10s));
  const auto start = Clock::now();
  link.CloseMcuLink();
  // Without the wake-up this would take the rest of A's 10 s and then B's and C's.
  EXPECT_LT(Clock::now() - start, 1500ms);
  EXPECT_EQ(blocked.get(), 0);
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(link.QueueMcuText("E", CMcuLink::kAckTimeoutMs), 0);
  link.CloseMcuLink();  // again: harmless

  sim.SetAckRule(AckRule::Ack);
  ASSERT_EQ(link.OpenMcuPort(sim.DevicePath()), 0);  // and the link opens again
  EXPECT_EQ(link.QueueMcuText("F", CMcuLink::kAckTimeoutMs), 1);
  EXPECT_EQ(LinesUntil(sim, "$F").back(), "$F");
}

TEST_F(McuLinkTest, TextLengthLimitsAndClosedLink) {
  const std::string longest(28, 'x');
  EXPECT_EQ(link.QueueMcuText(longest.c_str(), CMcuLink::kAckTimeoutMs), 1);
  EXPECT_EQ(link.QueueMcuText((longest + "y").c_str(), CMcuLink::kAckTimeoutMs), 0);
  EXPECT_EQ(link.QueueMcuText(nullptr, CMcuLink::kAckTimeoutMs), 0);
  EXPECT_EQ(LinesUntil(sim, "$" + longest).back(), "$" + longest);

  CMcuLink closed;
  EXPECT_EQ(closed.OpenMcuPort("LPT1:"), -1);
  EXPECT_EQ(closed.OpenMcuPort("/nonexistent/tty"), -1);
  EXPECT_EQ(closed.OpenMcuPort(sim.DevicePath()), -1);  // held by the link of the fixture
  EXPECT_EQ(closed.QueueMcuText("MODE", CMcuLink::kAckTimeoutMs), 0);
  EXPECT_EQ(closed.SendMcuCode(CORE_CMD_MODE), 0);
}

TEST_F(McuLinkTest, OpensThePortByItsName) {
  link.CloseMcuLink();
  ::setenv("VEMO_COM2", sim.DevicePath().c_str(), 1);
  EXPECT_EQ(link.OpenMcuPort("COM2:"), 0);
  ::unsetenv("VEMO_COM2");
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_MCU_READY), 1);
  EXPECT_EQ(LinesUntil(sim, "$R").back(), "$R");
}

std::chrono::milliseconds ProcessCpuTime() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return std::chrono::milliseconds(t.tv_sec * 1000 + t.tv_nsec / 1'000'000);
}

TEST(McuLinkHangUp, TheReaderIdlesWhenTheMcuGoesAway) {
  test::ScopedSession session;
  auto sim = std::make_unique<McuSimulator>();
  ASSERT_TRUE(sim->IsReady());
  FakeCore core;
  FakeParams params;
  FakeWindow window;
  CMcuLink link{McuLinkParts{&core, &params, nullptr, {}}};
  link.SetNotifyWindow(&window);
  ASSERT_EQ(link.OpenMcuPort(sim->DevicePath()), 0);
  sim.reset();  // the device hangs up under the open link

  // A reader that spins burns a whole core; one that pauses between tries costs next to nothing.
  std::this_thread::sleep_for(100ms);
  const auto before = ProcessCpuTime();
  std::this_thread::sleep_for(1s);
  EXPECT_LT(ProcessCpuTime() - before, 200ms);
  const auto closing = Clock::now();
  link.CloseMcuLink();
  EXPECT_LT(Clock::now() - closing, 500ms);
}

// Makes the MCU report a version whose digit (line position 9) is the one given.
void SetVersion(McuSimulator& sim, CMcuLink& link, char digit) {
  sim.SendVersion(std::string("1.0.0.A") + digit);
  ASSERT_TRUE(WaitUntil([&] { return link.VersionDigit() == digit; }));
}

TEST_F(McuLinkTest, CallAndVoiceMixingRulesWithAnOldMcu) {
  // Before any version line the MCU counts as version 2 or lower.
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_CALL_END), 0);  // TE without TS: nothing
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_CALL_START), 1);
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_CALL_END), 1);
  SetVersion(sim, link, '2');
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_CALL_START), 1);
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_AUDIO_GA2), 1);  // a navigation voice mixes in meanwhile
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_CALL_END), 1);
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_AUDIO_GA0), 1);
  link.SetOutsideCall(true);
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_AUDIO_GA2), 0);
  link.SetOutsideCall(false);
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_MODE), 1);
  EXPECT_EQ(LinesUntil(sim, "$MODE"),
            (std::vector<std::string>{"$GA2", "$GA0", "$GA2", "$GA2", "$TE", "$GA0", "$MODE"}));
}

TEST_F(McuLinkTest, CallRulesWithANewerMcuAndTripleCodes) {
  const DWORD triple = CORE_CMD_D_TRIPLE_BASE + (1u << 16) + (0x0Au << 8) + 0x0B;
  EXPECT_EQ(link.SendMcuCode(triple), 0);  // version not known yet
  SetVersion(sim, link, '0');
  EXPECT_EQ(link.SendMcuCode(triple), 0);
  SetVersion(sim, link, '5');
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_CALL_START), 1);
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_CALL_END), 1);
  EXPECT_EQ(link.SendMcuCode(triple), 1);
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_FM_FREQ_BASE + 9810), 1);
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_BT_MUSIC_ON), 0);  // no text
  EXPECT_EQ(link.SendMcuSoundValue(0x0102), 1);
  params.SetString("debug", "i0A0B0Cxyz", true);
  EXPECT_EQ(link.SendMcuDebugLine(), 1);
  EXPECT_EQ(LinesUntil(sim, "$i0A0B0C"),
            (std::vector<std::string>{"$TS", "$TE", "$d010A0B", "$F09810", "$s:0102", "$i0A0B0C"}));
  params.SetString("debug", "x0A0B0C", true);
  EXPECT_EQ(link.SendMcuDebugLine(), 0);
}

TEST(McuLinkRateLimit, ModeAndFrequencyKeysAreThinnedTo200Ms) {
  FakeClock clock;
  FakeWindow window;
  CMcuLink link(McuLinkParts{nullptr, nullptr, &clock, {}});
  link.SetNotifyWindow(&window);
  const struct {
    std::uint32_t at;
    const char* line;
  } lines[] = {{1000, "$F+"},   {1050, "$F+"}, {1100, "$F+"}, {1250, "$F-"},
               {1500, "$MODE"}, {1750, "$F-"}, {1800, "$F+"}, {1800, "$NEXT"}};
  for (const auto& l : lines) {
    clock.now = l.at;
    link.HandleMcuLine(l.line);
  }
  // F+ 50 ms apart: one post; 250 ms apart: each posted; MODE, F+ and F- share one limit; NEXT has none.
  EXPECT_EQ(window.WaitForCodes(5, 0ms), (std::vector<DWORD>{CORE_CMD_FREQ_UP, CORE_CMD_FREQ_DOWN, CORE_CMD_MODE,
                                                             CORE_CMD_FREQ_DOWN, CORE_CMD_NEXT}));
}

// Runs the helper that sets a named event from a process of its own.
void SetNamedEventFromAnotherProcess(const std::string& name) {
  const auto helper = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "mcu_sound_event_setter";
  const std::string path = helper.string();
  char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(name.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0) << path;
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(McuLinkTest, ANamedSoundEventFromAnotherProcessPutsGa2OnTheWire) {
  SetNamedEventFromAnotherProcess("SOUND_START_EVENT");
  const auto sounds = window.WaitForSounds(1);
  ASSERT_EQ(sounds, std::vector<McuSoundEvent>{McuSoundEvent::SoundStart});
  // What Manager's window does with it, on its own thread.
  EXPECT_EQ(link.SendMcuCode(CORE_CMD_AUDIO_GA2), 1);
  EXPECT_EQ(LinesUntil(sim, "$GA2"), std::vector<std::string>{"$GA2"});

  SetNamedEventFromAnotherProcess("SOUND_END_EVENT");
  SetNamedEventFromAnotherProcess("NAVI_SOUND_START_EVENT");
  EXPECT_EQ(window.WaitForSounds(3), (std::vector<McuSoundEvent>{McuSoundEvent::SoundStart, McuSoundEvent::SoundEnd,
                                                                 McuSoundEvent::NaviSoundStart}));
}

}  // namespace
}  // namespace vemo::mcu
