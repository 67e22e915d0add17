// What travels between processes: messages on a Unix datagram socket that each thread queue binds
// in the session's runtime folder. Only values cross; the payload carries the bytes of WM_COPYDATA
// and WM_SETTEXT. A datagram holds one message, or several back to back when several threads
// waited for room in the same full queue (the kernel keeps only a few datagrams waiting per socket).
#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vemo::win {

enum class WireKind : std::uint16_t {
  kPost = 1,    // posted to a window
  kPostThread,  // posted to the thread (hwnd 0)
  kInput,       // input from the display, queued with the posted messages
  kSend,        // sent, the sender waits for a kReply
  kSendNotify,  // sent, nobody waits
  kReply,       // lparam is the result of send_id
  kInvalidate,  // payload is a RECT (none: the whole window)
  kSync,        // the registry changed for hwnd: tell the display
};

struct WireHeader {
  std::uint32_t magic;
  std::uint16_t version;
  WireKind kind;
  std::uint32_t hwnd;
  std::uint32_t message;
  std::uint64_t wparam;
  std::int64_t lparam;
  std::uint32_t sender_tid;
  std::int32_t sender_pid;
  std::uint64_t send_id;
  std::uint32_t time;
  std::uint32_t payload_size;
};

constexpr std::uint32_t kWireMagic = 0x564D5347;  // "VMSG"
constexpr std::uint16_t kWireVersion = 1;
constexpr std::size_t kMaxPayload = 160 * 1024;

// How long a sender waits for room in a receiver's full queue before it takes its message back.
// A program's own posts and sends get the longer wait; what the window core sends on its own
// (replies, repaint requests, display notices) gives up sooner, as nobody waits on its result.
constexpr int kPostTimeoutMs = 5000;
constexpr int kNoticeTimeoutMs = 2000;

// A header with the fields every message carries filled in: magic, version, kind, the sending
// thread and process, and the time it was sent. The caller adds what its kind needs.
WireHeader MakeWireHeader(WireKind kind, std::uint32_t hwnd = 0);

struct WireMessage {
  WireHeader header{};
  std::vector<std::byte> payload;
};

// A datagram is taken only from a sender of our own user, and only when it is well formed.
bool AcceptCredentials(const ucred& credentials, uid_t own_uid);
// A datagram is taken whole or not at all: every message in it must be well formed.
bool ParseDatagram(std::span<const std::byte> bytes, std::vector<WireMessage>* out);

std::string QueueSocketPath(std::uint32_t tid);

// The receiving end owned by a thread queue.
class QueueSocket {
 public:
  QueueSocket() = default;
  ~QueueSocket();
  QueueSocket(const QueueSocket&) = delete;
  QueueSocket& operator=(const QueueSocket&) = delete;
  bool Bind(std::uint32_t tid);
  int fd() const { return fd_; }
  // Takes one waiting datagram; false when none is left. Refused datagrams are skipped.
  bool Receive(WireMessage* out);
  // Forgets the socket without unlinking (a forked child must not remove its parent's name).
  void Abandon();

 private:
  int fd_ = -1;
  std::string path_;
  std::vector<std::byte> buffer_;
  std::vector<WireMessage> batch_;
  std::size_t batchNext_ = 0;
  uid_t ownUid_ = 0;
};

// What a sender does while the receiver's queue is full.
struct SendWait {
  int timeout_ms = kNoticeTimeoutMs;
  // Called with nothing held whenever the caller waits, so that a waiting thread keeps taking in
  // what is sent to it and two processes flooding each other cannot block.
  void (*drain)(void*) = nullptr;
  void* drain_context = nullptr;
  int drain_fd = -1;  // polled along with the socket when set
};

// Sends one message to a thread's queue; true once the receiver's socket holds it, so that it
// arrives even if this process ends right after. Messages to one queue leave in the order they
// were handed in. When the receiver's socket is full the caller waits for room, at most
// `wait.timeout_ms`, and then takes its message back and returns false; while the receiver stays
// full after such a failure, later messages to it fail at once. Messages of several threads that
// wait together go out packed in one datagram.
bool SendDatagram(std::uint32_t tid, const WireHeader& header, std::span<const std::byte> payload,
                  const SendWait& wait);

}  // namespace vemo::win
