// The disk watcher: gives each removable volume a root entry and tells every program about it.
//
// A volume is a mount of a device on the USB bus (a USB disk), of an MMC/SD device (an SD card), or
// any other mount inside the media folders (VEMO_MEDIA_DIRS, colon-separated, default
// /media/$USER:/run/media/$USER), taken as a USB disk. Each gets the lowest free slot of its kind
// (disk_slots.h) and keeps it until it is unmounted; volumes past the ten USB or two SD slots are
// left out and logged. A slot whose entry somebody else made (a folder or link made by hand) is
// never used nor touched.
//
// The entry is a link "<root>\USB Disk2" -> "<runtime>/disks/USB Disk2" -> the mount point. The
// middle link in the session's runtime folder marks the entry as the watcher's own: at start the
// watcher removes every root disk entry that is a link into a runtime "disks" folder (left from an
// earlier run), and nothing else. When an entry is made, WM_DEVICECHANGE with DBT_DEVICEARRIVAL
// and a port record "DSK<n>:" is sent to every top-level window of the session; when it goes,
// DBT_DEVICEREMOVECOMPLETE. Volumes already mounted at start get their entries without a
// broadcast.
//
// The watcher wakes on changes of the mount table (VEMO_MOUNTINFO, default /proc/self/mountinfo,
// watched for POLLPRI; a plain file is watched with inotify) and on udev block events.
#pragma once

#include <diskwatch/disk_slots.h>
#include <diskwatch/mount_table.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vemo {

struct DiskWatcherOptions {
  std::filesystem::path mountInfo;               // VEMO_MOUNTINFO or /proc/self/mountinfo
  std::vector<std::filesystem::path> mediaDirs;  // VEMO_MEDIA_DIRS or /media/$USER:/run/media/$USER
  // The bus of a mount's device: kUsb, kSd, or nullopt when it is neither (the media-folder rule
  // then decides). Null: asked of udev.
  std::function<std::optional<DiskKind>(const MountEntry&)> deviceKind;
  // Where log lines go; null: stderr when VEMO_LOG=1.
  std::function<void(const std::string&)> log;
  // Milliseconds a hung window may hold up a broadcast.
  unsigned broadcastTimeoutMs = 1000;
};

// The options from the environment.
DiskWatcherOptions DiskWatcherOptionsFromEnvironment();

class DiskWatcher {
 public:
  explicit DiskWatcher(DiskWatcherOptions options = DiskWatcherOptionsFromEnvironment());
  ~DiskWatcher();
  DiskWatcher(const DiskWatcher&) = delete;
  DiskWatcher& operator=(const DiskWatcher&) = delete;

  // Removes stale entries, makes the entries of the volumes mounted now and starts watching.
  // False (and nothing runs) when the mount table cannot be read.
  bool Start();
  // Stops watching and joins the thread; the entries stay (the volumes are still mounted).
  void Stop();

  // The volumes that hold a slot now.
  std::vector<SlottedVolume> Disks() const;
  // The disk number ("DSK<n>:") of a root entry the watcher made ("\Storage Card" gives 11);
  // nullopt when the watcher holds no volume there.
  std::optional<int> DiskNumberOf(std::wstring_view entry) const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vemo
