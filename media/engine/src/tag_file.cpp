/*
 * Gives the tag readers bytes from a file or from memory. A TagFile owns its descriptor and reads
 * at explicit offsets; FileByteSource turns that into a forward stream with a buffer, and
 * MemoryByteSource does the same over a block it does not own. Both streams skip by moving a
 * position, and a read past the end comes back short.
 */
#include "tag_file.h"

#include <base/vpath.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>

// Not blocking: a pipe under a music name must not hang the list; reading it then fails.
TagFile::TagFile(const wchar_t* path)
    : fd_(vemo::OpenAnyPath(std::wstring_view(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}

std::optional<std::uint64_t> TagFile::Size() const {
  struct stat status {};
  if (fd_ < 0 || ::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

TagFile::~TagFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t TagFile::ReadSome(std::uint64_t offset, void* out, std::size_t count) const {
  if (fd_ < 0) return 0;
  std::size_t done = 0;
  auto* bytes = static_cast<std::uint8_t*>(out);
  while (done < count) {
    // pread leaves the descriptor's own position alone, so reads at different offsets do not
    // disturb each other. A short read is continued; end of file or an error ends the loop with
    // what has arrived.
    const ssize_t got = ::pread(fd_, bytes + done, count - done, static_cast<off_t>(offset + done));
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool TagFile::ReadAt(std::uint64_t offset, void* out, std::size_t count) const {
  return ReadSome(offset, out, count) == count;
}

std::size_t FileByteSource::Read(void* out, std::size_t count) {
  auto* bytes = static_cast<std::uint8_t*>(out);
  std::size_t done = 0;
  while (done < count) {
    // Skip moves position_ without touching the buffer, so this test decides whether the buffer
    // still covers it. With bytes 0 to 4095 loaded, position 5000 leads to a refill.
    if (position_ >= buffer_start_ && position_ < buffer_start_ + buffer_size_) {
      const std::size_t at = static_cast<std::size_t>(position_ - buffer_start_);
      const std::size_t take = std::min(count - done, buffer_size_ - at);
      std::memcpy(bytes + done, buffer_ + at, take);
      done += take;
      position_ += take;
      continue;
    }
    // Large requests go straight to the caller's memory. The buffer stays valid, since its start
    // and size are unchanged.
    if (count - done >= sizeof buffer_) {
      const std::size_t got = file_.ReadSome(position_, bytes + done, count - done);
      done += got;
      position_ += got;
      break;
    }
    buffer_start_ = position_;
    buffer_size_ = file_.ReadSome(position_, buffer_, sizeof buffer_);
    if (buffer_size_ == 0) break;
  }
  return done;
}

std::size_t MemoryByteSource::Read(void* out, std::size_t count) {
  // A skip may have moved past the end; without this test size_ - position_ would wrap to a huge
  // count.
  if (position_ >= size_) return 0;
  const std::size_t take = std::min<std::uint64_t>(count, size_ - position_);
  std::memcpy(out, bytes_ + position_, take);
  position_ += take;
  return take;
}
