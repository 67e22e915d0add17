/*
 * Keeps numbered disk slots in step with a mount table. Start opens the table, applies it once on
 * the caller's thread without broadcasts, then starts a thread that sleeps in poll. On each
 * wake-up that thread reads the whole table again and passes it to Apply. Apply picks the
 * removable volumes, lets DiskSlots work out what came and went, makes or removes the links, and
 * then logs and broadcasts the changes. The slots are the state shared with callers of Disks(), so
 * both sides take the mutex.
 */
#include <diskwatch/disk_watcher.h>

#include "disk_links.h"
#include "udev_devices.h"

#include <base/strings.h>
#include <base/unique_fd.h>
#include <base/vpath.h>
#include <win/dbt.h>
#include <win/queue.h>
#include <win/window.h>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

namespace vemo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProcMountInfo = "/proc/self/mountinfo";
// A mount table that is a plain file is also looked at this often, in case a change slipped by.
constexpr int kFilePollMs = 1000;

// An empty USER counts as unset, and the password database is asked next. An empty result makes
// DiskWatcherOptionsFromEnvironment set no default media folders.
std::string UserName() {
  if (const char* user = std::getenv("USER"); user && *user) return user;
  if (const passwd* entry = ::getpwuid(::getuid())) return entry->pw_name;
  return {};
}

// Empty parts are dropped: "/a::/b" gives "/a" and "/b", and an empty list gives no folders.
std::vector<fs::path> SplitDirs(const std::string& list) {
  std::vector<fs::path> dirs;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    if (end > start) dirs.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return dirs;
}

// True when `path` lies strictly below `folder`.
bool IsInside(const fs::path& path, const fs::path& folder) {
  // Whole path elements are compared, not characters, so "/media/patty" is not inside
  // "/media/pat". A path equal to the folder is not inside it either, because no element is left
  // after the loop.
  const fs::path p = path.lexically_normal();
  const fs::path f = folder.lexically_normal();
  auto pi = p.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    if (fi->empty() && std::next(fi) == f.end()) break;  // a trailing separator
    if (pi == p.end() || *pi != *fi) return false;
  }
  return pi != p.end() && !pi->empty();
}

void DefaultLog(const std::string& line) {
  if (const char* flag = std::getenv("VEMO_LOG"); flag && std::string(flag) == "1") {
    std::fprintf(stderr, "diskwatch: %s\n", line.c_str());
  }
}

// Reads with explicit offsets from 0, so the same open descriptor can be read in full again and
// again. After a failure `out` may hold part of the text.
bool ReadAll(int fd, std::string* out) {
  out->clear();
  char buffer[8192];
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    out->append(buffer, static_cast<std::size_t>(got));
    offset += got;
  }
}

}  // namespace

DiskWatcherOptions DiskWatcherOptionsFromEnvironment() {
  DiskWatcherOptions options;
  const char* table = std::getenv("VEMO_MOUNTINFO");
  options.mountInfo = table && *table ? fs::path(table) : fs::path(kProcMountInfo);
  // A variable that is set but empty still counts here: it gives an empty list, which turns the
  // media-folder rule off.
  if (const char* dirs = std::getenv("VEMO_MEDIA_DIRS"); dirs) {
    options.mediaDirs = SplitDirs(dirs);
  } else if (const std::string user = UserName(); !user.empty()) {
    options.mediaDirs = {fs::path("/media") / user, fs::path("/run/media") / user};
  }
  return options;
}

class DiskWatcher::Impl {
 public:
  explicit Impl(DiskWatcherOptions options) : options_(std::move(options)) {
    if (!options_.log) options_.log = DefaultLog;
  }
  ~Impl() { Stop(); }

