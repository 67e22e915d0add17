/*
 * Runs the link against a scripted peer on a pseudo-terminal, and against stub ports where a real
 * line cannot produce the failure. The peer answers each complete request with bytes set
 * beforehand, while the recording owner collects what the link did not take as a reply. Together
 * they check the wire bytes, the choice of reply, the time limits and the hand-over between an
 * exchange and the reader thread. The parsing tests call ParseFrames directly and need no open
 * port.
 */
#include <framelink/serial_link.h>

#include "link_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace vemo::framelink::test {
namespace {

using Clock = std::chrono::steady_clock;

class SerialLinkTest : public OpenLinkTest {
 protected:
  static Bytes Payload(std::initializer_list<std::uint8_t> bytes) { return Bytes(bytes); }
};

TEST(SerialLinkFrame, ChecksumAndBuildersMakeTheWireForm) {
  FrameBuffer request{};
  CSerialLink::BuildRequest3(request, 0x1E, 1);
  EXPECT_EQ(CSerialLink::Checksum(request), 0x21);
  // Overwrites the first request in the same buffer. The sum is 4 + 39 + 1 + 0 + 184 = 228, which
  // is 0xE4.
  CSerialLink::BuildRequest5(request, 0x27, 1, 0, 184);
  EXPECT_EQ(CSerialLink::Checksum(request), 0xE4);
  EXPECT_EQ(Bytes(request.begin(), request.begin() + 5), (Bytes{4, 0x27, 1, 0, 184}));
}

TEST_F(SerialLinkTest, RequestsGoOutAsOneFrameEach) {
  struct Case {
    Bytes payload;
    Bytes wire;
  };
  const Case cases[] = {
      {{2, 0x1E, 1}, {0xFF, 0x55, 0x02, 0x1E, 0x01, 0x21}},
      {{4, 0x27, 1, 0, 184}, {0xFF, 0x55, 0x04, 0x27, 0x01, 0x00, 0xB8, 0xE4}},
      {{3, 0x35, 1, 2}, {0xFF, 0x55, 0x03, 0x35, 0x01, 0x02, 0x3B}},
  };
  for (const auto& c : cases) {
    // Raw collects everything since the last Clear, so without this the second case would also see
    // the first request.
    peer_.Clear();
    EXPECT_EQ(link_.SendOnly(c.payload), 1);
    ASSERT_TRUE(peer_.WaitForBytes(c.wire.size()));
    EXPECT_EQ(peer_.Raw(), c.wire);
  }
}

// SendFrame reports a refusal as -1, while SendOnly and Transact turn it into 0. The port is open
// for the first three checks, so those refusals come from the payload alone.
TEST_F(SerialLinkTest, SendingNeedsAPayloadAndAnOpenPort) {
  EXPECT_EQ(link_.SendFrame({}), -1);
  EXPECT_EQ(link_.SendOnly(Payload({0})), 0);
  EXPECT_EQ(link_.SendOnly(Payload({5, 0x1E})), 0);  // shorter than its length byte says
  link_.Close();
  EXPECT_EQ(link_.SendOnly(Payload({2, 0x1E, 1})), 0);
  EXPECT_EQ(link_.SendFrame(Payload({2, 0x1E, 1})), -1);
  FrameBuffer reply{};
  EXPECT_EQ(link_.Transact(Payload({2, 0x1E, 1}), reply, 100), 0);
}

TEST_F(SerialLinkTest, ReplyIsReadIntoLengthAndData) {
  peer_.Answer(satsim::MakeFrame(0x25, Bytes{0x41, 0x42}));
  FrameBuffer reply{};
  EXPECT_EQ(link_.TransactText(Payload({2, 0x34, 1}), reply, 1000), 1);
  // The start bytes and the checksum are gone; the length 3 counts the code and the two data
  // bytes.
  EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 4), (Bytes{3, 0x25, 0x41, 0x42}));
}

