// The simulated tuner: what each command line gets back, and the RDS stream of a tuned station.
#include "mcusim/tuner_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>

namespace vemo::mcusim {
namespace {

using namespace std::chrono_literals;

// Stands for the head unit's end of the line. Bytes read past a matched line stay in pending_, so
// the next ReadUntil starts with them instead of losing them.
class LineLinkEnd {
 public:
  // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling terminal.
  explicit LineLinkEnd(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
  ~LineLinkEnd() {
    if (fd_ >= 0) ::close(fd_);
  }
  // ASSERT_EQ needs a function that returns void; a failure leaves this function, and the calling
  // test goes on.
  void Write(std::string_view bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // Lines read (without CR LF) until one equals `last` or the time is up.
  std::vector<std::string> ReadUntil(const std::string& last, std::chrono::milliseconds time) {
    std::vector<std::string> lines;
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline) {
      // Whole lines already held are handed out before the line is polled again; a partial line
      // waits for its CR LF.
      for (std::size_t end; (end = pending_.find("\r\n")) != std::string::npos;) {
        lines.push_back(pending_.substr(0, end));
        pending_.erase(0, end + 2);
        if (lines.back() == last) return lines;
      }
      pollfd p{fd_, POLLIN, 0};
      // The short poll brings the loop back to the deadline check about every 20 ms when the line
      // is quiet.
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[512];
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n > 0) pending_.append(buf, static_cast<std::size_t>(n));
    }
    // On time-out the caller gets what did arrive, so a failed comparison shows it.
    return lines;
  }

 private:
  int fd_;
  std::string pending_;
};

TEST(TunerSimulator, ParsesStationListsAndNamesTheBadLine) {
  std::string error;
  const auto stations = TunerSimulator::ParseStations(
      "# a list\nFM 9000 pi=D3C2 pty=10 ps=\"POP FM\" rt=\"one two\" af=20,30 tp ta eon=\"CITY\"\n\nAM 639\n", &error);
  ASSERT_TRUE(stations) << error;
  // The '#' line and the blank line yield no station.
  ASSERT_EQ(stations->size(), 2u);
  EXPECT_EQ((*stations)[0].ps, "POP FM");
  EXPECT_EQ((*stations)[0].texts, std::vector<std::string>{"one two"});
  EXPECT_EQ((*stations)[0].af, (std::vector<std::uint8_t>{20, 30}));
  EXPECT_TRUE((*stations)[0].ta);
  EXPECT_TRUE((*stations)[1].am);
  EXPECT_FALSE(TunerSimulator::ParseStations("FM 9000\nXM 1\n", &error));
  // rfind from position 0 is a prefix test, so the wording after the line number is free to
  // change.
  EXPECT_EQ(error.rfind("line 2", 0), 0u) << error;
  EXPECT_FALSE(TunerSimulator::ParseStations("FM 9000 color=red\n", &error));
}

TEST(TunerSimulator, StartTuneSeekAndSweepAnswerAsTheMcuDoes) {
  McuSimulator mcu;
  ASSERT_TRUE(mcu.IsReady());
  TunerSimulator tuner(mcu, *TunerSimulator::ParseStations("FM 8800\nFM 8850\nAM 639\n", nullptr));
  LineLinkEnd link(mcu.DevicePath());

  link.Write("$O1\r\n");
  EXPECT_EQ(link.ReadUntil("$E", 2s), (std::vector<std::string>{"@", "$F08750", "$E"}));
  EXPECT_EQ(tuner.Region(), 1);

  link.Write("$F08790\r\n");
  // With default options a plain tune is only acknowledged; no "$F" line follows.
  EXPECT_EQ(link.ReadUntil("@", 2s), std::vector<std::string>{"@"});
  link.Write("$S+\r\n");
  EXPECT_EQ(link.ReadUntil("$E", 2s), (std::vector<std::string>{"@", "$F08800", "$E"}));
  link.Write("$S-\r\n");
  EXPECT_EQ(link.ReadUntil("$E", 5s).back(), "$E");
  EXPECT_EQ(tuner.Frequency(), 8850u) << "seeking down from 88.00 wraps to the top and finds 88.50";

  link.Write("$S\r\n");
  const auto sweep = link.ReadUntil("$E", 5s);
  std::vector<std::string> tuned;
  for (const auto& l : sweep) {
    // A tune line such as "$F08800" has seven characters, which keeps out "@", "$E" and the 'i'
    // lines.
    if (l.size() == 7 && l[0] == '$') tuned.push_back(l);
  }
  EXPECT_EQ(tuned, (std::vector<std::string>{"$F08800", "$F08850"}));
  // Two of the 205 steps are the "$F" lines above, which leaves 203 'i' lines.
  EXPECT_EQ(sweep.size(), 1u + 205u + 1u) << "an 'i' line for every other step of region 1";

  link.Write("$A00639\r\n$rp+\r\n$rf-\r\n$ry05\r\n");
  // No line equals "never", so this waits the full 300 ms and gives the simulator time to handle
  // all four commands.
  link.ReadUntil("never", 300ms);
  EXPECT_TRUE(tuner.IsAm());
  // Recorded commands lose their "$" and keep their order; the AM tune is not among them.
  EXPECT_EQ(tuner.Recorded(), (std::vector<std::string>{"rp+", "rf-", "ry05"}));
}

TEST(TunerSimulator, ANewCommandEndsASweep) {
  McuSimulator mcu;
  TunerOptions slow;
  // At 20 ms a step, the 200 ms below cover about ten steps, so the sweep is still running when
  // the tune arrives.
  slow.stepDelay = 20ms;
  TunerSimulator tuner(mcu, TunerSimulator::DefaultStations(), slow);
  LineLinkEnd link(mcu.DevicePath());
  link.Write("$S\r\n");
  link.ReadUntil("never", 200ms);
  link.Write("$F09000\r\n");
  const auto after = link.ReadUntil("$E", 1s);
  EXPECT_EQ(std::count(after.begin(), after.end(), "$E"), 0) << "the ended sweep reports no end";
  EXPECT_EQ(tuner.Frequency(), 9000u);
}

TEST(TunerSimulator, ATunedRdsStationStreamsItsGroupsAtTheGivenRate) {
  McuSimulator mcu;
  TunerOptions options;
  options.groupLines = true;
  // Makes the tune answer with "$F09000" after the acknowledgement, which is why lines[1] is
  // checked below.
  options.reportEveryTune = true;
  TunerSimulator tuner(mcu, TunerSimulator::DefaultStations(), options);
  LineLinkEnd link(mcu.DevicePath());
  link.Write("$F09000\r\n");
  const auto lines = link.ReadUntil("never", 1000ms);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "$F09000");
  std::size_t groups = 0;
  for (const auto& l : lines) groups += l.rfind("$R=D3C2", 0) == 0 ? 1 : 0;
  // The bounds are loose because the one-second window and the group timer are not aligned.
  EXPECT_GE(groups, 9u);
  EXPECT_LE(groups, 13u);
  link.Write("$C\r\n");
  // Drains lines already under way when the radio went off, so that the next window sees only new
  // ones.
  link.ReadUntil("never", 200ms);
  const auto quiet = link.ReadUntil("never", 400ms);
  EXPECT_TRUE(quiet.empty()) << "the radio is off";
  EXPECT_FALSE(tuner.IsOn());
}

}  // namespace
}  // namespace vemo::mcusim