  bool Start() {
    if (thread_.joinable()) return true;
    // Decides how changes are noticed: a table under /proc signals them through poll on its open
    // descriptor, a plain file needs inotify and a regular look.
    isProc_ = options_.mountInfo.string().starts_with("/proc/");
    if (isProc_) {
      table_.Reset(::open(options_.mountInfo.c_str(), O_RDONLY | O_CLOEXEC));
      if (!table_) {
        options_.log("cannot open the mount table " + options_.mountInfo.string());
        return false;
      }
    } else {
      // A rewritten file is often a new file renamed over the old one: watch its folder.
      tableWatch_.Reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
      const fs::path folder =
          options_.mountInfo.parent_path().empty() ? fs::path(".") : options_.mountInfo.parent_path();
      // Without inotify the watcher still works, since Run looks at a plain file every
      // kFilePollMs.
      if (tableWatch_) {
        inotify_add_watch(tableWatch_.Get(), folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE);
      }
    }
    std::string text;
    // The folder watch is already set at this point, so a file change between this read and the
    // first poll waits in the queue. A failure here returns before any link or slot is touched.
    if (!ReadTable(&text)) {
      options_.log("cannot read the mount table " + options_.mountInfo.string());
      return false;
    }
    stop_.Reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!stop_) return false;
    // KindOf relies on this: either options_.deviceKind is set or udev_ is not null.
    if (!options_.deviceKind) udev_ = std::make_unique<diskwatch::UdevDevices>();
    // Must come before Apply, or a link of an earlier run could still stand at an entry that Apply
    // wants to use.
    diskwatch::RemoveStaleLinks(options_.log);
    // Volumes mounted before the start get slots, links and log lines but no broadcast. Disks()
    // already lists them when Start returns.
    Apply(text, /*announce=*/false);
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  // Wakes poll through the eventfd and waits for the thread to end. Slots are left as they are.
  // The log callback must not call this, because it also runs on the watcher thread, which cannot
  // join itself.
  void Stop() {
    if (!thread_.joinable()) return;
    const std::uint64_t one = 1;
    (void)::write(stop_.Get(), &one, sizeof one);
    thread_.join();
  }

  std::vector<SlottedVolume> Disks() const {
    std::lock_guard lock(mutex_);
    return slots_.Disks();
  }

 private:
  bool ReadTable(std::string* text) {
    if (isProc_) return ReadAll(table_.Get(), text);
    // Opened anew for each read, because a file renamed over the old one is a different file that
    // an old descriptor would never show.
    UniqueFd fd(::open(options_.mountInfo.c_str(), O_RDONLY | O_CLOEXEC));
    return fd && ReadAll(fd.Get(), text);
  }

  void Run() {
    std::vector<pollfd> fds;
    // The stop descriptor has to stay first, as the loop tests fds[0] for it.
    fds.push_back({stop_.Get(), POLLIN, 0});
    if (isProc_) {
      fds.push_back({table_.Get(), POLLPRI, 0});
    } else if (tableWatch_) {
      fds.push_back({tableWatch_.Get(), POLLIN, 0});
    }
    if (udev_ && udev_->EventFd() >= 0) fds.push_back({udev_->EventFd(), POLLIN, 0});
    for (;;) {
      const int ready = ::poll(fds.data(), fds.size(), isProc_ ? -1 : kFilePollMs);
      // A poll interrupted by a signal is harmless: it only leads to one more look at the table.
      if (ready < 0 && errno != EINTR) break;
      if (fds[0].revents) break;
      // What the events say does not matter, but they must be taken or poll would return at once
      // forever. Taking them before the table is read means that a later change leaves a new event
      // behind.
      if (tableWatch_) {
        char buffer[4096];
        while (::read(tableWatch_.Get(), buffer, sizeof buffer) > 0) {
        }
      }
      if (udev_) udev_->DrainEvents();
      std::string text;
      // A failed read keeps the last state, so a table file that is missing for a moment while it
      // is replaced does not remove the disks.
      if (ReadTable(&text)) Apply(text, /*announce=*/true);
    }
  }

  // The answer for the device wins over the folder rule. A tmpfs at /media/pat/ram has no block
  // device, so udev gives no kind and the folder makes it a USB disk. No kind at all means the
  // mount is not a removable disk.
  std::optional<DiskKind> KindOf(const MountEntry& mount) const {
    const std::optional<DiskKind> device = options_.deviceKind ? options_.deviceKind(mount) : udev_->KindOf(mount);
    if (device) return device;
    for (const fs::path& folder : options_.mediaDirs) {
      if (IsInside(mount.mountPoint, folder)) return DiskKind::kUsb;
    }
    return std::nullopt;
  }

  std::vector<Volume> Volumes(const std::vector<MountEntry>& mounts) const {
    std::vector<Volume> volumes;
    std::set<std::pair<unsigned, unsigned>> devices;
    const fs::path root = VirtualRoot();
    for (const MountEntry& mount : mounts) {
      // The file system that holds the root itself (the system disk) is never a removable disk.
      if (mount.mountPoint == root || IsInside(root, mount.mountPoint) || mount.mountPoint == "/") continue;
      const auto kind = KindOf(mount);
      if (!kind) continue;
      // A device mounted twice (a bind mount) is one volume, at its first mount.
      if (!devices.insert({mount.major, mount.minor}).second) continue;
      // Different devices can be mounted over each other at one path. The path is listed once, for
      // the first device accepted there.
      if (std::any_of(volumes.begin(), volumes.end(),
                      [&](const Volume& volume) { return volume.mountPoint == mount.mountPoint; })) {
        continue;
      }
      volumes.push_back({mount.mountPoint, *kind});
    }
    return volumes;
  }

