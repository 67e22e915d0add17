/*
 * Checks how CMcuLineCollector turns a byte stream into lines, whatever the borders between reads.
 * Bytes are written into the span from FreeSpace, then Commit reports their number and hands
 * finished lines to a callback. The cases cover split line ends, junk before a line, raw RDS bytes
 * that look like line ends, and a buffer that fills up.
 */
#include "manager/mcu_frames.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vemo::mcu {
namespace {

// Feeds the chunks one read at a time and returns the lines in the order they were handed out.
std::vector<std::string> Collect(const std::vector<std::string>& chunks) {
  CMcuLineCollector collector;
  std::vector<std::string> lines;
  for (const std::string& chunk : chunks) {
    std::size_t offset = 0;
    while (offset < chunk.size()) {
      // Asked for anew in each round, because Commit changes how much room is left. The loop ends
      // only if Commit never leaves the buffer full.
      auto space = collector.FreeSpace();
      const std::size_t n = std::min(space.size(), chunk.size() - offset);
      std::copy_n(chunk.data() + offset, n, space.data());
      offset += n;
      collector.Commit(n, [&](std::string_view line) { lines.emplace_back(line); });
    }
  }
  return lines;
}

using Lines = std::vector<std::string>;

TEST(SplitMcuFrames, CutsLinesAcrossReads) {
  // The zero byte is added as a char because a string literal would end at it. The data ends in LF
  // CR, so the collector must not take these bytes for the line end that follows.
  const std::string rds = std::string("$R:") + '\x00' + "\x0A\x0D";
  const struct {
    std::vector<std::string> chunks;
    Lines lines;
  } cases[] = {
      {{"$MODE\r\n$TEL\r\n"}, {"$MODE", "$TEL"}},
      {{"$NA", "V\r\n"}, {"$NAV"}},
      {{"$NAV\r", "\n"}, {"$NAV"}},
      {{"garbage$MENU\r\n"}, {"$MENU"}},
      {{"@\r\n#\r\n"}, {"@", "#"}},
      {{"$MENU\n$NEXT\r\n"}, {"$NEXT"}},  // LF without CR: that line is dropped
      {{"$AB\rX\r\n"}, {"$AB\rX"}},
      {{rds + "\r\n"}, {rds}},
      {{std::string("$R:") + '\x00', "\x0A\x0D\r\n$MODE\r\n"}, {rds, "$MODE"}},
      {{"$R:\r\n$MODE\r\n"}, {"$R:", "$MODE"}},  // a short RDS line does not swallow the next one
      {{"$R:\x20\x0D\x0A", "\r\n"}, {"$R:\x20\x0D\x0A"}},
      {{"\r\n\r\n"}, {}},
      {{"$s:0102\r\n\r\n"}, {"$s:0102"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Collect(c.chunks), c.lines) << c.chunks.front();
}

TEST(CMcuLineCollector, DiscardsAFullBufferWithoutLineEnd) {
  // The first kCapacity bytes fill the buffer and are dropped, '$' included; the remaining 101
  // hold no '$' and so yield no line either.
  const std::string flood = "$" + std::string(CMcuLineCollector::kCapacity + 100, 'x');
  EXPECT_EQ(Collect({flood, "\r\n$MODE\r\n"}), Lines{"$MODE"});
  CMcuLineCollector collector;
  auto space = collector.FreeSpace();
  std::fill(space.begin(), space.end(), 'y');
  space[0] = '$';
  collector.Commit(space.size(), [](std::string_view) { FAIL(); });
  EXPECT_EQ(collector.Pending(), 0u);
}

TEST(CMcuLineCollector, KeepsAnUnfinishedLineAtTheFront) {
  CMcuLineCollector collector;
  std::vector<std::string> lines;
  const auto feed = [&](std::string_view bytes) {
    std::copy(bytes.begin(), bytes.end(), collector.FreeSpace().data());
    collector.Commit(bytes.size(), [&](std::string_view line) { lines.emplace_back(line); });
  };
  feed("xx$MODE\r\n$TE");
  // "xx" is skipped and "$MODE" handed out, which leaves the three bytes of "$TE" for the next
  // feed to continue.
  EXPECT_EQ(collector.Pending(), 3u);
  feed("L\r\n");
  EXPECT_EQ(collector.Pending(), 0u);
  EXPECT_EQ(lines, (Lines{"$MODE", "$TEL"}));
}

}  // namespace
}  // namespace vemo::mcu
