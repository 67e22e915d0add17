// A false frame start on the box's line (FF 55 and a large length) must not hide the status frames that
// follow it: the player takes them up at the next good frame, as the dock's parser does.
#include "vantis/box_player.h"

#include <satsim/box_simulator.h>
#include <satsim/frame_codec.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace vemo::vantis {
namespace {

using namespace std::chrono_literals;
using satsim::Bytes;

// A status frame whose elapsed seconds tell it apart.
Bytes Status(std::uint8_t seconds) {
  return satsim::EncodeFrame(Bytes{16, 0, 0, 1, 0, 1, 0, 9, 0, 3, 0, 10, 0, seconds, 0x01, 4, 0});
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The poll loop's way with the bytes: each read is added to what was kept, parsed, and the used bytes
// dropped. Returns the elapsed seconds of the player after each read.
std::vector<std::uint32_t> Feed(CBoxPlayer& player, const std::vector<Bytes>& reads) {
  Bytes held;
  std::vector<std::uint32_t> seen;
  for (const auto& r : reads) {
    held.insert(held.end(), r.begin(), r.end());
    const std::size_t used = player.ParseStatus(held.data(), held.size());
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(used));
    seen.push_back(player.GetState().elapsedSeconds);
  }
  return seen;
}

TEST(BoxResyncTest, StatusFramesAfterAFalseFrameStartAreRead) {
  const Bytes falseStart{0xFF, 0x55, 0xFF, 0x00, 0x07};
  Bytes garbled = Status(9);
  garbled.back() ^= 0x40;
  struct Case {
    const char* what;
    std::vector<Bytes> reads;
    std::vector<std::uint32_t> seen;
  };
  const std::vector<Case> cases = {
      {"one frame a read after it", {falseStart, Status(1), Status(2), Status(3)}, {0, 1, 2, 3}},
      {"all in one read", {Concat({falseStart, Status(1), Status(2)})}, {2}},
      {"a start cut in two", {Bytes{0x12, 0xFF}, Bytes{0x55, 0xFE}, Status(4)}, {0, 0, 4}},
      {"a garbled status, then a good one", {Concat({garbled, Status(5)})}, {5}},
      {"a short bad frame, then a good one", {Concat({Bytes{0xFF, 0x55, 0x02, 0x00, 0x01, 0x33}, Status(6)})}, {6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CBoxPlayer player;
    EXPECT_EQ(Feed(player, c.reads), c.seen);
  }
}

// On the line: the box sends its status every 100 ms; a false start with the largest length used to hold
// the next 259 bytes (13 status frames) back.
TEST(BoxResyncTest, TheStatusKeepsComingAfterAFalseFrameStartOnTheLine) {
  satsim::BoxSimulator box;
  ASSERT_TRUE(box.IsReady());
  std::atomic<int> notices{0};
  CBoxPlayer player;
  player.SetOwner(
      [&](UINT message, WPARAM, LPARAM) {
        if (message == WM_PLAYER_NOTIFY) ++notices;
      },
      [](DWORD) {});
  ASSERT_EQ(player.Open(box.DevicePath()), 0);
  const auto wait = [](const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
    return done();
  };
  ASSERT_TRUE(wait([&] { return player.IsLinked(); }, 10s));
  box.SetStatusPeriod(100ms);
  ASSERT_TRUE(wait([&] { return notices.load() > 0; }, 2s));

  box.SendRaw(Bytes{0xFF, 0x55, 0xFF});
  const int before = notices.load();
  EXPECT_TRUE(wait([&] { return notices.load() >= before + 3; }, 700ms))
      << "status frames after the false start: " << notices.load() - before;
  player.Close();
}

}  // namespace
}  // namespace vemo::vantis
