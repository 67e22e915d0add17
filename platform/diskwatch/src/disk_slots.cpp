/*
 * Names and numbers the disk slots and decides which volume holds which one. DiskSlots keeps the
 * current holders, and Update compares them with the mounted volumes, reporting the differences
 * for its caller to act on. It touches no file system itself; what stands at a slot's name is
 * learned through the occupied callback.
 */
#include <diskwatch/disk_slots.h>

#include <algorithm>
#include <cwctype>

namespace vemo {
namespace {

constexpr int kFirstSdNumber = kUsbDiskSlots + 1;

bool SameNoCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
         });
}

}  // namespace

int SlotCount(DiskKind kind) { return kind == DiskKind::kUsb ? kUsbDiskSlots : kSdCardSlots; }

std::wstring DiskEntryName(DiskKind kind, int slot) {
  std::wstring name = kind == DiskKind::kUsb ? L"USB Disk" : L"Storage Card";
  // Slot 1 carries no number: "USB Disk", then "USB Disk2".
  if (slot > 1) name += std::to_wstring(slot);
  return name;
}

// SD slots continue after the USB ones: slot 1 gives 11 - 1 + 1 = 11 and slot 2 gives 12.
int DiskNumber(DiskKind kind, int slot) { return kind == DiskKind::kUsb ? slot : kFirstSdNumber - 1 + slot; }

std::wstring DiskDeviceName(DiskKind kind, int slot) { return L"DSK" + std::to_wstring(DiskNumber(kind, slot)) + L":"; }

std::optional<int> DiskNumberOfEntry(std::wstring_view entry) {
  if (!entry.empty() && entry.front() == L'\\') entry.remove_prefix(1);
  for (const DiskKind kind : {DiskKind::kUsb, DiskKind::kSd}) {
    for (int slot = 1; slot <= SlotCount(kind); ++slot) {
      // The whole name must match, so "USB Disk1" and "USB Disk11" give nullopt.
      if (SameNoCase(entry, DiskEntryName(kind, slot))) return DiskNumber(kind, slot);
    }
  }
  return std::nullopt;
}

std::vector<SlotChange> DiskSlots::Update(const std::vector<Volume>& mounted, const OccupiedFn& occupied,
                                          std::vector<Volume>* left_out) {
  std::vector<SlotChange> changes;
  const auto isMounted = [&](const SlottedVolume& disk) {
    return std::any_of(mounted.begin(), mounted.end(), [&](const Volume& volume) {
      return volume.mountPoint == disk.volume.mountPoint && volume.kind == disk.volume.kind;
    });
  };
  // Removals run first so that a slot freed here can go to a new volume in the same update. A
  // mount point whose kind changed is also removed here and then arrives anew.
  for (auto it = disks_.begin(); it != disks_.end();) {
    if (isMounted(*it)) {
      ++it;
      continue;
    }
    changes.push_back({false, *it});
    it = disks_.erase(it);
  }
  for (const Volume& volume : mounted) {
    const bool known = std::any_of(disks_.begin(), disks_.end(), [&](const SlottedVolume& disk) {
      return disk.volume.mountPoint == volume.mountPoint;
    });
    if (known) continue;
    int slot = 0;
    for (int candidate = 1; candidate <= SlotCount(volume.kind) && slot == 0; ++candidate) {
      const bool held = std::any_of(disks_.begin(), disks_.end(), [&](const SlottedVolume& disk) {
        return disk.volume.kind == volume.kind && disk.slot == candidate;
      });
      // With slots 1 and 3 held, a new volume gets 2. A null callback means that nothing is
      // occupied.
      if (!held && !(occupied && occupied(volume.kind, candidate))) slot = candidate;
    }
    if (slot == 0) {
      if (left_out) left_out->push_back(volume);
      continue;
    }
    disks_.push_back({volume, slot});
    changes.push_back({true, disks_.back()});
  }
  return changes;
}

void DiskSlots::Release(DiskKind kind, int slot) {
  // No change is reported, but the volume is now unknown, so the next Update treats it as new.
  std::erase_if(disks_, [&](const SlottedVolume& disk) { return disk.volume.kind == kind && disk.slot == slot; });
}

}  // namespace vemo
