// The accessory protocol's bytes: every request as it goes on the wire, the reading of replies and
// notifications, and the splitting of a byte stream into frames.
#include "dockel/accessory_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemo::dockel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Sizes the buffer for the payload plus four bytes: FF, 55, length and checksum. EncodeFrame does
// not check the room it is given.
Bytes Wire(const FrameRecord& record) {
  Bytes out(record[0] + 4u);
  EncodeFrame(record.data(), out.data());
  return out;
}

// Builds a record from payload bytes alone, so tests can make replies that the request builders
// cannot, such as another group or a cut-off command. The payload must fit in 255 bytes, as the
// length is narrowed to one byte.
FrameRecord Record(const Bytes& payload) {
  FrameRecord r{};
  r[0] = static_cast<std::uint8_t>(payload.size());
  for (std::size_t i = 0; i < payload.size(); ++i) r[i + 1] = payload[i];
  return r;
}

struct Golden {
  const char* name;
  FrameRecord record;
  Bytes wire;
};

// Pins the exact bytes of each request. The braces matter: {3} sends one parameter byte, while 2,
// 5 picks the overload that sends one byte and then 00 00 00 05. The value 300 in the 0x001A case
// becomes 00 00 01 2C, which shows the high byte first.
TEST(AccessoryFramesTest, EveryRequestGoesOnTheWireAsExpected) {
  const Golden cases[] = {
      {"ModeRequest(4)", ModeRequest(4), {0xFF, 0x55, 0x03, 0x00, 0x01, 0x04, 0xF8}},
      {"ModeRequest(2)", ModeRequest(2), {0xFF, 0x55, 0x03, 0x00, 0x01, 0x02, 0xFA}},
      {"probe 0x0012", Group4Request(0x0012), {0xFF, 0x55, 0x03, 0x04, 0x00, 0x12, 0xE7}},
      {"reset 0x0016", Group4Request(0x0016), {0xFF, 0x55, 0x03, 0x04, 0x00, 0x16, 0xE3}},
      {"select 0x0017",
       Group4Request(0x0017, 2, 5),
       {0xFF, 0x55, 0x08, 0x04, 0x00, 0x17, 0x02, 0x00, 0x00, 0x00, 0x05, 0xD6}},
      {"count 0x0018", Group4Request(0x0018, {3}), {0xFF, 0x55, 0x04, 0x04, 0x00, 0x18, 0x03, 0xDD}},
      {"names 0x001A",
       Group4Request(0x001A, 1, 300, 1),
       {0xFF, 0x55, 0x0C, 0x04, 0x00, 0x1A, 0x01, 0x00, 0x00, 0x01, 0x2C, 0x00, 0x00, 0x00, 0x01, 0xA7}},
      {"status 0x001C", Group4Request(0x001C), {0xFF, 0x55, 0x03, 0x04, 0x00, 0x1C, 0xDD}},
      {"index 0x001E", Group4Request(0x001E), {0xFF, 0x55, 0x03, 0x04, 0x00, 0x1E, 0xDB}},
      {"title 0x0020", Group4Request32(0x0020, 7), {0xFF, 0x55, 0x07, 0x04, 0x00, 0x20, 0x00, 0x00, 0x00, 0x07, 0xCE}},
      {"artist 0x0022", Group4Request32(0x0022, 7), {0xFF, 0x55, 0x07, 0x04, 0x00, 0x22, 0x00, 0x00, 0x00, 0x07, 0xCC}},
      {"album 0x0024", Group4Request32(0x0024, 7), {0xFF, 0x55, 0x07, 0x04, 0x00, 0x24, 0x00, 0x00, 0x00, 0x07, 0xCA}},
      {"notify on 0x0026", Group4Request(0x0026, {1}), {0xFF, 0x55, 0x04, 0x04, 0x00, 0x26, 0x01, 0xD1}},
      {"notify off 0x0026", Group4Request(0x0026, {0}), {0xFF, 0x55, 0x04, 0x04, 0x00, 0x26, 0x00, 0xD2}},
      {"play 0x0028",
       Group4Request32(0x0028, 0xFFFFFFFF),
       {0xFF, 0x55, 0x07, 0x04, 0x00, 0x28, 0xFF, 0xFF, 0xFF, 0xFF, 0xD1}},
      {"toggle 0x0029", Group4Request(0x0029, {1}), {0xFF, 0x55, 0x04, 0x04, 0x00, 0x29, 0x01, 0xCE}},
      {"shuffle? 0x002C", Group4Request(0x002C), {0xFF, 0x55, 0x03, 0x04, 0x00, 0x2C, 0xCD}},
      {"shuffle 0x002E", Group4Request(0x002E, {2}), {0xFF, 0x55, 0x04, 0x04, 0x00, 0x2E, 0x02, 0xC8}},
      {"repeat? 0x002F", Group4Request(0x002F), {0xFF, 0x55, 0x03, 0x04, 0x00, 0x2F, 0xCA}},
      {"repeat 0x0031", Group4Request(0x0031, {1}), {0xFF, 0x55, 0x04, 0x04, 0x00, 0x31, 0x01, 0xC6}},
      {"count 0x0035", Group4Request(0x0035), {0xFF, 0x55, 0x03, 0x04, 0x00, 0x35, 0xC4}},
      {"set track 0x0037",
       Group4Request32(0x0037, 11),
       {0xFF, 0x55, 0x07, 0x04, 0x00, 0x37, 0x00, 0x00, 0x00, 0x0B, 0xB3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Wire(c.record), c.wire) << c.name;
    // Length, payload and checksum sum to 0 mod 256.
    unsigned sum = 0;
    // Starts behind FF 55, which the checksum leaves out. For ModeRequest(4) the sum is 3 + 0 + 1
    // + 4 + 0xF8 = 0x100, whose low byte is 0. This catches a wrong checksum in the table itself.
    for (std::size_t i = 2; i < c.wire.size(); ++i) sum += c.wire[i];
    EXPECT_EQ(sum & 0xFF, 0u) << c.name;
  }
}

// Checks three readers on the same record, since the other two build on ReplyCommand. A status of
// 2 makes an ack a failure, but a missing status does not. The short notification keeps its
// command 0x0027, yet with 6 bytes it lacks the 8 needed for kind and value. Group 0 gives -1,
// which matches neither kind.
TEST(AccessoryFramesTest, RepliesAreReadByTheirCommandAndChecked) {
  struct Case {
    const char* name;
    Bytes payload;
    int command;
    bool failure;
    bool notification;
  };
  const Case cases[] = {
      {"success ack", {0x04, 0x00, 0x01, 0x00, 0x00, 0x29}, 0x0001, false, false},
      {"failure ack", {0x04, 0x00, 0x01, 0x02, 0x00, 0x12}, 0x0001, true, false},
      {"ack without status", {0x04, 0x00, 0x01}, 0x0001, false, false},
      {"count reply", {0x04, 0x00, 0x36, 0x00, 0x00, 0x00, 0x0C}, 0x0036, false, false},
      {"track change", {0x04, 0x00, 0x27, 0x01, 0, 0, 0, 3}, 0x0027, false, true},
      {"time", {0x04, 0x00, 0x27, 0x04, 0, 0, 0x75, 0x30}, 0x0027, false, true},
      {"short notification", {0x04, 0x00, 0x27, 0x04, 0, 0}, 0x0027, false, false},
      {"group 0", {0x00, 0x02, 0x00, 0x01}, -1, false, false},
      {"too short", {0x04, 0x00}, -1, false, false},
  };
  for (const auto& c : cases) {
    const FrameRecord r = Record(c.payload);
    EXPECT_EQ(ReplyCommand(r.data()), c.command) << c.name;
    EXPECT_EQ(IsFailureAck(r.data()), c.failure) << c.name;
    EXPECT_EQ(IsNotification(r.data()), c.notification) << c.name;
  }
}

TEST(AccessoryFramesTest, NumbersAndTextsAreReadOnlyWithinTheRecord) {
  // The bytes 00 3D 09 00 are 4,000,000 and 00 00 27 10 are 10,000; the last byte fills index 12.
  const FrameRecord status = Record({0x04, 0x00, 0x1D, 0x00, 0x3D, 0x09, 0x00, 0x00, 0x00, 0x27, 0x10, 0x01});
  std::uint32_t v = 0;
  ASSERT_TRUE(ReadParam32(status.data(), 0, v));
  EXPECT_EQ(v, 3'999'999u + 1u);
  ASSERT_TRUE(ReadParam32(status.data(), 4, v));
  EXPECT_EQ(v, 10000u);
  // Offset 6 starts at index 10 and would need index 13, one past the length of 12.
  EXPECT_FALSE(ReadParam32(status.data(), 6, v));  // would read past the length

  // "Ünïcode 夜" in UTF-8 after the command; a zero byte ends the text early.
  const FrameRecord title = Record({0x04, 0x00, 0x21, 0xC3, 0x9C, 'n', 0xC3, 0xAF, 'c', ' ', 0xE5, 0xA4, 0x9C});
  EXPECT_EQ(ReadText(title.data(), 4), L"\u00DCn\u00EFc \u591C");
  const FrameRecord terminated = Record({0x04, 0x00, 0x21, 'A', 'b', 0x00, 'x'});
  EXPECT_EQ(ReadText(terminated.data(), 4), L"Ab");
  const FrameRecord cut = Record({0x04, 0x00, 0x21, 'A', 0xE5, 0xA4});  // a character cut short
  // The text ends inside a three-byte character; the two bytes left give a single replacement
  // character.
  EXPECT_EQ(ReadText(cut.data(), 4), L"A\uFFFD");
  const FrameRecord empty = Record({0x04, 0x00, 0x21});
  // Index 4 lies behind the length of 3, so the text is empty without a read.
  EXPECT_EQ(ReadText(empty.data(), 4), L"");
  const FrameRecord name = Record({0x04, 0x00, 0x1B, 0, 0, 0, 2, 'J', 'a', 'z', 'z'});
  // The text starts at 8 here, because a four-byte index comes between command and name.
  EXPECT_EQ(ReadText(name.data(), 8), L"Jazz");
}

// What one pass over a stream gave: the payloads of good frames, the number of damaged ones and
// the bytes used up.
struct Split {
  std::vector<Bytes> frames;
  int bad = 0;
  std::size_t used = 0;
};

// Both callbacks return true, so the scan goes through the whole stream instead of stopping at the
// first frame. Each payload is copied, as the record points into the stream.
Split SplitAll(const Bytes& stream) {
  Split s;
  s.used = SplitFrames(
      stream.data(), stream.size(),
      [&](const std::uint8_t* r, std::size_t) {
        s.frames.emplace_back(r + 1, r + 1 + r[0]);
        return true;
      },
      [&](const std::uint8_t*, std::size_t) {
        ++s.bad;
        return true;
      });
  return s;
}

// Covers the promise that the link's buffer depends on: whatever is reported as used can be
// erased, and what remains is enough to finish a frame later.
TEST(AccessoryFramesTest, StreamsSplitIntoFramesAndKeepTheirIncompleteTail) {
  const Bytes change = {0xFF, 0x55, 0x08, 0x04, 0x00, 0x27, 0x01, 0x00, 0x00, 0x00, 0x03, 0xC9};
  const Bytes time = {0xFF, 0x55, 0x08, 0x04, 0x00, 0x27, 0x04, 0x00, 0x00, 0x75, 0x30, 0x24};
  Bytes garbled = time;
  // Flipping one bit of the checksum turns 0x24 into 0x34; the length stays right, so the frame is
  // found whole but counted as bad.
  garbled.back() ^= 0x10;

  struct Case {
    const char* name;
    Bytes stream;
    std::size_t frames;
    int bad;
    std::size_t tail;  // bytes left for the next read
  };
  auto cat = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // In the false starts, the byte after FF 55 is read as a length of 255 or 240, far more than the
  // stream holds. The splitter must not wait for those bytes, as a whole frame with a good
  // checksum follows. A cut frame or a lone FF with nothing whole behind it stays as the tail.
  const Case cases[] = {
      {"two notifications in one read", cat({change, time}), 2, 0, 0},
      {"garbage around them", cat({{0x00, 0x13, 0xFF}, change, {0x55, 0xAA}, time, {0x01}}), 2, 0, 0},
      {"a garbled one does not hide the next", cat({garbled, change}), 1, 1, 0},
      {"cut after the length", cat({change, {0xFF, 0x55, 0x08, 0x04}}), 1, 0, 4},
      {"a lone FF at the end", cat({change, {0xFF}}), 1, 0, 1},
      {"only FF 55", {0xFF, 0x55}, 0, 0, 2},
      {"empty", {}, 0, 0, 0},
      {"empty payload", {0xFF, 0x55, 0x00, 0x00}, 1, 0, 0},
      {"a false start before a frame", cat({{0xFF, 0x55}, change}), 1, 0, 0},
      {"a false start with a long length", cat({{0xFF, 0x55, 0xF0, 0x01}, time}), 1, 0, 0},
  };
  for (const auto& c : cases) {
    const Split s = SplitAll(c.stream);
    EXPECT_EQ(s.frames.size(), c.frames) << c.name;
    EXPECT_EQ(s.bad, c.bad) << c.name;
    EXPECT_EQ(c.stream.size() - s.used, c.tail) << c.name;
  }

  // A frame split at every possible byte is whole once its tail is joined to the rest.
  const Bytes both = cat({change, time});
  // The bounds include 0 and 24, where one side of the cut is empty. At 14 the first pass uses the
  // 12 bytes of the first frame and leaves FF 55, which the second pass joins to the remaining 10.
  for (std::size_t cut = 0; cut <= both.size(); ++cut) {
    Bytes first(both.begin(), both.begin() + static_cast<std::ptrdiff_t>(cut));
    const Split a = SplitAll(first);
    Bytes rest(first.begin() + static_cast<std::ptrdiff_t>(a.used), first.end());
    rest.insert(rest.end(), both.begin() + static_cast<std::ptrdiff_t>(cut), both.end());
    const Split b = SplitAll(rest);
    // The sum is compared because the cut decides which pass finds a frame; a total of 2 shows
    // that none was lost or reported twice.
    EXPECT_EQ(a.frames.size() + b.frames.size(), 2u) << "cut at " << cut;
    EXPECT_EQ(b.used, rest.size()) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace vemo::dockel
