/*
 * Polls a descriptor once with a zero timeout, so asking never blocks.
 */
#include <base/unique_fd.h>

#include <poll.h>

namespace vemo {

bool IsReadableNow(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

}  // namespace vemo