// What the peer sends in answer to a status request, and what the reply buffer holds afterwards.
TEST_F(SerialLinkTest, RepliesFromAClutteredLine) {
  const Bytes status = satsim::MakeFrame(0x1E, Bytes{1, 2, 3, 32, 5, 6, 7, 8, 1});
  const Bytes name = satsim::MakeFrame(0x22, Bytes{1, 0, 0, 'A'});
  Bytes badStatus = status;
  // Changing only the checksum leaves the length right, so the frame arrives complete but its sum
  // does not match.
  badStatus.back() ^= 0x5A;
  struct Case {
    const char* what;
    Bytes answer;
    int result;
    std::uint8_t code;  // reply[1] afterwards
  };
  // In the garbage, FF is followed by 13 and 55 stands without its FF, so neither begins a frame.
  // The name frame has code 0x22 and fails the status test. In the last case the inner FF 55 lies
  // within the length of the outer frame and must not start a new one.
  const Case cases[] = {
      {"garbage before the reply", Concat({Bytes{0x00, 0x12, 0xFF, 0x13, 0x55}, status}), 1, 0x1E},
      {"a frame of its own before the reply", Concat({name, status}), 1, 0x1E},
      {"a bad checksum", badStatus, 0, 0},
      {"a payload holding FF 55", satsim::MakeFrame(0x1E, Bytes{0xFF, 0x55, 0x03, 32, 0xFF, 0x55}), 1, 0x1E},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    peer_.Answer(c.answer);
    // Zeroed for each case, so a code of 0 afterwards shows that nothing was copied into it.
    FrameBuffer reply{};
    EXPECT_EQ(link_.Transact(Payload({2, 0x1E, 1}), reply, 300), c.result);
    EXPECT_EQ(reply[1], c.code);
  }
}

// The exchange stops at the status and leaves the title in receive_; the reader thread then
// delivers it.
TEST_F(SerialLinkTest, BytesAfterTheReplyReachTheOwner) {
  const Bytes status = satsim::MakeFrame(0x1E, Bytes{1, 2, 3, 9, 5, 6, 7, 8, 1});
  const Bytes title = satsim::MakeFrame(0x24, Bytes{1, 0, 0, 'T'});
  peer_.Answer(Concat({status, title}));
  FrameBuffer reply{};
  ASSERT_EQ(link_.Transact(Payload({2, 0x1E, 1}), reply, 1000), 1);
  EXPECT_EQ(reply[1], 0x1E);
  ASSERT_TRUE(owner_.WaitFor(1));
  // Skipping two start bytes and the checksum leaves the length byte and data, the form in which
  // OnFrame gets a frame.
  EXPECT_EQ(owner_.Frames()[0], Bytes(title.begin() + 2, title.end() - 1));
}

// The text test rejects 0x1E, so the status goes to the owner and the wait continues; 0x25 lies
// above the excluded range 0x21 to 0x24 and is taken.
TEST_F(SerialLinkTest, TextExchangeReadsPastAStatusFrame) {
  const Bytes status = satsim::MakeFrame(0x1E, Bytes{1, 2, 3, 9, 5, 6, 7, 8, 1});
  const Bytes version = satsim::MakeFrame(0x25, Bytes{'1', '.', '0'});
  peer_.Answer(Concat({status, version}));
  FrameBuffer reply{};
  EXPECT_EQ(link_.TransactText(Payload({2, 0x34, 1}), reply, 1000), 1);
  EXPECT_EQ(reply[1], 0x25);
}

TEST_F(SerialLinkTest, SilenceAndHangUpGiveNoReplyWithoutWaitingLonger) {
  FrameBuffer reply{};
  auto start = Clock::now();
  EXPECT_EQ(link_.Transact(Payload({2, 0x1E, 1}), reply, 300), 0);
  const auto silent = Clock::now() - start;
  // The lower bound sits slightly under the 300 ms limit to leave room for timing differences.
  EXPECT_GE(silent, 290ms);
  EXPECT_LT(silent, 1000ms);

  // The hang-up comes while the second exchange waits, and must end it long before its 4000 ms are
  // over.
  std::thread hangUp([&] {
    std::this_thread::sleep_for(100ms);
    peer_.Transport().HangUp();
  });
  start = Clock::now();
  EXPECT_EQ(link_.Transact(Payload({2, 0x1E, 1}), reply, 4000), 0);
  EXPECT_LT(Clock::now() - start, 1500ms);
  hangUp.join();
}

