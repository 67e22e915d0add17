#include "wire.h"

#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include <ipc/session.h>

#include "process_id.h"

namespace vemo::win {
namespace {

bool FillAddress(const std::string& path, sockaddr_un* address) {
  if (path.empty() || path.size() >= sizeof(address->sun_path)) return false;
  std::memset(address, 0, sizeof(*address));
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

constexpr std::size_t kBatchBytes = 60 * 1024;
constexpr int kPollSliceMs = 20;

// A connected socket to one queue, with the messages that found the queue full. A post counts as
// done only once the receiver's socket holds it: what waits here would be lost with this process,
// so each of these messages has a sender that waits for it to leave or takes it back.
struct Connection {
  struct Waiting {
    std::uint64_t id;
    std::vector<std::byte> bytes;
  };

  explicit Connection(int socket) : fd(socket) {}
  ~Connection() { ::close(fd); }
  const int fd;
  std::mutex mutex;             // orders everything sent on this connection, and guards what follows
  std::deque<Waiting> waiting;  // oldest first
  std::uint64_t last_id = 0;
  std::uint64_t sent_through = 0;  // the newest waiting message the receiver's socket took
  // A wait for room ran out and nothing has gone out since: the receiver is not reading, so later
  // messages that find its queue full fail at once instead of each waiting the whole time again.
  bool stalled = false;
  std::atomic<bool> broken{false};

  void Broke() {
    broken = true;  // the receiver has gone: what waits for it goes nowhere
    waiting.clear();
  }

  // Sends what waits, oldest first, several messages to a datagram; stops when the queue is full.
  void Flush() {
    std::vector<std::byte> batch;
    while (!waiting.empty() && !broken) {
      batch.clear();
      std::size_t count = 0;
      for (const auto& message : waiting) {
        if (count > 0 && batch.size() + message.bytes.size() > kBatchBytes) break;
        batch.insert(batch.end(), message.bytes.begin(), message.bytes.end());
        ++count;
      }
      const ssize_t n = ::send(fd, batch.data(), batch.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN) Broke();
        return;
      }
      sent_through = waiting[count - 1].id;
      waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(count));
      stalled = false;
    }
  }

  // Takes back a message whose sender stopped waiting for it.
  void Withdraw(std::uint64_t id) {
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
      if (it->id == id) {
        waiting.erase(it);
        return;
      }
    }
  }
};

// Connected sockets to the queues this process sends to.
class Connections {
 public:
  static Connections& Get() {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    Connections* connections = current_.load();
    if (!connections || connections->pid_ != CurrentPid()) {
      // A forked child starts afresh: its parent's sockets and locks are the parent's.
      connections = new Connections();
      current_.store(connections);
    }
    return *connections;
  }

  std::shared_ptr<Connection> For(std::uint32_t tid) {
    std::lock_guard lock(mutex_);
    auto it = sockets_.find(tid);
    if (it != sockets_.end() && !it->second->broken) return it->second;
    sockaddr_un address{};
    if (!FillAddress(QueueSocketPath(tid), &address)) return nullptr;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return nullptr;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      ::close(fd);
      return nullptr;
    }
    const int buffer = 1 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
    auto connection = std::make_shared<Connection>(fd);
    sockets_[tid] = connection;
    return connection;
  }

  void Forget(std::uint32_t tid, const std::shared_ptr<Connection>& connection) {
    std::lock_guard lock(mutex_);
    auto it = sockets_.find(tid);
    if (it != sockets_.end() && it->second == connection) sockets_.erase(it);
  }

 private:
  Connections() : pid_(CurrentPid()) {}

  static inline std::atomic<Connections*> current_{nullptr};
  const pid_t pid_;
  std::mutex mutex_;
  std::map<std::uint32_t, std::shared_ptr<Connection>> sockets_;
};

}  // namespace

bool AcceptCredentials(const ucred& credentials, uid_t own_uid) { return credentials.uid == own_uid; }

bool ParseDatagram(std::span<const std::byte> bytes, std::vector<WireMessage>* out) {
  const std::size_t first = out->size();
  std::size_t at = 0;
  while (at < bytes.size()) {
    WireHeader header;
    if (bytes.size() - at < sizeof(header)) break;
    std::memcpy(&header, bytes.data() + at, sizeof(header));
    if (header.magic != kWireMagic || header.version != kWireVersion) break;
    if (header.kind < WireKind::kPost || header.kind > WireKind::kSync) break;
    if (header.payload_size > kMaxPayload || header.payload_size > bytes.size() - at - sizeof(header)) break;
    WireMessage message;
    message.header = header;
    const auto* payload = bytes.data() + at + sizeof(header);
    message.payload.assign(payload, payload + header.payload_size);
    out->push_back(std::move(message));
    at += sizeof(header) + header.payload_size;
  }
  if (at == bytes.size() && at > 0) return true;
  out->resize(first);
  return false;
}

