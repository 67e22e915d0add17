// The root entries the watcher makes: "<root>/USB Disk2" -> "<runtime>/disks/USB Disk2" -> the
// mount point. The middle link is what tells the watcher's entries from entries made by hand.
#pragma once

#include <diskwatch/disk_slots.h>

#include <filesystem>
#include <functional>
#include <string>

namespace vemo::diskwatch {

using LogFn = std::function<void(const std::string&)>;

// True when a link target lies in a runtime "disks" folder of any session of this user.
bool IsOwnLinkTarget(const std::filesystem::path& target);

// Removes every root disk entry that is a link of the watcher's (left from an earlier run) and
// empties this session's "disks" folder.
void RemoveStaleLinks(const LogFn& log);

// True when something the watcher did not make stands at the slot's entry (in any case).
bool EntryOccupied(DiskKind kind, int slot);

// Makes the slot's entry point at the mount point; false (logged) when it cannot.
bool MakeLink(DiskKind kind, int slot, const std::filesystem::path& mountPoint, const LogFn& log);

// Removes the slot's entry if it is still the watcher's link.
void RemoveLink(DiskKind kind, int slot);

}  // namespace vemo::diskwatch
