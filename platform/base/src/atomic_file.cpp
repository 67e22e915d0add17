#include <base/atomic_file.h>

#include "temp_file.h"

#include <base/error.h>
#include <base/vpath.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace vemo {

UniqueFd CreateTempBeside(const std::filesystem::path& target, std::filesystem::path& tempPath) {
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".vemo-tmp-XXXXXX")).string();
  UniqueFd fd(mkostemp(pattern.data(), O_CLOEXEC));
  if (fd) tempPath = pattern;
  return fd;
}

bool SyncParentFolder(const std::filesystem::path& path) {
  auto parent = path.parent_path();
  if (parent.empty()) parent = ".";
  UniqueFd dir(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir && fsync(dir.Get()) == 0;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SaveFileAtomically(const std::filesystem::path& target, std::span<const std::byte> data) {
  std::filesystem::path temp;
  UniqueFd fd = CreateTempBeside(target, temp);
  if (!fd) return FailWithErrno(false, errno);
  // Keep the permissions of the file being replaced; a new file gets 0644 (mkostemp makes 0600).
  struct stat old {};
  fchmod(fd.Get(), stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  if (!WriteAll(fd.Get(), data.data(), data.size()) || fsync(fd.Get()) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    return FailWithErrno(false, error);
  }
  fd.Reset();
  if (rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    return FailWithErrno(false, error);
  }
  SyncParentFolder(target);
  return true;
}

bool SaveFileAtomically(const std::filesystem::path& target, std::string_view data) {
  return SaveFileAtomically(target, std::as_bytes(std::span(data.data(), data.size())));
}

bool SaveVirtualFileAtomically(std::wstring_view path, std::span<const std::byte> data) {
  const auto host = ResolveAnyPath(path);
  return host && SaveFileAtomically(*host, data);
}

bool SaveVirtualFileAtomically(std::wstring_view path, std::string_view data) {
  return SaveVirtualFileAtomically(path, std::as_bytes(std::span(data.data(), data.size())));
}

}  // namespace vemo
