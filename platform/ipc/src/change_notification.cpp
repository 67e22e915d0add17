// Folder-change notifications on inotify.
//
// The handle's pollable descriptor is an epoll set holding the inotify descriptor and a latch
// (an eventfd). Waiters wake when inotify has events; TryAcquire reads them, and when one matches
// the filter it sets the latch, which keeps the handle signalled until it is re-armed.
#include <ipc/change_notification.h>

#include <base/error.h>
#include <base/handle.h>
#include <base/unique_fd.h>
#include <base/vpath.h>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

namespace vemo {
namespace {

constexpr DWORD kNameFilters = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME;
constexpr DWORD kKnownFilters = kNameFilters | FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_LAST_ACCESS |
                                FILE_NOTIFY_CHANGE_CREATION | FILE_NOTIFY_CHANGE_SECURITY;
constexpr std::uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// Deep trees end somewhere; a subtree watch covers this many levels below its folder.
constexpr int kMaxSubtreeDepth = 32;

std::uint32_t InotifyMask(DWORD filter, bool subtree) {
  std::uint32_t mask = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
  if (filter & (kNameFilters | FILE_NOTIFY_CHANGE_CREATION)) mask |= kNameEvents;
  if (filter & (FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY)) mask |= IN_ATTRIB;
  if (filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) mask |= IN_MODIFY | IN_CLOSE_WRITE;
  if (filter & FILE_NOTIFY_CHANGE_LAST_ACCESS) mask |= IN_ACCESS;
  // New subfolders must be seen to be watched in turn.
  if (subtree) mask |= IN_CREATE | IN_MOVED_TO;
  return mask;
}

// Which name filters an entry's change concerns: a folder (or a link to one), a file, or both
// when the entry is gone and its kind can no longer be told.
DWORD NameKind(const std::filesystem::path& entry, std::uint32_t eventMask) {
  if (eventMask & IN_ISDIR) return FILE_NOTIFY_CHANGE_DIR_NAME;
  struct stat info {};
  if (::stat(entry.c_str(), &info) == 0) {
    return S_ISDIR(info.st_mode) ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME;
  }
  if (::lstat(entry.c_str(), &info) == 0) return FILE_NOTIFY_CHANGE_FILE_NAME;  // a dangling link
  return kNameFilters;
}

class ChangeNotification final : public KernelObject {
 public:
  ChangeNotification(UniqueFd inotify, UniqueFd latch, UniqueFd epoll, DWORD filter, bool subtree)
      : inotify_(std::move(inotify)),
        latch_(std::move(latch)),
        epoll_(std::move(epoll)),
        filter_(filter),
        subtree_(subtree) {}

  static std::shared_ptr<ChangeNotification> Create(const std::filesystem::path& folder, DWORD filter, bool subtree) {
    UniqueFd inotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!inotify) return FailWithErrno(std::shared_ptr<ChangeNotification>(), errno);
    UniqueFd latch(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!latch) return FailWithErrno(std::shared_ptr<ChangeNotification>(), errno);
    UniqueFd epoll(epoll_create1(EPOLL_CLOEXEC));
    if (!epoll) return FailWithErrno(std::shared_ptr<ChangeNotification>(), errno);
    for (const int fd : {inotify.Get(), latch.Get()}) {
      epoll_event event{};
      event.events = EPOLLIN;
      event.data.fd = fd;
      if (epoll_ctl(epoll.Get(), EPOLL_CTL_ADD, fd, &event) != 0) {
        return FailWithErrno(std::shared_ptr<ChangeNotification>(), errno);
      }
    }
    auto object =
        std::make_shared<ChangeNotification>(std::move(inotify), std::move(latch), std::move(epoll), filter, subtree);
    const int top = object->AddWatch(folder);
    if (top < 0) {
      SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
      return nullptr;
    }
    object->top_ = top;
    if (subtree) object->AddSubfolders(folder, 1);
    return object;
  }

  int PollFd() const override { return epoll_.Get(); }

  // Stays signalled until re-armed, so taking the signal does not consume it.
  bool TryAcquire() override {
    std::lock_guard lock(mutex_);
    const bool signalled = IsReadableNow(latch_.Get());
    if (ReadEvents()) {
      // A change read while the handle is still signalled must survive the coming re-arm.
      if (signalled) changedSinceSignal_ = true;
      SetLatch();
    }
    return IsReadableNow(latch_.Get());
  }

  void Rearm() {
    std::lock_guard lock(mutex_);
    std::uint64_t value = 0;
    (void)::read(latch_.Get(), &value, sizeof value);
    if (changedSinceSignal_) SetLatch();
    changedSinceSignal_ = false;
  }

