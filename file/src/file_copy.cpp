/*
 * Copies one regular file so that the target name never shows a half-written file. The data goes
 * chunk by chunk into a hidden temporary file beside the target, which is renamed over it only
 * when all is written. Cancel is tested before each chunk, and a cancelled or failed copy removes
 * the temporary file and leaves an existing target as it was.
 */
#include "file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace vemo::file {
namespace {

// Small enough that a cancel is seen within a few milliseconds on a slow disk.
constexpr std::size_t kChunkBytes = 4u << 20;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Reports a failed close, which the destructor can't. The member is cleared first, so the
  // descriptor isn't closed twice.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// A hidden temporary file in the target's folder; its name starts with '.' so that listings and
// the browser never show it.
int CreateTemp(const std::filesystem::path& target, std::filesystem::path& tempPath) {
  const std::string name = target.filename().string();
  for (const std::string& pattern : {"." + name + ".vemo-tmp-XXXXXX", std::string(".vemo-copy-XXXXXX")}) {
    // The pattern adds 17 bytes to the name, so names over 238 bytes fall through to the short
    // pattern.
    if (pattern.size() > 255) continue;
    std::string path = (target.parent_path() / pattern).string();
    // Writes the chosen name back into path.
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) {
      tempPath = path;
      return fd;
    }
    if (errno != ENAMETOOLONG) return -1;
  }
  return -1;
}

// One chunk: the kernel's copy first, plain reads and writes where it is not offered.
ssize_t CopyChunk(int from, int to, std::size_t bytes, bool& plain, std::vector<char>& buffer) {
  if (!plain) {
    // Null offsets move both file positions, so plain reads can take over mid-file.
    const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, bytes, 0);
    if (copied >= 0) return copied;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
    plain = true;
  }
  if (buffer.empty()) buffer.resize(1u << 20);
  const ssize_t got = ::read(from, buffer.data(), std::min(bytes, buffer.size()));
  if (got <= 0) return got;
  for (ssize_t written = 0; written < got;) {
    const ssize_t now = ::write(to, buffer.data() + written, static_cast<std::size_t>(got - written));
    if (now < 0) {
      // Retried here, as returning would lose bytes already read.
      if (errno == EINTR) continue;
      return -1;
    }
    written += now;
  }
  return got;
}

}  // namespace

CopyResult CopyHostFile(const std::filesystem::path& source, const std::filesystem::path& target,
                        const std::atomic<bool>& cancel,
                        const std::function<void(std::uint64_t done, std::uint64_t size)>& progress) {
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (in.get() < 0 || ::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return CopyResult::kFailed;
  std::filesystem::path tempPath;
  Fd out(CreateTemp(target, tempPath));
  if (out.get() < 0) return CopyResult::kFailed;

  const auto size = static_cast<std::uint64_t>(info.st_size);
  std::uint64_t done = 0;
  bool plain = false;
  std::vector<char> buffer;
  CopyResult result = CopyResult::kDone;
  for (;;) {
    if (cancel.load()) {
      result = CopyResult::kCancelled;
      break;
    }
    const ssize_t copied = CopyChunk(in.get(), out.get(), kChunkBytes, plain, buffer);
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0) {
      result = CopyResult::kFailed;
      break;
    }
    // Zero is the end of the file; an empty source gives an empty target.
    if (copied == 0) break;
    done += static_cast<std::uint64_t>(copied);
    if (progress) progress(done, size);
  }
  // The temporary file starts out private to its owner, so the source's permissions are set before
  // the rename.
  if (result == CopyResult::kDone) {
    ::fchmod(out.get(), info.st_mode & 0777);
    // Some write errors appear only at close, so the rename waits for it.
    if (!out.Close() || ::rename(tempPath.c_str(), target.c_str()) != 0) result = CopyResult::kFailed;
  }
  if (result != CopyResult::kDone) ::unlink(tempPath.c_str());
  return result;
}

}  // namespace vemo::file
