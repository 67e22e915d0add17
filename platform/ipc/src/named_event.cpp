// Events shared by the processes of a session (see NamedEvent in sync_objects.h).
#include "sync_objects.h"

#include <base/error.h>
#include <ipc/session.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>

namespace vemo {

namespace {

constexpr mode_t kAutoResetMode = 0600;
constexpr mode_t kManualResetMode = 0620;

std::atomic<unsigned> g_tempCounter{0};

UniqueFd OpenExisting(const std::filesystem::path& path, bool& manualReset) {
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
  if (!fd) return fd;
  struct stat info {};
  if (fstat(fd.Get(), &info) != 0 || !S_ISFIFO(info.st_mode) || info.st_uid != geteuid()) {
    errno = EACCES;
    return UniqueFd();
  }
  manualReset = (info.st_mode & 0777) == kManualResetMode;
  return fd;
}

}  // namespace

std::shared_ptr<NamedEvent> NamedEvent::OpenOrCreate(const std::string& name, bool manualReset, bool initialState,
                                                     bool& created) {
  created = false;
  const auto folder = RuntimeDir();
  if (folder.empty()) return nullptr;
  const auto path = folder / ("event." + EncodeObjectName(name));
  for (int attempt = 0; attempt < 8; ++attempt) {
    bool existingManual = false;
    UniqueFd fd = OpenExisting(path, existingManual);
    if (fd) return std::make_shared<NamedEvent>(std::move(fd), existingManual);
    if (errno != ENOENT) return FailWithErrno(std::shared_ptr<NamedEvent>(), errno);

    // Made under a temporary name with its final mode, then linked into place, so that no
    // process ever opens a half-made event and exactly one creator wins.
    const auto temp = folder / ("tmp.event." + std::to_string(getpid()) + "." + std::to_string(g_tempCounter++));
    const mode_t mode = manualReset ? kManualResetMode : kAutoResetMode;
    if (mkfifo(temp.c_str(), mode) != 0) return FailWithErrno(std::shared_ptr<NamedEvent>(), errno);
    if (chmod(temp.c_str(), mode) != 0) {
      const int error = errno;
      unlink(temp.c_str());
      return FailWithErrno(std::shared_ptr<NamedEvent>(), error);
    }
    // Open before linking, so the initial state is in the pipe before anyone else can see it.
    UniqueFd own(::open(temp.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    auto event = own ? std::make_shared<NamedEvent>(std::move(own), manualReset) : nullptr;
    if (event && initialState) event->Set();
    const bool linked = event && link(temp.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    unlink(temp.c_str());
    if (linked) {
      created = true;
      return event;
    }
    if (!event) return FailWithErrno(std::shared_ptr<NamedEvent>(), linkError);
    if (linkError != EEXIST) return FailWithErrno(std::shared_ptr<NamedEvent>(), linkError);
    // Someone else created it meanwhile: open theirs.
  }
  SetLastError(ERROR_ACCESS_DENIED);
  return nullptr;
}

bool NamedEvent::Drain() {
  bool took = false;
  char buffer[64];
  for (;;) {
    const ssize_t n = ::read(fd_.Get(), buffer, sizeof buffer);
    if (n > 0) {
      took = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return took;
  }
}

bool NamedEvent::TryAcquire() { return manualReset_ ? IsReadableNow(fd_.Get()) : Drain(); }

void NamedEvent::UndoAcquire() {
  if (!manualReset_) Set();
}

bool NamedEvent::Set() {
  if (IsReadableNow(fd_.Get())) return true;
  // A full pipe (EAGAIN) means the event is set already.
  if (::write(fd_.Get(), "s", 1) != 1 && errno != EAGAIN) return FailWithErrno(false, errno);
  return true;
}

bool NamedEvent::Reset() {
  Drain();
  return true;
}

}  // namespace vemo
