// The frame link on a line where the peer talks on its own and where noise can look like a frame start:
// frames that arrive while a reply is awaited reach the owner in order, and a false start with a large
// length never hides the good frames behind it.
#include <framelink/serial_link.h>

#include "link_fixture.h"

#include <gtest/gtest.h>

namespace vemo::framelink::test {
namespace {

using Clock = std::chrono::steady_clock;

Bytes PayloadOf(const Bytes& frame) { return Bytes(frame.begin() + 2, frame.end() - 1); }

const Bytes kStatus = satsim::MakeFrame(0x1E, Bytes{1, 2, 3, 32, 5, 6, 7, 8, 1});
const Bytes kName = satsim::MakeFrame(0x22, Bytes{1, 0, 0, 'N'});
const Bytes kCategory = satsim::MakeFrame(0x21, Bytes{1, 0, 'C'});
const Bytes kTitle = satsim::MakeFrame(0x24, Bytes{1, 0, 0, 'T'});
const Bytes kVersion = satsim::MakeFrame(0x25, Bytes{'1', '.', '0'});
const Bytes kFalseStart{0xFF, 0x55, 0xFF};

class ResyncTest : public OpenLinkTest {};

// What the peer answers; the reply the exchange returns; the frames the owner gets, in order.
TEST_F(ResyncTest, FramesArrivingDuringAnExchangeReachTheOwnerInOrder) {
  struct Case {
    const char* what;
    bool text;  // the version exchange, else the status exchange
    Bytes answer;
    std::uint8_t reply;
    std::vector<Bytes> owner;
  };
  const std::vector<Case> cases = {
      {"a name before the status", false, Concat({kName, kStatus}), 0x1E, {PayloadOf(kName)}},
      {"a mixed stream",
       false,
       Concat({kName, kCategory, kTitle, kStatus, kName}),
       0x1E,
       {PayloadOf(kName), PayloadOf(kCategory), PayloadOf(kTitle), PayloadOf(kName)}},
      {"the status and a text before the version",
       true,
       Concat({kStatus, kCategory, kVersion}),
       0x25,
       {PayloadOf(kStatus), PayloadOf(kCategory)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingOwner owner;
    link_.SetOwner(&owner);
    peer_.Answer(c.answer);
    FrameBuffer reply{};
    const Bytes request = c.text ? Bytes{2, 0x34, 1} : Bytes{2, 0x1E, 1};
    ASSERT_EQ(c.text ? link_.TransactText(request, reply, 1000) : link_.Transact(request, reply, 1000), 1);
    EXPECT_EQ(reply[1], c.reply);
    ASSERT_TRUE(owner.WaitFor(c.owner.size()));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(owner.Frames(), c.owner);
    link_.SetOwner(nullptr);
  }
}

TEST_F(ResyncTest, AReplyBehindAFalseFrameStartIsReadAtOnce) {
  peer_.Answer(Concat({kFalseStart, kStatus}));
  FrameBuffer reply{};
  const auto start = Clock::now();
  EXPECT_EQ(link_.Transact(Bytes{2, 0x1E, 1}, reply, 4000), 1);
  EXPECT_EQ(reply[1], 0x1E);
  EXPECT_LT(Clock::now() - start, 1000ms);
}

// Parsing alone, read by read as the reader does: the owner's frames after each read.
TEST(ResyncParse, GoodFramesAfterAFalseStartAreDeliveredAsTheyCome) {
  Bytes bad = kName;
  bad.back() ^= 1;
  struct Case {
    const char* what;
    std::vector<Bytes> reads;
    std::vector<std::size_t> frames;  // delivered so far, after each read
  };
  const std::vector<Case> cases = {
      {"a frame a read after it", {kFalseStart, kName, kTitle, kCategory}, {0, 1, 2, 3}},
      {"all in one read", {Concat({kFalseStart, kName, kTitle})}, {2}},
      {"a false start inside a frame's reach", {Concat({Bytes{0xFF, 0x55, 0x09}, kName})}, {1}},
      {"a bad checksum, then a good frame", {Concat({bad, kTitle})}, {1}},
      {"a frame still coming in is kept", {Concat({kName, Bytes(kTitle.begin(), kTitle.begin() + 5)})}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingOwner owner;
    CSerialLink link;
    link.SetOwner(&owner);
    Bytes held;
    std::vector<std::size_t> seen;
    for (const auto& r : c.reads) {
      held.insert(held.end(), r.begin(), r.end());
      held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(link.ParseFrames(held.data(), held.size())));
      seen.push_back(owner.Frames().size());
    }
    EXPECT_EQ(seen, c.frames);
  }
}

}  // namespace
}  // namespace vemo::framelink::test
