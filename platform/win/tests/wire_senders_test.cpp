// Every part of the window core that sends to another process stamps the same header: a receiver
// relies on the sender's thread (replies), process and time whatever kind of message it gets.
#include <poll.h>
#include <unistd.h>

#include <map>

#include <win/win.h>

#include "process_id.h"
#include "registry.h"
#include "test_support.h"
#include "thread_queue.h"
#include "wire.h"

namespace vemo::win::testing {
namespace {

// No thread has this id (it is above the kernel's largest), so only the test's socket answers to it.
constexpr std::uint32_t kPeerTid = 0x7FFFFF00;
constexpr UINT kAnswered = WM_USER + 7;
constexpr LRESULT kAnswer = 1234;

LRESULT AnsweringProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == kAnswered) return kAnswer;
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

// A visible top-level window that the registry says belongs to a thread of another live process
// (the test's parent), so that every call on it goes out on the wire to kPeerTid.
HWND PeerWindow() {
  Registry* registry = Registry::Get();
  if (!registry) return nullptr;
  Registry::Lock lock(*registry);
  WindowRecord* record = lock.Allocate();
  if (!record) return nullptr;
  record->pid = ::getppid();
  record->tid = kPeerTid;
  record->style = WS_POPUP | WS_VISIBLE;
  record->rect = RECT{0, 0, 100, 100};
  lock.PlaceInZOrder(record, 0);
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(record->handle));
}

// Everything that arrived at the peer's socket within a short while, by kind.
std::multimap<WireKind, WireHeader> Drain(QueueSocket& socket) {
  std::multimap<WireKind, WireHeader> out;
  for (;;) {
    WireMessage message;
    if (socket.Receive(&message)) {
      out.emplace(message.header.kind, message.header);
      continue;
    }
    pollfd fd{socket.fd(), POLLIN, 0};
    if (::poll(&fd, 1, 300) <= 0) return out;
  }
}

class WireSenders : public SessionTest {};

TEST_F(WireSenders, EveryKindOfSenderStampsTheSameHeaderFields) {
  InChild([] {
    WNDCLASS wc{};
    wc.lpfnWndProc = AnsweringProc;
    wc.lpszClassName = L"Answering";
    RegisterClass(&wc);
    const HWND own = CreateWindowEx(0, L"Answering", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(own, nullptr);
    const HWND peer = PeerWindow();
    ASSERT_NE(peer, nullptr);
    QueueSocket socket;
    ASSERT_TRUE(socket.Bind(kPeerTid));

    const std::uint32_t before = static_cast<std::uint32_t>(NowMs());
    EXPECT_TRUE(PostMessage(peer, WM_USER + 1, 1, 2));
    EXPECT_TRUE(PostThreadMessage(kPeerTid, WM_USER + 2, 3, 4));
    EXPECT_TRUE(SendNotifyMessage(peer, WM_USER + 3, 5, 6));
    DWORD_PTR unanswered = 0;
    SendMessageTimeout(peer, WM_USER + 4, 7, 8, SMTO_NORMAL, 50, &unanswered);
    InvalidateRect(peer, nullptr, TRUE);
    ShowWindow(peer, SW_HIDE);  // the peer's display must learn that its window went
    // A send from the peer to our window, answered when our queue is pumped.
    WireHeader send =
        MakeWireHeader(WireKind::kSend, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(own)));
    send.sender_tid = kPeerTid;
    send.message = kAnswered;
    send.send_id = 99;
    ASSERT_TRUE(SendDatagram(GetCurrentThreadId(), send, {}, {}));
    MSG msg;
    for (int i = 0; i < 50; ++i) {
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      ::usleep(2000);
    }

    const auto got = Drain(socket);
    const struct {
      WireKind kind;
      const char* sender;
    } kinds[] = {
        {WireKind::kPost, "PostMessage"},
        {WireKind::kPostThread, "PostThreadMessage"},
        {WireKind::kSendNotify, "SendNotifyMessage"},
        {WireKind::kSend, "SendMessageTimeout"},
        {WireKind::kInvalidate, "InvalidateRect"},
        {WireKind::kSync, "ShowWindow"},
        {WireKind::kReply, "the answer to a send"},
    };
    const std::uint32_t after = static_cast<std::uint32_t>(NowMs());
    for (const auto& k : kinds) {
      const auto [first, last] = got.equal_range(k.kind);
      ASSERT_NE(first, last) << k.sender << " sent nothing";
      for (auto it = first; it != last; ++it) {
        const WireHeader& h = it->second;
        EXPECT_EQ(h.magic, kWireMagic) << k.sender;
        EXPECT_EQ(h.version, kWireVersion) << k.sender;
        EXPECT_EQ(h.sender_tid, GetCurrentThreadId()) << k.sender;
        EXPECT_EQ(h.sender_pid, ::getpid()) << k.sender;
        EXPECT_GE(h.time, before) << k.sender;
        EXPECT_LE(h.time, after) << k.sender;
      }
    }
    const WireHeader& reply = got.find(WireKind::kReply)->second;
    EXPECT_EQ(reply.send_id, 99u);
    EXPECT_EQ(reply.lparam, kAnswer);
    EXPECT_EQ(got.find(WireKind::kInvalidate)->second.hwnd, reinterpret_cast<std::uintptr_t>(peer));
  });
}

}  // namespace
}  // namespace vemo::win::testing
