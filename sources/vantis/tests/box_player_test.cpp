// The interface-box player against the simulated box on a pseudo-terminal, and its reading of status
// frames and replies.
#include "vantis/box_player.h"

#include <core/core_cmd.h>
#include <satsim/box_simulator.h>
#include <satsim/sat_simulator.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vemo::vantis {
namespace {

using namespace std::chrono_literals;
using satsim::Bytes;

// Checks every 5 ms, and once more after the limit, so a condition that comes true during the last
// sleep still counts.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return done();
}

// Until the box has received nothing new for a while: the frames that follow a step (its play after
// its select) have all arrived.
bool WaitQuiet(const satsim::BoxSimulator& box) {
  std::size_t seen = box.Received().size();
  auto quietSince = std::chrono::steady_clock::now();
  // Each new frame restarts the 300 ms of quiet. If the frames never pause that long, the result
  // is false after 5 seconds.
  return WaitUntil(
      [&] {
        const std::size_t now = box.Received().size();
        if (now != seen) {
          seen = now;
          quietSince = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - quietSince >= 300ms;
      },
      5s);
}

// Builds a frame that DecodeStatusRecord accepts: a player present, 9 records, 10 tracks and,
// unless told otherwise, a length of 4 minutes, which is read back as 240 seconds.
Bytes StatusFrame(std::uint16_t marker, std::uint16_t index, std::uint8_t flags, std::uint8_t em, std::uint8_t es,
                  std::uint8_t lm = 4, std::uint8_t ls = 0) {
  const Bytes payload{16,
                      0,
                      0,
                      1,
                      static_cast<std::uint8_t>(marker >> 8),
                      static_cast<std::uint8_t>(marker),
                      0,
                      9,
                      static_cast<std::uint8_t>(index >> 8),
                      static_cast<std::uint8_t>(index),
                      0,
                      10,
                      em,
                      es,
                      flags,
                      lm,
                      ls};
  return satsim::EncodeFrame(payload);
}

TEST(BoxRequestsTest, RequestsAreTheBoxsTwoAndFourByteForms) {
  struct Case {
    FrameBuffer request;
    Bytes payload;
    std::uint8_t checksum;
  };
  // The expected checksums are plain sums of the payload, length byte included: 4 + 0x0A + 0x00 +
  // 0x01 + 0x2C = 0x3B.
  const Case cases[] = {
      {CBoxPlayer::Request(0x00), {2, 0x00, 0x00}, 0x02},
      {CBoxPlayer::Request(0x01), {2, 0x01, 0x00}, 0x03},
      {CBoxPlayer::Request(0x02), {2, 0x02, 0x00}, 0x04},
      {CBoxPlayer::Request(0x0D), {2, 0x0D, 0x00}, 0x0F},
      {CBoxPlayer::Request(0x10), {2, 0x10, 0x00}, 0x12},
      {CBoxPlayer::Request(0x83), {2, 0x83, 0x00}, 0x85},
      {CBoxPlayer::Request16(0x08, 0x0102), {4, 0x08, 0x00, 0x01, 0x02}, 0x0F},
      {CBoxPlayer::Request16(0x09, 0), {4, 0x09, 0x00, 0x00, 0x00}, 0x0D},
      {CBoxPlayer::Request16(0x0A, 300), {4, 0x0A, 0x00, 0x01, 0x2C}, 0x3B},
  };
  for (const auto& c : cases) {
    // The length byte does not count itself, hence the + 1.
    EXPECT_EQ(Bytes(c.request.begin(), c.request.begin() + c.request[0] + 1), c.payload);
    EXPECT_EQ(framelink::CSerialLink::Checksum(c.request), c.checksum);
  }
}

struct Posted {
  UINT message;
  WPARAM wParam;
};

class BoxPlayerTest : public ::testing::Test {
 protected:
  BoxPlayerTest() {
    // Both functions can run on the link thread while the test reads the lists, so they share
    // mutex_ with CountPosted.
    player_.SetOwner(
        [this](UINT m, WPARAM w, LPARAM) {
          std::lock_guard lock(mutex_);
          posted_.push_back({m, w});
        },
        [this](DWORD code) {
          std::lock_guard lock(mutex_);
          toManager_.push_back(code);
        });
  }
  // The mutex and the lists are declared after player_ and so destroyed before it. Closing here
  // ends the traffic while its handlers can still use them.
  void TearDown() override { player_.Close(); }

  // The player reports itself linked only after asking for title, artist and album, so a test may
  // read the texts right after this.
  void OpenAndLink() {
    ASSERT_TRUE(box_.IsReady());
    ASSERT_EQ(player_.Open(box_.DevicePath()), 0);
    ASSERT_TRUE(WaitUntil([&] { return player_.IsLinked(); }, 10s));
  }
  std::size_t CountPosted(UINT message, WPARAM wParam) {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& p : posted_) n += p.message == message && p.wParam == wParam;
    return n;
  }
  std::vector<std::uint8_t> Codes() {
    std::vector<std::uint8_t> out;
    for (const auto& f : box_.Received()) out.push_back(f.Code());
    return out;
  }

  satsim::BoxSimulator box_;
  CBoxPlayer player_;
  std::mutex mutex_;
  std::vector<Posted> posted_;
  std::vector<DWORD> toManager_;
};

