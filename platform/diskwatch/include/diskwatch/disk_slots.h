// Removable disks and their slots: ten USB disks ("\USB Disk", "\USB Disk2" .. "\USB Disk10")
// and two SD cards ("\Storage Card", "\Storage Card2").
//
// Device names: USB slot n is "DSK<n>:" (DSK1: .. DSK10:), SD slot k is "DSK<10+k>:" (DSK11:,
// DSK12:). A receiver of the device-change broadcast that needs the SD card's disk number takes
// the number between "DSK" and ':'.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

enum class DiskKind { kUsb, kSd };

constexpr int kUsbDiskSlots = 10;
constexpr int kSdCardSlots = 2;

int SlotCount(DiskKind kind);
// The root entry of a slot without the leading '\': "USB Disk", "USB Disk2", "Storage Card2".
std::wstring DiskEntryName(DiskKind kind, int slot);
int DiskNumber(DiskKind kind, int slot);
// "DSK<n>:".
std::wstring DiskDeviceName(DiskKind kind, int slot);
// The disk number of a root entry ("\USB Disk2" gives 2, "\Storage Card" 11; case and the leading
// '\' do not matter); nullopt for any other name.
std::optional<int> DiskNumberOfEntry(std::wstring_view entry);

// A volume the watcher takes: its mount point and kind.
struct Volume {
  std::filesystem::path mountPoint;
  DiskKind kind = DiskKind::kUsb;
};

// A volume that holds a slot.
struct SlottedVolume {
  Volume volume;
  int slot = 0;
};

struct SlotChange {
  bool arrived = false;  // false: removed
  SlottedVolume disk;
};

// Which volume holds which slot. A volume keeps its slot while it stays mounted; a new volume gets
// the lowest slot of its kind that no volume holds and no other entry occupies.
class DiskSlots {
 public:
  // occupied(kind, slot): an entry the watcher did not make stands at the slot's name.
  using OccupiedFn = std::function<bool(DiskKind, int)>;

  // Takes the volumes mounted now (in mount order) and returns what changed: removals first, then
  // arrivals in mount order. Volumes for which no slot is left are put in `left_out`.
  std::vector<SlotChange> Update(const std::vector<Volume>& mounted, const OccupiedFn& occupied,
                                 std::vector<Volume>* left_out);

  // Gives a slot up (when its entry could not be made); the volume tries again at the next update.
  void Release(DiskKind kind, int slot);

  const std::vector<SlottedVolume>& Disks() const { return disks_; }

 private:
  std::vector<SlottedVolume> disks_;
};

}  // namespace vemo