  void Apply(const std::string& text, bool announce) {
    const std::vector<Volume> volumes = Volumes(ParseMountInfo(text));
    std::vector<Volume> leftOut;
    std::vector<SlotChange> done;
    {
      // Held while slots and links change together, so Disks() does not return a half-made update.
      // If MakeLink calls the log callback, that happens under this lock, so the callback must not
      // call Disks().
      std::lock_guard lock(mutex_);
      const auto changes = slots_.Update(volumes, diskwatch::EntryOccupied, &leftOut);
      for (const SlotChange& change : changes) {
        const auto& disk = change.disk;
        if (!change.arrived) {
          diskwatch::RemoveLink(disk.volume.kind, disk.slot);
          done.push_back(change);
        } else if (diskwatch::MakeLink(disk.volume.kind, disk.slot, disk.volume.mountPoint, options_.log)) {
          done.push_back(change);
        } else {
          // Without a link the volume gives its slot back, and it is neither logged as arrived nor
          // broadcast.
          slots_.Release(disk.volume.kind, disk.slot);
        }
      }
    }
    LogLeftOut(leftOut);
    // Runs after the lock is released: a broadcast waits for other windows, and one of them may
    // ask for Disks() while it handles the message.
    for (const SlotChange& change : done) {
      const auto& disk = change.disk;
      const std::wstring device = DiskDeviceName(disk.volume.kind, disk.slot);
      options_.log(WideToUtf8(device) + (change.arrived ? " arrived: " : " removed: ") +
                   disk.volume.mountPoint.string() + " as \\" + WideToUtf8(DiskEntryName(disk.volume.kind, disk.slot)));
      if (announce) Broadcast(change.arrived ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, device);
    }
  }

  // Each volume without a slot is logged once while it stays mounted.
  void LogLeftOut(const std::vector<Volume>& leftOut) {
    std::set<fs::path> now;
    for (const Volume& volume : leftOut) {
      now.insert(volume.mountPoint);
      if (!loggedLeftOut_.contains(volume.mountPoint)) {
        options_.log("no free " + std::string(volume.kind == DiskKind::kUsb ? "USB disk" : "SD card") +
                     " slot: ignoring " + volume.mountPoint.string());
      }
    }
    // Volumes that have gone or found a slot drop out here, so they are logged again if they are
    // left out later.
    loggedLeftOut_ = std::move(now);
  }

  // The timeout limits how long a window that does not answer can hold up the watcher thread, and
  // with it Stop. The result is not used, so a broadcast that fails is not repeated.
  void Broadcast(WPARAM event, const std::wstring& device) {
    win::PortBroadcast port(device);
    DWORD_PTR result = 0;
    SendMessageTimeout(HWND_BROADCAST, WM_DEVICECHANGE, event, port.Param(), SMTO_ABORTIFHUNG,
                       options_.broadcastTimeoutMs, &result);
  }

  DiskWatcherOptions options_;
  bool isProc_ = false;
  UniqueFd table_;
  UniqueFd tableWatch_;
  UniqueFd stop_;
  std::unique_ptr<diskwatch::UdevDevices> udev_;
  // Guards slots_, which the watcher thread changes while other threads read it through Disks().
  mutable std::mutex mutex_;
  DiskSlots slots_;
  // Needs no lock: Apply uses it first on the thread that calls Start, before the watcher thread
  // exists, and then on the watcher thread alone.
  std::set<fs::path> loggedLeftOut_;
  // Being joinable is the "started" flag that Start and Stop go by.
  std::thread thread_;
};

DiskWatcher::DiskWatcher(DiskWatcherOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
DiskWatcher::~DiskWatcher() = default;
bool DiskWatcher::Start() { return impl_->Start(); }
void DiskWatcher::Stop() { impl_->Stop(); }
std::vector<SlottedVolume> DiskWatcher::Disks() const { return impl_->Disks(); }

// A well-formed name is not enough: "\Storage Card" stands for number 11, but that is returned
// only while an SD card holds slot 1.
std::optional<int> DiskWatcher::DiskNumberOf(std::wstring_view entry) const {
  const auto number = DiskNumberOfEntry(entry);
  if (!number) return std::nullopt;
  for (const SlottedVolume& disk : Disks()) {
    if (DiskNumber(disk.volume.kind, disk.slot) == *number) return number;
  }
  return std::nullopt;
}

}  // namespace vemo
