/*
 * Drives McuSimulator through its pseudo-terminal as a client would: LinkEnd opens the device
 * path, writes command lines and collects the bytes that come back. The tests mostly write, wait
 * until the line is recorded, then read for a fixed time, because the record is made before the
 * answer is sent.
 */
#include "mcusim/mcu_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace vemo::mcusim {
namespace {

using namespace std::chrono_literals;

// The link's end of the pseudo-terminal, opened plainly.
class LinkEnd {
 public:
  // A failed open is not reported here; it shows when Write's assertion fails.
  explicit LinkEnd(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
  ~LinkEnd() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The assertion leaves only this function; the calling test runs on.
  void Write(std::string_view bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // Always uses the whole time, even once bytes have come, so that surplus output is caught and an
  // empty result really means silence.
  std::string ReadFor(std::chrono::milliseconds time) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n > 0) out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }

 private:
  int fd_;
};

TEST(McuSimulator, AnswersCommandLinesByRuleAndRecordsThem) {
  McuSimulator sim;
  ASSERT_TRUE(sim.IsReady());
  LinkEnd link(sim.DevicePath());

  link.Write("$MODE\r\n");
  ASSERT_TRUE(sim.WaitForReceived(1, 5s));
  EXPECT_EQ(link.ReadFor(200ms), "@\r\n");

  // The first answer has been read by now, so the new rule can only affect the next line.
  sim.SetAckRule(AckRule::Nak);
  link.Write("$F+\r\n");
  ASSERT_TRUE(sim.WaitForReceived(2, 5s));
  EXPECT_EQ(link.ReadFor(200ms), "#\r\n");

  sim.SetAckRule(AckRule::Silent);
  // The second CR LF makes an empty line, which must not be recorded: the count below stays at
  // three.
  link.Write("$s:0102\r\n\r\n");
  ASSERT_TRUE(sim.WaitForReceived(3, 5s));
  EXPECT_EQ(link.ReadFor(200ms), "");

  const auto lines = sim.Received();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].line, "$MODE");
  EXPECT_EQ(lines[1].line, "$F+");
  EXPECT_EQ(lines[2].line, "$s:0102");
  // Not strictly less, as two readings of the clock may be equal.
  EXPECT_LE(lines[0].at, lines[1].at);
}

TEST(McuSimulator, IgnoresTheGivenNumberOfLinesFirst) {
  McuSimulator sim;
  LinkEnd link(sim.DevicePath());
  sim.IgnoreNext(2);
  // All three arrive in one write and must be split; the first two are recorded unanswered, hence
  // a single "@".
  link.Write("$A\r\n$A\r\n$A\r\n");
  ASSERT_TRUE(sim.WaitForReceived(3, 5s));
  EXPECT_EQ(link.ReadFor(200ms), "@\r\n");
}

TEST(McuSimulator, SendsScriptedLinesInTheLineFormat) {
  McuSimulator sim;
  LinkEnd link(sim.DevicePath());
  sim.SendAmFrequency(1530);
  sim.SendFmFrequency(9810, true);
  // The value's bytes are LF and CR themselves, which shows that the terminal passes them through
  // untranslated. Block 3 gives the 0x60 expected below.
  sim.SendRdsBlock(3, 0x0A0D);
  sim.SendChangerStatus(0x12345678);
  sim.SendChangerDiscs(0x0306);
  sim.SendAudioValue(1, 10, 20);
  sim.SendOutsideTemperature(0x19);
  sim.SendVersion("1.0.3S5");
  sim.SendKey("MODE");
  const std::string expected = std::string("$A01530\r\n$F09810i\r\n$R:") + '\x60' + "\x0A\x0D\r\n" +
                               "$C:12345678\r\n$C:0306\r\n$s:010A14\r\n$O:19\r\n$V1.0.3S5\r\n$MODE\r\n";
  EXPECT_EQ(link.ReadFor(300ms), expected);
}

// With replies on, the simulator behaves as the unit's MCU after the acknowledgement; other lines and
// a simulator without replies only acknowledge.
TEST(McuSimulator, RepliesAsTheUnitsMcuWhenAsked) {
  struct Case {
    bool replies;
    const char* sent;
    std::string answer;
  };
  // "$v4" and "$NEXT" lie just outside the answered set, and the last two cases send known lines
  // with replies off.
  const Case cases[] = {
      {true, "$R\r\n", "@\r\n$VSIMMCU 2.0\r\n$O:42\r\n"},
      {true, "$v0\r\n", "@\r\n$v0\r\n"},
      {true, "$v3\r\n", "@\r\n$v3\r\n"},
      {true, "$p-\r\n", "@\r\n$p-\r\n"},
      {true, "$p+\r\n", "@\r\n$p+\r\n"},
      {true, "$v4\r\n", "@\r\n"},
      {true, "$NEXT\r\n", "@\r\n"},
      {false, "$R\r\n", "@\r\n"},
      {false, "$v1\r\n", "@\r\n"},
  };
  for (const Case& c : cases) {
    // A new simulator for each case starts the record at zero, so waiting for one line is enough.
    McuSimulator sim;
    sim.SetReplies(c.replies);
    LinkEnd link(sim.DevicePath());
    link.Write(c.sent);
    ASSERT_TRUE(sim.WaitForReceived(1, 5s));
    EXPECT_EQ(link.ReadFor(200ms), c.answer) << c.sent << " replies " << c.replies;
  }
}

}  // namespace
}  // namespace vemo::mcusim
