// A watch on the X connection's socket that notices the server or our client going even while the
// window thread is busy elsewhere and does not talk to the display.
#pragma once

#include <thread>

#include <base/unique_fd.h>

namespace vemo::win::x11 {

// The watch's thread as ps, top and debuggers show it.
inline constexpr char kConnectionWatchThreadName[] = "vemo-x11-watch";

class ConnectionWatch {
 public:
  using LostFn = void (*)(void* context);

  // Watches `connection` (the display's socket, which stays Xlib's) until the watch goes; `lost`
  // runs on the watch's own thread, once, when the socket reports the other end gone. Watches
  // nothing when the thread cannot be had: the loss is then noticed at the next X call as before.
  ConnectionWatch(int connection, LostFn lost, void* context);
  // Returns once the watch's thread has ended: the socket may be closed after that.
  ~ConnectionWatch();
  ConnectionWatch(const ConnectionWatch&) = delete;
  ConnectionWatch& operator=(const ConnectionWatch&) = delete;

 private:
  void Run(int connection, LostFn lost, void* context) const;

  UniqueFd stop_;
  std::thread thread_;
};

}  // namespace vemo::win::x11
