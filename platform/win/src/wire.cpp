#include "wire.h"

#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "../../ipc/src/session_paths.h"

namespace vemo::win {
namespace {

bool FillAddress(const std::string& path, sockaddr_un* address) {
  if (path.size() >= sizeof(address->sun_path)) return false;
  std::memset(address, 0, sizeof(*address));
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Connected sockets to the queues this process sends to. A connected datagram socket lets the
// sender poll for room in the receiver's queue.
class Connections {
 public:
  static Connections& Get() {
    static std::mutex mutex;
    static Connections* connections = nullptr;
    std::lock_guard lock(mutex);
    if (!connections || connections->pid_ != ::getpid()) connections = new Connections();  // a fork starts afresh
    return *connections;
  }

  std::shared_ptr<int> For(std::uint32_t tid) {
    std::lock_guard lock(mutex_);
    auto it = sockets_.find(tid);
    if (it != sockets_.end()) return it->second;
    sockaddr_un address{};
    if (!FillAddress(QueueSocketPath(tid), &address)) return nullptr;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return nullptr;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      ::close(fd);
      return nullptr;
    }
    auto socket = std::shared_ptr<int>(new int(fd), [](int* p) {
      ::close(*p);
      delete p;
    });
    sockets_[tid] = socket;
    return socket;
  }

  void Forget(std::uint32_t tid, const std::shared_ptr<int>& socket) {
    std::lock_guard lock(mutex_);
    auto it = sockets_.find(tid);
    if (it != sockets_.end() && it->second == socket) sockets_.erase(it);
  }

 private:
  Connections() : pid_(::getpid()) {}
  pid_t pid_;
  std::mutex mutex_;
  std::map<std::uint32_t, std::shared_ptr<int>> sockets_;
};

}  // namespace

bool AcceptCredentials(const ucred& credentials, uid_t own_uid) { return credentials.uid == own_uid; }

bool ParseDatagram(std::span<const std::byte> bytes, WireMessage* out) {
  if (bytes.size() < sizeof(WireHeader)) return false;
  WireHeader header;
  std::memcpy(&header, bytes.data(), sizeof(header));
  if (header.magic != kWireMagic || header.version != kWireVersion) return false;
  if (header.kind < WireKind::kPost || header.kind > WireKind::kSync) return false;
  if (header.payload_size > kMaxPayload || header.payload_size != bytes.size() - sizeof(WireHeader)) return false;
  out->header = header;
  out->payload.assign(bytes.begin() + sizeof(WireHeader), bytes.end());
  return true;
}

std::string QueueSocketPath(std::uint32_t tid) {
  return ipc::RuntimeFolderForSections() + "/q-" + std::to_string(tid);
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
  buffer_.resize(sizeof(WireHeader) + kMaxPayload);
  return true;
}

bool QueueSocket::Receive(WireMessage* out) {
  for (;;) {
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
        trusted = AcceptCredentials(credentials, ::geteuid());
      }
    }
    if (!trusted || (msg.msg_flags & MSG_TRUNC)) continue;
    if (ParseDatagram(std::span(buffer_.data(), static_cast<std::size_t>(n)), out)) return true;
  }
}

bool SendDatagram(std::uint32_t tid, const WireHeader& header, std::span<const std::byte> payload, int timeout_ms,
                  int drain_fd, void (*drain)(void*), void* drain_context) {
  if (payload.size() > kMaxPayload) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool reconnected = false;
  for (;;) {
    auto socket = Connections::Get().For(tid);
    if (!socket) return false;
    iovec iov[2] = {{const_cast<WireHeader*>(&header), sizeof(header)},
                    {const_cast<std::byte*>(payload.data()), payload.size()}};
    msghdr msg{};
    msg.msg_iov = iov;
    msg.msg_iovlen = payload.empty() ? 1 : 2;
    const ssize_t n = ::sendmsg(*socket, &msg, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0) return true;
    if (errno == EINTR) continue;
    if (errno == ECONNREFUSED || errno == ENOTCONN) {
      // The queue went away, or a new thread with that id bound a new socket.
      Connections::Get().Forget(tid, socket);
      if (reconnected) return false;
      reconnected = true;
      continue;
    }
    if (errno != EAGAIN) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{*socket, POLLOUT, 0}, {drain_fd, POLLIN, 0}};
    ::poll(fds, drain_fd >= 0 ? 2 : 1, static_cast<int>(std::min<long>(left.count(), 50)));
    if (drain) drain(drain_context);
  }
}

}  // namespace vemo::win