 private:
  int AddWatch(const std::filesystem::path& folder) {
    const int wd = inotify_add_watch(inotify_.Get(), folder.c_str(), InotifyMask(filter_, subtree_));
    if (wd >= 0) folders_[wd] = folder;
    return wd;
  }

  // Watches the folders below `folder`, never through links, so a link loop cannot run away.
  void AddSubfolders(const std::filesystem::path& folder, int depth) {
    if (depth > kMaxSubtreeDepth) return;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      std::error_code kindError;
      if (!it->is_directory(kindError) || it->is_symlink(kindError)) continue;
      if (AddWatch(it->path()) >= 0) AddSubfolders(it->path(), depth + 1);
    }
  }

  int DepthOf(const std::filesystem::path& folder) const {
    const auto top = folders_.find(top_);
    if (top == folders_.end()) return kMaxSubtreeDepth + 1;
    const auto relative = folder.lexically_relative(top->second);
    return static_cast<int>(std::distance(relative.begin(), relative.end()));
  }

  // Reads every queued event; true when one of them is a change the filter asks for.
  bool ReadEvents() {
    bool matched = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(inotify_.Get(), buffer, sizeof buffer);
      if (got <= 0) break;
      for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
        inotify_event event;
        std::memcpy(&event, buffer + offset, sizeof event);
        const std::size_t size = sizeof(inotify_event) + event.len;
        if (offset + static_cast<ssize_t>(size) > got) break;
        std::string name;
        if (event.len > 0)
          name.assign(buffer + offset + sizeof(inotify_event),
                      strnlen(buffer + offset + sizeof(inotify_event), event.len));
        matched = Handle(event, name) || matched;
        offset += static_cast<ssize_t>(size);
      }
    }
    return matched;
  }

  bool Handle(const inotify_event& event, const std::string& name) {
    if (event.mask & IN_Q_OVERFLOW) return true;  // changes were lost: tell the waiter something changed
    const auto folder = folders_.find(event.wd);
    if (folder == folders_.end()) return false;
    if (event.mask & IN_IGNORED) {
      const bool top = event.wd == top_;
      folders_.erase(folder);
      return top;
    }
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) return event.wd == top_;
    const std::filesystem::path entry = folder->second / name;
    if (subtree_ && (event.mask & IN_ISDIR) && (event.mask & (IN_CREATE | IN_MOVED_TO))) {
      const int depth = DepthOf(entry);
      if (depth <= kMaxSubtreeDepth && AddWatch(entry) >= 0) AddSubfolders(entry, depth + 1);
    }
    if (event.mask & kNameEvents) {
      DWORD kinds = filter_ & NameKind(entry, event.mask);
      if ((event.mask & IN_CREATE) && (filter_ & FILE_NOTIFY_CHANGE_CREATION)) kinds |= FILE_NOTIFY_CHANGE_CREATION;
      return kinds != 0;
    }
    if (event.mask & IN_ATTRIB) return (filter_ & (FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY)) != 0;
    if (event.mask & (IN_MODIFY | IN_CLOSE_WRITE)) {
      return (filter_ & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) != 0;
    }
    if (event.mask & IN_ACCESS) return (filter_ & FILE_NOTIFY_CHANGE_LAST_ACCESS) != 0;
    return false;
  }

  void SetLatch() {
    const std::uint64_t one = 1;
    (void)::write(latch_.Get(), &one, sizeof one);
  }

  UniqueFd inotify_;
  UniqueFd latch_;
  UniqueFd epoll_;
  const DWORD filter_;
  const bool subtree_;
  std::mutex mutex_;
  int top_ = -1;
  bool changedSinceSignal_ = false;
  std::map<int, std::filesystem::path> folders_;
};

}  // namespace
}  // namespace vemo

HANDLE FindFirstChangeNotificationW(LPCWSTR path, BOOL watchSubtree, DWORD filter) {
  if (path == nullptr || filter == 0 || (filter & ~vemo::kKnownFilters) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const auto folder = vemo::ResolveAnyPath(path);
  if (!folder) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto object = vemo::ChangeNotification::Create(*folder, filter, watchSubtree != FALSE);
  if (!object) return INVALID_HANDLE_VALUE;
  SetLastError(ERROR_SUCCESS);
  return vemo::RegisterHandle(std::move(object));
}

BOOL FindNextChangeNotification(HANDLE handle) {
  const auto object = vemo::LookupHandleAs<vemo::ChangeNotification>(handle);
  if (!object) return FALSE;
  object->Rearm();
  return TRUE;
}

BOOL FindCloseChangeNotification(HANDLE handle) {
  if (!vemo::LookupHandleAs<vemo::ChangeNotification>(handle)) return FALSE;
  return CloseHandle(handle);
}
