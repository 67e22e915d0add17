#include <base/atomic_file.h>

#include "temp_file.h"

#include <base/error.h>
#include <base/vpath.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace vemo {

namespace {

std::string TempPrefix(const std::filesystem::path& target) { return "." + target.filename().string() + ".vemo-tmp-"; }

// The writer's process id from the rest of a temporary's name ("<pid>-XXXXXX"); 0 when there is none.
pid_t WriterOf(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || rest.size() != dash + 7) return 0;
  pid_t pid = 0;
  for (char c : rest.substr(0, dash)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// A save killed between writing its temporary and renaming it leaves the temporary behind. Only
// temporaries whose writer has ended are removed: one that is alive may be writing right now.
void RemoveStaleTemps(const std::filesystem::path& target) {
  const std::string prefix = TempPrefix(target);
  auto folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const pid_t writer = WriterOf(std::string_view(name).substr(prefix.size()));
    if (writer > 0 && !ProcessAlive(writer)) ::unlink(it->path().c_str());
  }
}

}  // namespace

UniqueFd CreateTempBeside(const std::filesystem::path& target, std::filesystem::path& tempPath) {
  // The writer's process id in the name tells a later save whether the temporary can still be in use.
  std::string pattern = (target.parent_path() / (TempPrefix(target) + std::to_string(::getpid()) + "-XXXXXX")).string();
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
  RemoveStaleTemps(target);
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
