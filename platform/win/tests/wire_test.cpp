// The datagrams between processes: who may send them and what is accepted.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include <win/win.h>

#include "test_support.h"
#include "wire.h"

namespace vemo::win::testing {
namespace {

// Builds the smallest header the tests treat as good. Value initialisation leaves every field not
// set here at zero, payload size included, so each test spoils or extends only what it is about.
WireHeader PostHeader(HWND hwnd, UINT msg) {
  WireHeader header{};
  header.magic = kWireMagic;
  header.version = kWireVersion;
  header.kind = WireKind::kPost;
  header.hwnd = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hwnd));
  header.message = msg;
  return header;
}

// Lays the header out as raw bytes followed by extra zero bytes. The extra count is independent of
// payload_size, which lets a case claim one length and send another.
std::vector<std::byte> Bytes(const WireHeader& header, std::size_t extra = 0) {
  std::vector<std::byte> out(sizeof(header) + extra);
  std::memcpy(out.data(), &header, sizeof(header));
  return out;
}

TEST(WireCredentials, OnlyTheOwnUserIsAccepted) {
  // ucred holds pid, uid and gid in that order. The gid is 1000 in all three calls, so only the
  // uid can decide the outcome.
  EXPECT_TRUE(AcceptCredentials(ucred{123, 1000, 1000}, 1000));
  EXPECT_FALSE(AcceptCredentials(ucred{123, 0, 1000}, 1000)) << "not even root";
  EXPECT_FALSE(AcceptCredentials(ucred{123, 1001, 1000}, 1000));
}

TEST(WireParse, RefusesWhatIsNotAWholeWellFormedMessage) {
  std::vector<WireMessage> out;
  const WireHeader good = PostHeader(nullptr, WM_USER);
  EXPECT_TRUE(ParseDatagram(Bytes(good), &out));
  EXPECT_EQ(out.size(), 1u);
  // Several messages back to back, one with a payload.
  WireHeader with_payload = good;
  with_payload.payload_size = 3;
  // The second header starts at sizeof(header) + 3, so the parser finds it only by stepping over
  // the payload by its stated size.
  auto batch = Bytes(with_payload, 3);
  const auto second = Bytes(good);
  batch.insert(batch.end(), second.begin(), second.end());
  out.clear();
  ASSERT_TRUE(ParseDatagram(batch, &out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].payload.size(), 3u);
  out.clear();

  struct Case {
    const char* what;
    std::function<void(WireHeader&)> spoil;
    std::size_t extra;
  };
  // Each case spoils one thing. With payload_size 2 and 4 bytes sent, 2 bytes are left over, too
  // few for another header. The over-limit case really sends kMaxPayload + 1 bytes, so only the
  // limit can refuse it.
  const std::vector<Case> cases = {
      {"wrong magic", [](WireHeader& h) { h.magic = 0; }, 0},
      {"wrong version", [](WireHeader& h) { h.version = 9; }, 0},
      {"unknown kind", [](WireHeader& h) { h.kind = static_cast<WireKind>(99); }, 0},
      {"payload longer than sent", [](WireHeader& h) { h.payload_size = 10; }, 4},
      {"payload shorter than sent", [](WireHeader& h) { h.payload_size = 2; }, 4},
      {"trailing bytes that are no message", [](WireHeader& h) { h.payload_size = 0; }, 7},
      {"payload over the limit", [](WireHeader& h) { h.payload_size = kMaxPayload + 1; }, kMaxPayload + 1},
  };
  for (const auto& c : cases) {
    WireHeader header = good;
    c.spoil(header);
    EXPECT_FALSE(ParseDatagram(Bytes(header, c.extra), &out)) << c.what;
    // Refusal covers the whole datagram: in the trailing bytes case a complete message comes
    // first, and even that one must not be handed out.
    EXPECT_TRUE(out.empty()) << c.what;
  }
  const auto whole = Bytes(good);
  EXPECT_FALSE(ParseDatagram(std::span(whole.data(), whole.size() - 1), &out)) << "cut header";
}

class WireFromOtherUser : public SessionTest {};

// Sends one datagram to a thread's queue socket, optionally as another user.
void SendRaw(std::uint32_t tid, const WireHeader& header, uid_t as_user) {
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = QueueSocketPath(tid);
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  // Connect first: once we are someone else the private runtime folder is closed to us.
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  if (as_user != ::geteuid()) {
    // The group changes before the user, because after giving up root the process may no longer
    // change its group.
    ASSERT_EQ(::setresgid(as_user, as_user, as_user), 0);
    ASSERT_EQ(::setresuid(as_user, as_user, as_user), 0);
  }
  // Success here only means the datagram was queued, so the stranger's child also ends with 0; the
  // refusal shows on the receiving side.
  ASSERT_EQ(::send(fd, &header, sizeof(header), 0), static_cast<ssize_t>(sizeof(header)));
  ::close(fd);
}

TEST_F(WireFromOtherUser, MessageFromAnotherUidIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to send as another user; the check itself is tested above";
  InChild([] {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"Target";
    RegisterClass(&wc);
    const HWND target = CreateWindowEx(0, L"Target", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const std::uint32_t tid = GetCurrentThreadId();
    const pid_t stranger = Fork([&] { SendRaw(tid, PostHeader(target, WM_USER + 1), 65534); });
    ASSERT_EQ(Join(stranger), 0);
    // Sent only after the stranger has ended, so a wrongly accepted WM_USER + 1 would be first in
    // the queue. This message also proves that the same route delivers for the own user.
    const pid_t friendly = Fork([&] { SendRaw(tid, PostHeader(target, WM_USER + 2), ::geteuid()); });
    ASSERT_EQ(Join(friendly), 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2) << "the other user's message must have been dropped";
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  });
}

}  // namespace
}  // namespace vemo::win::testing
