// A disk watcher's options for a mount table the test writes itself: every volume mounted in the
// media folder is taken as a USB disk, as a stick plugged into the unit would be. Header-only: the
// test programs that use it link the disk watcher themselves.
#pragma once

#include <diskwatch/disk_watcher.h>
#include <support/scripted_mounts.h>

#include <filesystem>
#include <optional>

namespace vemo::test {

// The options of a watcher that reads the table of `mounts`, whose volumes lie in `media`.
inline DiskWatcherOptions ScriptedDiskOptions(const Mounter& mounts, const std::filesystem::path& media) {
  DiskWatcherOptions options;
  options.mountInfo = mounts.Table();
  options.mediaDirs = {media};
  options.deviceKind = [](const MountEntry&) { return std::optional<DiskKind>(); };
  return options;
}

}  // namespace vemo::test