std::string QueueSocketPath(std::uint32_t tid) {
  const auto folder = RuntimeDir();
  return folder.empty() ? std::string() : (folder / ("q-" + std::to_string(tid))).string();
}

QueueSocket::~QueueSocket() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
}

void QueueSocket::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool QueueSocket::Bind(std::uint32_t tid) {
  path_ = QueueSocketPath(tid);
  sockaddr_un address{};
  if (!FillAddress(path_, &address)) return false;
  fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) return false;
  const int on = 1;
  ::setsockopt(fd_, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on));
  const int buffer = 4 << 20;
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
  // A name left by a thread of a dead process with the same id is stale: thread ids are unique
  // among live threads.
  ::unlink(path_.c_str());
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  ownUid_ = ::geteuid();
  buffer_.resize(sizeof(WireHeader) + kMaxPayload);
  return true;
}

bool QueueSocket::Receive(WireMessage* out) {
  for (;;) {
    if (batchNext_ < batch_.size()) {
      *out = std::move(batch_[batchNext_++]);
      return true;
    }
    batch_.clear();
    batchNext_ = 0;
    iovec iov{buffer_.data(), buffer_.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof(control);
    const ssize_t n = ::recvmsg(fd_, &msg, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bool trusted = false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS && c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
        ucred credentials;
        std::memcpy(&credentials, CMSG_DATA(c), sizeof(credentials));
        trusted = AcceptCredentials(credentials, ownUid_);
      }
    }
    if (!trusted || (msg.msg_flags & MSG_TRUNC)) continue;
    if (!ParseDatagram(std::span(buffer_.data(), static_cast<std::size_t>(n)), &batch_)) batch_.clear();
  }
}

bool SendDatagram(std::uint32_t tid, const WireHeader& header, std::span<const std::byte> payload,
                  const SendWait& wait) {
  const int timeout_ms = wait.timeout_ms;
  if (payload.size() > kMaxPayload || header.payload_size != payload.size()) return false;
  bool reconnected = false;
  std::shared_ptr<Connection> connection;
  std::uint64_t id = 0;
  for (;;) {
    connection = Connections::Get().For(tid);
    if (!connection) return false;
    std::lock_guard lock(connection->mutex);
    if (connection->waiting.empty()) {
      iovec iov[2] = {{const_cast<WireHeader*>(&header), sizeof(header)},
                      {const_cast<std::byte*>(payload.data()), payload.size()}};
      msghdr msg{};
      msg.msg_iov = iov;
      msg.msg_iovlen = payload.empty() ? 1 : 2;
      ssize_t n;
      do {
        n = ::sendmsg(connection->fd, &msg, MSG_DONTWAIT | MSG_NOSIGNAL);
      } while (n < 0 && errno == EINTR);
      if (n >= 0) {
        connection->stalled = false;
        return true;
      }
      if (errno == ECONNREFUSED || errno == ENOTCONN) {
        // The queue went away, or a new thread with that id bound a new socket.
        connection->Broke();
        Connections::Get().Forget(tid, connection);
        if (reconnected) return false;
        reconnected = true;
        continue;
      }
      if (errno != EAGAIN) return false;
    }
    if (connection->stalled || timeout_ms <= 0) return false;
    id = ++connection->last_id;
    std::vector<std::byte> bytes(sizeof(header) + payload.size());
    std::memcpy(bytes.data(), &header, sizeof(header));
    if (!payload.empty()) std::memcpy(bytes.data() + sizeof(header), payload.data(), payload.size());
    connection->waiting.push_back({id, std::move(bytes)});
    break;
  }
  // The queue is full: wait for room rather than keep the message where an exit would lose it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    {
      std::lock_guard lock(connection->mutex);
      connection->Flush();
      if (connection->sent_through >= id) return true;
      if (connection->broken) return false;
      if (std::chrono::steady_clock::now() >= deadline) {
        connection->Withdraw(id);
        connection->stalled = true;
        return false;
      }
    }
    pollfd fds[2] = {{connection->fd, POLLOUT, 0}, {wait.drain_fd, POLLIN, 0}};
    ::poll(fds, wait.drain_fd >= 0 ? 2 : 1, kPollSliceMs);
    if (wait.drain) wait.drain(wait.drain_context);
  }
}

}  // namespace vemo::win
