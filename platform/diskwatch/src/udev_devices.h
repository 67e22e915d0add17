// udev: the bus of a mounted block device, and block events to wake on.
#pragma once

#include <diskwatch/disk_slots.h>
#include <diskwatch/mount_table.h>

#include <optional>

struct udev;
struct udev_monitor;

namespace vemo::diskwatch {

class UdevDevices {
 public:
  UdevDevices();
  ~UdevDevices();
  UdevDevices(const UdevDevices&) = delete;
  UdevDevices& operator=(const UdevDevices&) = delete;

  // kSd for a device below an MMC host, kUsb for one on the USB bus, else nullopt.
  std::optional<DiskKind> KindOf(const MountEntry& mount) const;

  // A descriptor readable when a block device comes or goes; -1 without udev.
  int EventFd() const;
  // Takes the waiting events.
  void DrainEvents();

 private:
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
};

}  // namespace vemo::diskwatch
