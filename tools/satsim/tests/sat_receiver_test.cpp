/*
 * Checks the receiver's replies and tuning, the loading of channel tables, the frame collector and
 * the script commands. The receiver and collector tests pass bytes and text directly, without a
 * transport or threads. Only the script test starts a whole simulator. Expected payloads are
 * written out byte by byte, starting with the length.
 */
#include <satsim/frame_codec.h>
#include <satsim/sat_receiver.h>
#include <satsim/sat_script.h>
#include <satsim/sat_simulator.h>

#include <gtest/gtest.h>

namespace vemo::satsim {
namespace {

ChannelMap TwoChannels() {
  return {{5, {"Five", "Pop", {{"A1", "T1"}, {"A2", "T2"}}}}, {9, {"Nine", "Jazz", {{"B", "U"}}}}};
}

TEST(SatReceiver, AnswersStatusVersionAndTexts) {
  SatReceiver r;
  r.SetChannels(0, TwoChannels());
  // Tuning to 9 first gives the replies below a channel number that can be recognised.
  r.Answer({4, 0x27, 1, 0, 9});
  EXPECT_EQ(r.Answer({2, 0x1E, 1}), (std::vector<Bytes>{{10, 0x1E, 1, 0, 0, 9, 0, 0, 0, 0, 0}}));
  r.SetVersion("V1");
  // The length 4 counts the code, the leading 1 and the two version characters.
  EXPECT_EQ(r.Answer({2, 0x34, 1}), (std::vector<Bytes>{{4, 0x25, 1, 'V', '1'}}));
  // Category: two bytes before its text; the other texts three.
  EXPECT_EQ(r.Answer({2, 0x2A, 1}), (std::vector<Bytes>{{7, 0x21, 1, 9, 'J', 'a', 'z', 'z'}}));
  EXPECT_EQ(r.Answer({2, 0x2B, 1}), (std::vector<Bytes>{{8, 0x22, 1, 9, 0, 'N', 'i', 'n', 'e'}}));
  EXPECT_EQ(r.Answer({2, 0x2D, 1}), (std::vector<Bytes>{{5, 0x24, 1, 9, 0, 'U'}}));
  EXPECT_TRUE(r.Answer({2, 0x21, 1}).empty());
}

TEST(SatReceiver, TunesSkipAbsentChannels) {
  SatReceiver r;
  r.SetChannels(0, TwoChannels());
  struct Case {
    Bytes request;
    std::uint8_t channel;
  };
  // The cases share one receiver, so each starts where the last one ended and their order matters.
  // From 6 the tune goes up to 9, up again wraps to 5, down wraps to 9, down once more gives 5,
  // and the direct request for 5 stays there.
  const Case cases[] = {
      {{4, 0x27, 1, 0, 6}, 9}, {{2, 0x23, 1}, 5}, {{2, 0x22, 1}, 9}, {{2, 0x22, 1}, 5}, {{4, 0x27, 1, 0, 5}, 5},
  };
  for (const auto& c : cases) {
    r.Answer(c.request);
    EXPECT_EQ(r.Channel(), c.channel);
  }
  r.Answer({3, 0x35, 1, 1});
  EXPECT_EQ(r.Service(), 1);
}

TEST(SatReceiver, ChannelFileReplacesTheServicesItNames) {
  SatReceiver r;
  std::string error;
  // Two lines for the same channel must give one channel with two songs.
  EXPECT_TRUE(r.LoadChannels("# test\n1\t7\tSeven\tRock\tX\tY\n1\t7\tSeven\tRock\tX2\tY2\n", &error));
  // Channel 7 is the only one left in service 1, so the search reaches it from any starting
  // number.
  r.Answer({3, 0x35, 1, 1});
  ASSERT_NE(r.CurrentChannel(), nullptr);
  EXPECT_EQ(r.CurrentChannel()->songs.size(), 2u);
  EXPECT_FALSE(r.LoadChannels("1\t7\tonly four\tfields\n", &error));
  EXPECT_NE(error.find("line 1"), std::string::npos);
}

TEST(SatFrameCodec, CollectorChecksEveryFrameAndCountsStrayBytes) {
  FrameCollector c;
  Bytes wire = MakeFrame(0x1E, Bytes{1});
  Bytes bad = wire;
  // Flipping one bit of the checksum leaves the frame's length intact, so it is still collected,
  // but marked bad.
  bad.back() ^= 1;
  Bytes all{0x00, 0x12};
  all.insert(all.end(), wire.begin(), wire.end());
  all.insert(all.end(), bad.begin(), bad.end());
  // The cut falls after the length byte: two stray bytes and FF 55 02 are in, the rest of the
  // frame is not.
  auto frames = c.Feed(Bytes(all.begin(), all.begin() + 5));
  EXPECT_TRUE(frames.empty());
  frames = c.Feed(Bytes(all.begin() + 5, all.end()));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(frames[0].checksumOk);
  EXPECT_FALSE(frames[1].checksumOk);
  // The stray bytes are counted once, although the collector kept part of the first call's input.
  EXPECT_EQ(c.StrayBytes(), 2u);
}

TEST(SatScript, RefusesWhatItCannotUnderstand) {
  SatSimulator sim;
  std::atomic<bool> stop{false};
  std::string error;
  EXPECT_TRUE(RunSatScript(sim, "# comment\n\nfault long-texts on\nfault bad-checksum 2\nwait 1\n", stop, &error));
  // Faults set by a script stay in force after it has ended.
  EXPECT_TRUE(sim.Faults().longTexts);
  EXPECT_EQ(sim.Faults().badChecksums, 2);
  // One bad word refuses the whole line, so the bytes before it are not sent.
  EXPECT_FALSE(RunSatScript(sim, "send 2 1E zz\n", stop, &error));
  EXPECT_FALSE(RunSatScript(sim, "fault nonsense on\n", stop, &error));
  EXPECT_NE(error.find("line 1"), std::string::npos);
}

}  // namespace
}  // namespace vemo::satsim