TEST_F(SerialLinkTest, CloseDuringAnExchangeReturnsPromptly) {
  auto exchange = std::async(std::launch::async, [&] {
    FrameBuffer reply{};
    return link_.Transact(Payload({2, 0x1E, 1}), reply, 4000);
  });
  // The request is 6 bytes on the wire, so by now it is written and the exchange holds lock_.
  // Close needs that lock too, and can return quickly only if its wake ends the wait.
  ASSERT_TRUE(peer_.WaitForBytes(6));
  const auto start = Clock::now();
  link_.Close();
  EXPECT_LT(Clock::now() - start, 500ms);
  ASSERT_EQ(exchange.wait_for(500ms), std::future_status::ready);
  EXPECT_EQ(exchange.get(), 0);
  EXPECT_FALSE(link_.IsOpen());
}

// Five bytes with 3 s between them take about 12 s, three times the limit. The exchange succeeds
// because each byte of the unfinished frame restarts the 4 s of silence.
TEST_F(SerialLinkTest, ReplyTricklingInOneByteEveryThreeSecondsIsRead) {
  const Bytes status = satsim::MakeFrame(0x1E, Bytes{});  // FF 55 01 1E 1F
  peer_.Answer(status, 3000ms);
  FrameBuffer reply{};
  EXPECT_EQ(link_.Transact(Payload({2, 0x1E, 1}), reply, 4000), 1);
  EXPECT_EQ(reply[1], 0x1E);
}