TEST_F(BoxPlayerTest, AnIdleBoxGetsTheFirstRecordOfCategoryOnePlayed) {
  box_.SetStatusPeriod(0ms);
  box_.SetIdle();
  OpenAndLink();
  // The handshake status, play and the status that shows nothing to resume; then category 1,
  // select, play selection and play; last the three text requests.
  const std::vector<std::uint8_t> expected{0x00, 0x01, 0x00, 0x81, 0x08, 0x09, 0x01, 0x0D, 0x0E, 0x0F};
  const auto codes = Codes();
  // Only the beginning is compared, since further requests may follow.
  ASSERT_GE(codes.size(), expected.size());
  EXPECT_EQ(std::vector<std::uint8_t>(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
  const auto state = player_.GetState();
  EXPECT_EQ(state.title, L"Song 1");
  EXPECT_EQ(state.artist, L"The Box Band");
  EXPECT_EQ(state.album, L"Sunrise");
  EXPECT_TRUE(box_.Status().playing);
  std::lock_guard lock(mutex_);
  EXPECT_EQ(toManager_, std::vector<DWORD>{CORE_CMD_ACCESSORY_ON});
}

TEST_F(BoxPlayerTest, APlayingBoxIsLeftPlayingAndItsStatusFramesAreRead) {
  box_.SetStatusPeriod(100ms);
  box_.SetPlaying(3, 1, 2, false, 187);
  OpenAndLink();
  // Neither category 1 nor a selection was sent, so the start-up took the path that resumes.
  EXPECT_EQ(box_.CountCode(0x81), 0u);
  EXPECT_EQ(box_.CountCode(0x09), 0u);
  // The handshake reads the flags from its reply without storing them. The playing flag is set in
  // ApplyStatus, so the test has to wait for a status to pass through it.
  ASSERT_TRUE(WaitUntil([&] { return player_.IsPlaying() == 1; }, 3s));
  const auto state = player_.GetState();
  EXPECT_EQ(state.index, 2);
  EXPECT_EQ(state.trackCount, 6);
  // A lower bound, because time goes on while the box plays.
  EXPECT_GE(state.elapsedSeconds, 187u);
  EXPECT_EQ(state.title, L"Song 3");
  EXPECT_EQ(player_.GetPanelState().playing, 1);
}

TEST_F(BoxPlayerTest, WithoutAPlayerTheHandshakeRepeatsEverySecondUntilClosed) {
  box_.SetStatusPeriod(0ms);
  box_.SetPresent(false);
  ASSERT_EQ(player_.Open(box_.DevicePath()), 0);
  ASSERT_TRUE(box_.WaitForCode(0x00, 3, 5s));
  EXPECT_FALSE(player_.IsLinked());
  const auto frames = box_.Received();
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(frames[i].at - frames[i - 1].at).count();
    // The player sleeps 1000 ms between tries; the 50 ms less leave room for jitter in the times
    // of arrival.
    EXPECT_GE(gap, 950);
  }
  const auto start = std::chrono::steady_clock::now();
  player_.Close();
  // Less than the one-second sleep of the handshake, so this holds only if Close wakes the sleeper
  // instead of waiting it out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
}

// The port is never opened: the bytes go straight into ParseStatus, so every post comes from the
// step itself.
TEST_F(BoxPlayerTest, StatusFramesPostChangesAndReadTheirFields) {
  struct Step {
    const char* what;
    Bytes bytes;
    int posts;       // WM_PLAYER_NOTIFY posted by this step
    WPARAM changed;  // its wParam
  };
  Bytes two = StatusFrame(1, 3, 0x05, 3, 7);
  const Bytes other = StatusFrame(1, 4, 0x02, 0, 1);
  two.insert(two.end(), other.begin(), other.end());
  Bytes garbled = StatusFrame(9, 9, 0x01, 0, 0);
  // One flipped bit in the checksum, the last of the 20 bytes, makes the frame invalid without
  // changing its fields.
  garbled[19] ^= 1;
  // The second step differs from the first only in its seconds and must post 0. The third keeps
  // index 3 but has a new marker, which is enough for 1.
  const Step steps[] = {
      {"first frame", StatusFrame(1, 3, 0x05, 3, 7), 1, 1},
      {"the same frame", StatusFrame(1, 3, 0x05, 3, 8), 1, 0},
      {"a new marker", StatusFrame(2, 3, 0x05, 3, 9), 1, 1},
      {"a garbled frame", garbled, 0, 0},
      {"noise and a text reply", {0x00, 0x12, 0xFF, 0x55, 0x03, 0x04, 0xA0, 'x', 0xAB}, 0, 0},
  };
  for (const Step& s : steps) {
    // Posts pile up over all the steps, so each step is measured against the counts taken before
    // it.
    const std::size_t ones = CountPosted(WM_PLAYER_NOTIFY, 1);
    const std::size_t zeros = CountPosted(WM_PLAYER_NOTIFY, 0);
    // Bad bytes must be used up as well; left over, they would stay ahead of the next read.
    EXPECT_EQ(player_.ParseStatus(s.bytes.data(), s.bytes.size()), s.bytes.size()) << s.what;
    EXPECT_EQ(CountPosted(WM_PLAYER_NOTIFY, 1) - ones + CountPosted(WM_PLAYER_NOTIFY, 0) - zeros,
              static_cast<std::size_t>(s.posts))
        << s.what;
    if (s.posts) {
      EXPECT_EQ(CountPosted(WM_PLAYER_NOTIFY, s.changed) - (s.changed ? ones : zeros), 1u) << s.what;
    }
  }
  // Flags 0x05: playing with shuffle on; 3 and 9 make 189 seconds.
  auto state = player_.GetState();
  EXPECT_EQ(state.playing, 1);
  EXPECT_EQ(state.paused, 0);
  EXPECT_EQ(state.shuffle, 1);
  EXPECT_EQ(state.repeat, 0);
  EXPECT_EQ(state.elapsedSeconds, 189u);
  EXPECT_EQ(state.lengthSeconds, 240u);
  EXPECT_EQ(state.recordCount, 9);

  // Two frames in one read, then one cut in two.
  player_.ParseStatus(two.data(), two.size());
  state = player_.GetState();
  EXPECT_EQ(state.index, 4);
  // The flag keeps its bit value, 2 and not 1.
  EXPECT_EQ(state.paused, 2);
  const Bytes cut = StatusFrame(3, 0, 0x01, 3, 7);
  // The frame has 20 bytes, so 11 are too few to use any. The next call passes it again from its
  // start, as a reader that kept the bytes would.
  EXPECT_EQ(player_.ParseStatus(cut.data(), 11), 0u);  // kept whole for the next read
  EXPECT_EQ(player_.ParseStatus(cut.data(), cut.size()), cut.size());
  EXPECT_EQ(player_.GetState().elapsedSeconds, 187u);
}

TEST_F(BoxPlayerTest, CategoriesLoadOnceAndTheSameRecordTwiceSendsNothing) {
  box_.SetStatusPeriod(0ms);
  box_.SetPlaying(1, 0, 0, false);
  OpenAndLink();
  player_.LoadCategory(2);
  const DB_CATEGORY singers = player_.GetCategory(2);
  ASSERT_TRUE(singers.loaded);
  ASSERT_EQ(singers.records.size(), 12u);
  // Record numbers start at 0, so number 11 is the twelfth singer.
  EXPECT_EQ(singers.records[11].name, L"Singer 12");
  box_.ClearReceived();
  player_.LoadCategory(2);
  // The list is already loaded, so the second call returns before it selects the category.
  EXPECT_TRUE(box_.Received().empty());

  player_.SelectAndPlay(2, 4);
  ASSERT_TRUE(WaitUntil([&] { return box_.Status().playingRecord == 4; }, 3s));
  EXPECT_EQ(player_.GetState().recordName, L"Singer 5");
  // SelectAndPlay ends with a status request that it does not wait for. Clearing the list too
  // early would let that late frame pass for traffic of the second call.
  ASSERT_TRUE(WaitQuiet(box_));
  box_.ClearReceived();
  player_.SelectAndPlay(2, 4);
  EXPECT_TRUE(box_.Received().empty());
}

TEST_F(BoxPlayerTest, TextsAreReadPastAStatusFrameThatCameFirst) {
  box_.SetStatusPeriod(0ms);
  box_.SetPlaying(3, 0, 1, false);
  OpenAndLink();
  // One status ahead of each of the three texts: the exchange must pass over type 0 and go on
  // waiting, or a status would be read as a title.
  box_.StatusBeforeReplies(3);
  // The start is at track index 1, so the next one is index 2, Song 3.
  player_.NextTrack();
  const auto state = player_.GetState();
  EXPECT_EQ(state.title, L"Song 3");
  EXPECT_EQ(state.artist, L"A");
  EXPECT_EQ(state.album, L"Album A");
}

TEST_F(BoxPlayerTest, CloseMeansPauseTwice) {
  box_.SetStatusPeriod(0ms);
  box_.SetPlaying(1, 0, 0, false);
  OpenAndLink();
  box_.ClearReceived();
  player_.Close();
  ASSERT_TRUE(box_.WaitForCode(0x02, 2, 2s));
  // An exact match: closing sends the two pauses and nothing else.
  EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{0x02, 0x02}));
  EXPECT_TRUE(box_.Status().paused);
}

