/*
 * Asks udev which bus a mounted block device hangs on, and offers a descriptor that wakes a poll
 * loop on block events. Both parts may be missing: without a udev context KindOf gives no answer,
 * and without a monitor EventFd gives -1 and DrainEvents does nothing.
 */
#include "udev_devices.h"

#include <libudev.h>
#include <sys/sysmacros.h>

#include <cstring>

namespace vemo::diskwatch {

UdevDevices::UdevDevices() : udev_(udev_new()) {
  if (!udev_) return;
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (monitor_ && (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "block", nullptr) < 0 ||
                   udev_monitor_enable_receiving(monitor_) < 0)) {
    // Without the event stream the mount table still wakes the watcher.
    udev_monitor_unref(monitor_);
    // The null keeps the destructor from releasing the monitor a second time.
    monitor_ = nullptr;
  }
}

UdevDevices::~UdevDevices() {
  if (monitor_) udev_monitor_unref(monitor_);
  if (udev_) udev_unref(udev_);
}

std::optional<DiskKind> UdevDevices::KindOf(const MountEntry& mount) const {
  if (!udev_ || mount.major == 0) return std::nullopt;  // major 0: no block device behind it
  udev_device* device = udev_device_new_from_devnum(udev_, 'b', makedev(mount.major, mount.minor));
  if (!device) return std::nullopt;
  std::optional<DiskKind> kind;
  // The string belongs to `device`, so it must not be used after the unref below.
  const char* bus = udev_device_get_property_value(device, "ID_BUS");
  // Tested before USB, so a card whose MMC host itself sits on the USB bus counts as an SD card.
  if (udev_device_get_parent_with_subsystem_devtype(device, "mmc", nullptr)) {
    kind = DiskKind::kSd;
  } else if ((bus && std::strcmp(bus, "usb") == 0) ||
             udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device")) {
    kind = DiskKind::kUsb;
  }
  udev_device_unref(device);
  return kind;
}

int UdevDevices::EventFd() const { return monitor_ ? udev_monitor_get_fd(monitor_) : -1; }

void UdevDevices::DrainEvents() {
  if (!monitor_) return;
  while (udev_device* device = udev_monitor_receive_device(monitor_)) udev_device_unref(device);
}

}  // namespace vemo::diskwatch
