// The link's transport against the simulated dock: the handshake, replies that arrive in pieces, with
// garbage or late, notifications in and between transactions, closing while a request waits, and a
// line that holds a few stray bytes or has gone away.
#include "link_fixture.h"

#include <sys/resource.h>

namespace vemo::dockel {
namespace {

using docksim::Bytes;

double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Bytes Notification(std::uint8_t kind, std::uint32_t value) {
  return docksim::MakeFrame({0x04, 0x00, 0x27, kind, static_cast<std::uint8_t>(value >> 24),
                             static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                             static_cast<std::uint8_t>(value)});
}

TEST_F(LinkTest, OpenReportsAPortThatIsNotThere) {
  EXPECT_EQ(link_.Open("/nonexistent/tty"), -1);
  EXPECT_FALSE(link_.IsOpen());
  EXPECT_EQ(link_.SendFrame(ModeRequest(4).data()), -1);
  FrameRecord reply{};
  EXPECT_EQ(link_.Transact(Group4Request(0x0012).data(), reply.data(), 100), 0);
}

TEST_F(LinkTest, RefusedProbesRepeatOnceASecondUntilTheDockAnswers) {
  dock_.FailProbes(-1);
  ASSERT_EQ(link_.Open(dock_.DevicePath()), 0);
  ASSERT_TRUE(dock_.WaitForRequests(0x0012, 3, 5s));
  EXPECT_FALSE(link_.IsLinked());
  EXPECT_EQ(ManagerGot(CORE_CMD_ACCESSORY_ON), 0u);

  // Every round is a mode-4 request, a second's pause and a probe.
  std::vector<std::chrono::steady_clock::time_point> modes;
  for (const auto& f : dock_.Frames()) {
    if (!f.fromDock && f.payload == Bytes{0x00, 0x01, 0x04}) modes.push_back(f.at);
  }
  ASSERT_GE(modes.size(), 3u);
  for (std::size_t i = 1; i < modes.size(); ++i) {
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(modes[i] - modes[i - 1]).count();
    EXPECT_GE(gap, 950);
    EXPECT_LE(gap, 1500);
  }

  dock_.FailProbes(0);
  ASSERT_TRUE(WaitUntil([&] { return link_.IsLinked(); }, 3s));
  EXPECT_TRUE(WaitUntil([&] { return ManagerGot(CORE_CMD_ACCESSORY_ON) == 1; }, 2s));
}

// Replies that come byte by byte, behind garbage, with a bad checksum once, or after a notification
// still bring the link up and read the track.
TEST_F(LinkTest, TheLinkComesUpThroughAnAwkwardLine) {
  struct Case {
    const char* name;
    std::function<void(docksim::DockSimulator&)> setup;
  };
  const Case cases[] = {
      {"byte by byte", [](auto& d) { d.SetByteGap(1ms); }},
      {"garbage first",
       [](auto& d) {
         d.SetGarbageBeforeReplies({0x13, 0xFF, 0x00, 0xFF, 0x55});
       }},
      {"bad checksums", [](auto& d) { d.CorruptReplies(3); }},
      {"notification first", [](auto& d) { d.NotifyBeforeReplies(6); }},
      {"late replies", [](auto& d) { d.SetReplyDelay(300ms); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    docksim::DockSimulator dock;
    dock.SetPlaying(1, 0, 4, true);
    c.setup(dock);
    CAccessoryLink link;
    ASSERT_EQ(link.Open(dock.DevicePath()), 0);
    ASSERT_TRUE(WaitUntil([&] { return link.IsLinked(); }, 8s));
    ASSERT_TRUE(WaitUntil([&] { return link.GetState().playState == PLAY_STATE_PLAYING; }, 15s));
    EXPECT_EQ(link.GetState().title, L"Track 5");
    EXPECT_EQ(link.GetState().artist, L"The Drivers");
    EXPECT_EQ(link.GetState().trackCount, 12u);
    link.Close();
  }
}

TEST_F(LinkTest, CloseEndsAFourSecondWaitAtOnceAndLeavesTheMode) {
  dock_.SetSilent(true);
  ASSERT_EQ(link_.Open(dock_.DevicePath()), 0);
  ASSERT_TRUE(dock_.WaitForRequests(0x0012, 1, 3s));
  std::this_thread::sleep_for(100ms);  // the probe now waits for its answer
  const auto start = std::chrono::steady_clock::now();
  link_.Close();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, 200ms);
  EXPECT_FALSE(link_.IsOpen());
  EXPECT_TRUE(dock_.WaitFor(
      [](const auto& frames) {
        return !frames.empty() && frames.back().payload == Bytes{0x00, 0x01, 0x02};
      },
      1s));
}

TEST_F(LinkTest, NotificationsInOneReadOrSplitAcrossReadsAreAllPosted) {
  OpenAndLink();
  link_.DisableNotifications();
  const std::size_t changes = CountPosted(WM_PLAYER_NOTIFY, 1);
  const std::size_t times = CountPosted(WM_PLAYER_NOTIFY, 0);

  Bytes two = Notification(1, 2);
  const Bytes time = Notification(4, 61'500);
  two.insert(two.end(), time.begin(), time.end());
  dock_.SendRaw(two);
  ASSERT_TRUE(WaitUntil([&] { return CountPosted(WM_PLAYER_NOTIFY, 0) == times + 1; }, 2s));
  EXPECT_EQ(CountPosted(WM_PLAYER_NOTIFY, 1), changes + 1);
  EXPECT_EQ(link_.GetState().elapsedMs, 61'500u);

  // Cut in the middle, with a pause long enough for the first half to be read on its own.
  const Bytes cut = Notification(4, 90'000);
  dock_.SendRaw(Bytes(cut.begin(), cut.begin() + 5));
  std::this_thread::sleep_for(150ms);
  dock_.SendRaw(Bytes(cut.begin() + 5, cut.end()));
  ASSERT_TRUE(WaitUntil([&] { return CountPosted(WM_PLAYER_NOTIFY, 0) == times + 2; }, 2s));
  EXPECT_EQ(link_.GetState().elapsedMs, 90'000u);

  // A garbled one is dropped; the good one behind it still counts.
  Bytes garbled = Notification(4, 1);
  garbled.back() ^= 0x44;
  const Bytes good = Notification(4, 2'000);
  garbled.insert(garbled.end(), good.begin(), good.end());
  dock_.SendRaw(garbled);
  ASSERT_TRUE(WaitUntil([&] { return CountPosted(WM_PLAYER_NOTIFY, 0) == times + 3; }, 2s));
  EXPECT_EQ(link_.GetState().elapsedMs, 2'000u);
}

// A notification that arrives while a request waits for its answer is acted on, and the answer that
// follows it is still the request's.
TEST_F(LinkTest, ANotificationInsideATransactionIsPostedAndTheReplyStillRead) {
  OpenAndLink();
  const std::size_t times = CountPosted(WM_PLAYER_NOTIFY, 0);
  dock_.NotifyBeforeReplies(1);
  EXPECT_EQ(link_.RequestTrackCount(), 1);
  EXPECT_EQ(link_.GetState().trackCount, 12u);
  EXPECT_TRUE(WaitUntil([&] { return CountPosted(WM_PLAYER_NOTIFY, 0) > times; }, 1s));
}

// An answer that arrived after its request gave up is not taken for the next request's answer.
TEST_F(LinkTest, AnAnswerThatCameTooLateIsNotTheNextOnesAnswer) {
  OpenAndLink();
  link_.DisableNotifications();
  dock_.SetReplyDelay(700ms);
  FrameRecord reply{};
  EXPECT_EQ(link_.Transact(Group4Request(0x0035).data(), reply.data(), 300), 0);
  std::this_thread::sleep_for(600ms);  // the late track count is now held
  dock_.SetReplyDelay(0ms);
  ASSERT_EQ(link_.Transact(Group4Request(0x002C).data(), reply.data(), 1000), 1);
  EXPECT_EQ(ReplyCommand(reply.data()), 0x002D);
}

TEST_F(LinkTest, StrayBytesAndAHungUpLineCostNoCpu) {
  OpenAndLink();
  link_.DisableNotifications();
  for (const Bytes& stray : {Bytes{0xFF}, Bytes{0xFF, 0x55}, Bytes{0xFF, 0x55, 0x08}}) {
    dock_.SendRaw(stray);
    const double before = CpuSeconds();
    std::this_thread::sleep_for(400ms);
    EXPECT_LT(CpuSeconds() - before, 0.1) << stray.size() << " stray bytes";
  }
  dock_.HangUp();
  std::this_thread::sleep_for(100ms);
  const double before = CpuSeconds();
  std::this_thread::sleep_for(400ms);
  EXPECT_LT(CpuSeconds() - before, 0.1) << "hung-up line";
  const auto start = std::chrono::steady_clock::now();
  link_.Close();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
}

TEST_F(LinkTest, NotificationsAreTurnedOnOnceAndOffOnlyWhenOn) {
  OpenAndLink();
  link_.DisableNotifications();
  dock_.ClearFrames();
  link_.DisableNotifications();
  EXPECT_EQ(dock_.CountRequests(0x0026), 0u);
  EXPECT_EQ(link_.EnableNotifications(), 1);
  EXPECT_EQ(link_.EnableNotifications(), 1);
  EXPECT_EQ(dock_.CountRequests(0x0026), 1u);
  EXPECT_TRUE(link_.GetState().notifications);

  // A dock that does not answer gets three tries of half a second; the flag is cleared anyway.
  dock_.SetSilent(true);
  const auto start = std::chrono::steady_clock::now();
  link_.DisableNotifications();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(dock_.CountRequests(0x0026), 4u);
  EXPECT_GE(took, 1400ms);
  EXPECT_FALSE(link_.GetState().notifications);
}

}  // namespace
}  // namespace vemo::dockel