// On the unit the box shares the receiver's line: the receiver simulator with the box beside it.
TEST(BoxOnTheReceiversLineTest, ThePlayerLinksThroughTheReceiverSimulatorsBox) {
  // The box outlives the simulator whose line thread answers through it.
  std::mutex boxMutex;
  satsim::BoxModel box;
  satsim::SatSimulator receiver;
  box.SetPlaying(3, 1, 0, true, 0);
  // The answers are given on the simulator's thread, so the lock also covers the test's own look
  // at the box below.
  receiver.SetSecondPeer(satsim::IsBoxCode, [&](const Bytes& payload) {
    std::lock_guard lock(boxMutex);
    return box.Answer(payload);
  });
  CBoxPlayer player;
  ASSERT_EQ(player.Open(receiver.DevicePath()), 0);
  ASSERT_TRUE(WaitUntil([&] { return player.IsLinked(); }, 10s));
  // Song 1 of Album B is what SetPlaying chose. A fresh start would have selected the first record
  // of category 1 instead.
  EXPECT_EQ(player.GetState().title, L"Song 1");
  EXPECT_EQ(player.GetState().album, L"Album B");
  {
    std::lock_guard lock(boxMutex);
    EXPECT_TRUE(box.Status().playing);  // resumed, not replaced
  }
  player.Close();
}

}  // namespace
}  // namespace vemo::vantis
