#include "process_id.h"
#include "wire.h"

#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <ipc/session.h>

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
constexpr std::size_t kBacklogLimit = 8u << 20;

// A connected socket to one queue, with the messages that found the queue full.
struct Connection {
  explicit Connection(int socket) : fd(socket) {}
  ~Connection() { ::close(fd); }
  const int fd;
  std::mutex mutex;  // orders everything sent on this connection
  std::vector<std::byte> backlog;  // whole messages back to back, from `head` on
  std::size_t head = 0;
  bool broken = false;

  bool HasBacklog() const { return head < backlog.size(); }

  // Sends what waits, in batches of whole messages; false when the queue is full again.
  bool Flush() {
    while (HasBacklog()) {
      std::size_t end = head;
      while (end < backlog.size()) {
        WireHeader header;
        std::memcpy(&header, backlog.data() + end, sizeof(header));
        const std::size_t size = sizeof(header) + header.payload_size;
        if (end > head && end + size - head > kBatchBytes) break;
        end += size;
      }
      const ssize_t n = ::send(fd, backlog.data() + head, end - head, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN) {
          broken = true;  // the receiver has gone: what waits for it is lost with it
          backlog.clear();
          head = 0;
        }
        return !broken && !HasBacklog();
      }
      head = end;
    }
    backlog.clear();
    head = 0;
    return true;
  }
};

// Connected sockets to the queues this process sends to, and the thread that empties backlogs.
// The thread starts with the first backlog; at exit it is stopped and what still waits is handed
// over for a little while.
class Connections {
 public:
  static Connections& Get() {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    static ExitFlush exit_flush;
    Connections* connections = current_.load();
    if (!connections || connections->pid_ != CurrentPid()) {
      // A forked child starts afresh: its parent's sockets, backlog and thread are the parent's.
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

  void BacklogAdded() {
    {
      std::lock_guard lock(flusher_mutex_);
      if (!flusher_.joinable() && !stopping_) flusher_ = std::thread([this] { RunFlusher(); });
    }
    flusher_wake_.notify_one();
  }

 private:
  struct ExitFlush {
    ~ExitFlush() {
      Connections* connections = current_.load();
      if (connections && connections->pid_ == CurrentPid()) connections->StopAndFlush();
    }
  };

  Connections() : pid_(CurrentPid()) {}

  std::vector<std::shared_ptr<Connection>> WithBacklog() {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Connection>> out;
    for (auto& [tid, connection] : sockets_) {
      std::lock_guard connection_lock(connection->mutex);
      if (connection->HasBacklog()) out.push_back(connection);
    }
    return out;
  }

  // Waits up to timeout_ms for room and sends; true while anything still waits.
  bool FlushOnce(int timeout_ms) {
    auto pending = WithBacklog();
    if (pending.empty()) return false;
    std::vector<pollfd> fds;
    for (const auto& connection : pending) fds.push_back({connection->fd, POLLOUT, 0});
    ::poll(fds.data(), fds.size(), timeout_ms);
    for (const auto& connection : pending) {
      std::lock_guard lock(connection->mutex);
      connection->Flush();
    }
    return true;
  }

  void RunFlusher() {
    std::unique_lock lock(flusher_mutex_);
    while (!stopping_) {
      flusher_wake_.wait_for(lock, std::chrono::milliseconds(100));
      lock.unlock();
      while (FlushOnce(20)) {
        std::lock_guard check(flusher_mutex_);
        if (stopping_) break;
      }
      lock.lock();
    }
  }

  void StopAndFlush() {
    {
      std::lock_guard lock(flusher_mutex_);
      stopping_ = true;
    }
    flusher_wake_.notify_all();
    if (flusher_.joinable()) flusher_.join();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < deadline && FlushOnce(50)) {
    }
  }

  static inline std::atomic<Connections*> current_{nullptr};
  const pid_t pid_;
  std::mutex mutex_;
  std::map<std::uint32_t, std::shared_ptr<Connection>> sockets_;
  std::mutex flusher_mutex_;
  std::condition_variable flusher_wake_;
  bool stopping_ = false;
  std::thread flusher_;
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
  own_uid_ = ::geteuid();
  buffer_.resize(sizeof(WireHeader) + kMaxPayload);
  return true;
}

bool QueueSocket::Receive(WireMessage* out) {
  for (;;) {
    if (batch_next_ < batch_.size()) {
      *out = std::move(batch_[batch_next_++]);
      return true;
    }
    batch_.clear();
    batch_next_ = 0;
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
        trusted = AcceptCredentials(credentials, own_uid_);
      }
    }
    if (!trusted || (msg.msg_flags & MSG_TRUNC)) continue;
    if (!ParseDatagram(std::span(buffer_.data(), static_cast<std::size_t>(n)), &batch_)) batch_.clear();
  }
}

bool SendDatagram(std::uint32_t tid, const WireHeader& header, std::span<const std::byte> payload, int timeout_ms,
                  int drain_fd, void (*drain)(void*), void* drain_context) {
  if (payload.size() > kMaxPayload || header.payload_size != payload.size()) return false;
  bool reconnected = false;
  std::shared_ptr<Connection> connection;
  for (;;) {
    connection = Connections::Get().For(tid);
    if (!connection) return false;
    std::lock_guard lock(connection->mutex);
    if (!connection->HasBacklog()) {
      iovec iov[2] = {{const_cast<WireHeader*>(&header), sizeof(header)},
                      {const_cast<std::byte*>(payload.data()), payload.size()}};
      msghdr msg{};
      msg.msg_iov = iov;
      msg.msg_iovlen = payload.empty() ? 1 : 2;
      ssize_t n;
      do {
        n = ::sendmsg(connection->fd, &msg, MSG_DONTWAIT | MSG_NOSIGNAL);
      } while (n < 0 && errno == EINTR);
      if (n >= 0) return true;
      if (errno == ECONNREFUSED || errno == ENOTCONN) {
        // The queue went away, or a new thread with that id bound a new socket.
        connection->broken = true;
        Connections::Get().Forget(tid, connection);
        if (reconnected) return false;
        reconnected = true;
        continue;
      }
      if (errno != EAGAIN) return false;
    }
    const auto* bytes = reinterpret_cast<const std::byte*>(&header);
    connection->backlog.insert(connection->backlog.end(), bytes, bytes + sizeof(header));
    connection->backlog.insert(connection->backlog.end(), payload.begin(), payload.end());
    break;
  }
  Connections::Get().BacklogAdded();
  // A receiver that stays far behind makes its senders wait rather than grow without bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    {
      std::lock_guard lock(connection->mutex);
      if (connection->broken) return false;
      if (connection->backlog.size() - connection->head <= kBacklogLimit) return true;
      if (connection->Flush()) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pollfd fds[2] = {{connection->fd, POLLOUT, 0}, {drain_fd, POLLIN, 0}};
    ::poll(fds, drain_fd >= 0 ? 2 : 1, 20);
    if (drain) drain(drain_context);
  }
}

}  // namespace vemo::win