// Frames the peer sends on its own, written in the pieces given; the owner gets the frames listed.
TEST_F(SerialLinkTest, UnsolicitedFramesFromTheReader) {
  const Bytes name = satsim::MakeFrame(0x22, Bytes{1, 0, 0, 'N'});
  const Bytes title = satsim::MakeFrame(0x24, Bytes{1, 0, 0, 'T'});
  const Bytes ffPayload = satsim::MakeFrame(0x23, Bytes{0xFF, 0x55, 0x02, 0xFF});
  Bytes bad = name;
  bad.back() ^= 1;
  auto payloadOf = [](const Bytes& frame) { return Bytes(frame.begin() + 2, frame.end() - 1); };
  struct Case {
    const char* what;
    std::vector<Bytes> writes;
    std::vector<Bytes> delivered;
  };
  // A bad frame must not cost the good one behind it, whether both come in one read or in two. The
  // split case cuts after the lone FF, then after the length byte, and later inside the title, so
  // held bytes must survive several passes.
  const std::vector<Case> cases = {
      {"garbage", {Bytes{0x00, 0x12, 0xFF, 0x00}, Concat({Bytes{0x00, 0x12}, name})}, {payloadOf(name)}},
      {"a payload holding FF 55", {ffPayload}, {payloadOf(ffPayload)}},
      {"bad checksum, good frame in the same read", {Concat({bad, title})}, {payloadOf(title)}},
      {"bad checksum, good frame in the next read", {bad, title}, {payloadOf(title)}},
      {"two frames in one write", {Concat({name, title})}, {payloadOf(name), payloadOf(title)}},
      {"split frames",
       {Bytes(name.begin(), name.begin() + 1), Bytes(name.begin() + 1, name.begin() + 3),
        Concat({Bytes(name.begin() + 3, name.end()), Bytes(title.begin(), title.begin() + 5)}),
        Bytes(title.begin() + 5, title.end())},
       {payloadOf(name), payloadOf(title)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingOwner owner;
    link_.SetOwner(&owner);
    for (const auto& w : c.writes) {
      peer_.Transport().Write(w);
      std::this_thread::sleep_for(120ms);  // past a reader pass, so that each write is its own read
    }
    if (!c.delivered.empty()) {
      ASSERT_TRUE(owner.WaitFor(c.delivered.size()));
    }
    // WaitFor is content with at least the expected count; this pause gives surplus frames time to
    // show up.
    std::this_thread::sleep_for(100ms);
    // The reader keeps running between cases, so the link must let go of this owner before it goes
    // out of scope.
    link_.SetOwner(nullptr);
    EXPECT_EQ(owner.Frames(), c.delivered);
  }
}

TEST_F(SerialLinkTest, ReaderReportsItsStartOnce) {
  std::atomic<int> started{0};
  PeerLine peer;
  SerialLinkParts parts;
  parts.readerStarted = [&] { ++started; };
  CSerialLink link(std::move(parts));
  ASSERT_EQ(link.Open(peer.Device()), 0);
  // Polls for up to about a second. Close then joins the reader, so the count can no longer change
  // when it is checked.
  for (int i = 0; i < 100 && started.load() == 0; ++i) std::this_thread::sleep_for(10ms);
  link.Close();
  EXPECT_EQ(started.load(), 1);
}

// A port that opens but refuses the line settings, as no Linux device does for 19200 8N1.
class RefusingPort : public IFramePort {
 public:
  // The flag must outlive the port, because the link's destructor closes the port and so writes
  // through this pointer.
  explicit RefusingPort(serial::SerialStatus status, bool* closed) : status_(status), closed_(closed) {}
  serial::SerialStatus Open(std::string_view) override { return status_; }
  void Close() override { *closed_ = true; }
  bool IsOpen() const override { return false; }
  std::ptrdiff_t Read(void*, std::size_t) override { return -1; }
  std::ptrdiff_t Write(const void*, std::size_t, int) override { return -1; }
  serial::WaitResult WaitReadable(int) override { return serial::WaitResult::Failed; }
  void WakeWaiters() override {}
  void ResetWake() override {}

 private:
  serial::SerialStatus status_;
  bool* closed_;
};

// Makes Open fail at its last step, after the port has opened, which is the only way to reach -3
// without exhausting the system's threads.
class NoThreadLink : public CSerialLink {
 public:
  using CSerialLink::CSerialLink;

 protected:
  bool StartThread() override { return false; }
};

TEST(SerialLinkOpen, FailuresGiveTheirCodeAndLeaveThePortClosed) {
  struct Case {
    serial::SerialStatus status;
    int result;
  };
  // A port that cannot be opened gives -1; one that opens but fails on its line settings gives -2.
  for (const Case c :
       {Case{serial::SerialStatus::BadName, -1}, Case{serial::SerialStatus::Busy, -1},
        Case{serial::SerialStatus::SetSettingsFailed, -2}, Case{serial::SerialStatus::GetSettingsFailed, -2}}) {
    bool closed = false;
    CSerialLink link(SerialLinkParts{std::make_unique<RefusingPort>(c.status, &closed), {}});
    EXPECT_EQ(link.Open("COM5:"), c.result);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(link.IsOpen());
  }

  PeerLine peer;
  NoThreadLink noThread;
  EXPECT_EQ(noThread.Open(peer.Device()), -3);
  EXPECT_FALSE(noThread.IsOpen());
  // Open had already marked the link open when the thread failed, so this checks that the mark was
  // taken back.
  EXPECT_EQ(noThread.SendOnly(Bytes{2, 0x1E, 1}), 0);
  // The port was given back: another link can open it.
  CSerialLink other;
  EXPECT_EQ(other.Open(peer.Device()), 0);

  CSerialLink missing;
  EXPECT_EQ(missing.Open("/nonexistent/tty"), -1);
}

// Parsing alone: how many bytes are used, and which frames the owner gets.
TEST(SerialLinkParse, UsesWholeFramesAndKeepsAnIncompleteTail) {
  const Bytes name = satsim::MakeFrame(0x22, Bytes{1});  // FF 55 02 22 01 25
  struct Case {
    const char* what;
    Bytes bytes;
    std::size_t used;
    std::size_t frames;
  };
  // Used bytes are those the caller may drop. Two noise bytes and a six-byte frame make 8. A lone
  // FF, or a start with only its length, may still grow into a frame and is kept, hence 6. The
  // fourth case ends in 00, which can begin nothing, so all 6 go. A zero length costs its 3 bytes
  // before the good frame, making 9.
  const Case cases[] = {
      {"noise first", Bytes{0x00, 0x12, 0xFF, 0x55, 0x02, 0x22, 0x01, 0x25}, 8, 1},
      {"lone FF at the end", Concat({name, Bytes{0xFF}}), 6, 1},
      {"start and length only", Concat({name, Bytes{0xFF, 0x55, 0x04}}), 6, 1},
      {"no frame at all", Bytes{1, 2, 3, 0x55, 0xFF, 0x00}, 6, 0},
      {"zero length is no frame", Concat({Bytes{0xFF, 0x55, 0x00}, name}), 9, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingOwner owner;
    CSerialLink link;
    link.SetOwner(&owner);
    EXPECT_EQ(link.ParseFrames(c.bytes.data(), c.bytes.size()), c.used);
    EXPECT_EQ(owner.Frames().size(), c.frames);
  }
  CSerialLink ownerless;
  // With nobody to receive the frame, its bytes still count as used.
  EXPECT_EQ(ownerless.ParseFrames(name.data(), name.size()), name.size());
}

}  // namespace
}  // namespace vemo::framelink::test
