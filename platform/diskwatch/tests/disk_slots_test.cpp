/*
 * Pins down the names and numbers of disk slots and how DiskSlots hands them out. Each DiskSlots
 * test feeds one object a series of full volume lists, as the watcher does after each look at the
 * mount table, and checks the changes that come back. The order of those changes matters: removals
 * are expected before arrivals.
 */
#include <diskwatch/disk_slots.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace vemo {
namespace {

Volume Usb(const char* path) { return {path, DiskKind::kUsb}; }
Volume Sd(const char* path) { return {path, DiskKind::kSd}; }

// USB disks use numbers 1 to 10 and SD cards go on from there, so SD slot 1 is DSK11:. The first
// slot of a kind has no digit in its entry name.
TEST(DiskNames, EntriesDeviceNamesAndNumbers) {
  struct Case {
    DiskKind kind;
    int slot;
    const wchar_t* entry;
    const wchar_t* device;
  };
  const Case cases[] = {
      {DiskKind::kUsb, 1, L"USB Disk", L"DSK1:"},      {DiskKind::kUsb, 2, L"USB Disk2", L"DSK2:"},
      {DiskKind::kUsb, 10, L"USB Disk10", L"DSK10:"},  {DiskKind::kSd, 1, L"Storage Card", L"DSK11:"},
      {DiskKind::kSd, 2, L"Storage Card2", L"DSK12:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DiskEntryName(c.kind, c.slot), c.entry);
    EXPECT_EQ(DiskDeviceName(c.kind, c.slot), c.device);
    EXPECT_EQ(DiskNumberOfEntry(std::wstring(L"\\") + c.entry), DiskNumber(c.kind, c.slot));
  }
  // The leading backslash may be missing, and upper and lower case do not matter.
  EXPECT_EQ(DiskNumberOfEntry(L"storage card"), 11);
  // Slot 1 is written without its digit, so this name belongs to no slot. The next two lie just
  // past the last slot of their kind.
  EXPECT_EQ(DiskNumberOfEntry(L"\\USB Disk1"), std::nullopt);
  EXPECT_EQ(DiskNumberOfEntry(L"\\USB Disk11"), std::nullopt);
  EXPECT_EQ(DiskNumberOfEntry(L"\\Storage Card3"), std::nullopt);
  EXPECT_EQ(DiskNumberOfEntry(L""), std::nullopt);
}

TEST(DiskSlotsTest, LowestFreeSlotAndNoRenumbering) {
  DiskSlots slots;
  // An empty occupied check and a null list for left-out volumes are both allowed.
  auto changes = slots.Update({Usb("/m/a")}, {}, nullptr);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(changes[0].arrived);
  EXPECT_EQ(changes[0].disk.slot, 1);

  changes = slots.Update({Usb("/m/a"), Usb("/m/b")}, {}, nullptr);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].disk.slot, 2);

  // The first goes and a third comes in the same look: the third takes the freed slot, b stays.
  changes = slots.Update({Usb("/m/b"), Usb("/m/c")}, {}, nullptr);
  ASSERT_EQ(changes.size(), 2u);
  // The removal has to come first, since the arrival after it reuses the same slot and entry.
  EXPECT_FALSE(changes[0].arrived);
  EXPECT_EQ(changes[0].disk.volume.mountPoint, "/m/a");
  EXPECT_TRUE(changes[1].arrived);
  EXPECT_EQ(changes[1].disk.volume.mountPoint, "/m/c");
  EXPECT_EQ(changes[1].disk.slot, 1);
  EXPECT_TRUE(slots.Update({Usb("/m/c"), Usb("/m/b")}, {}, nullptr).empty()) << "order alone changes nothing";
}

TEST(DiskSlotsTest, KindsCountApartOccupiedSlotsAreSkippedAndOverflowIsLeftOut) {
  DiskSlots slots;
  std::vector<Volume> mounted;
  // Twelve volumes meet ten USB slots, one of them occupied. u0 to u8 fill the nine usable slots,
  // skipping 3, and u9 to u11 are left out.
  for (int i = 0; i < 12; ++i) mounted.push_back({"/m/u" + std::to_string(i), DiskKind::kUsb});
  mounted.push_back(Sd("/m/s0"));
  mounted.push_back(Sd("/m/s1"));
  mounted.push_back(Sd("/m/s2"));
  // A folder made by hand stands at \USB Disk3.
  const auto occupied = [](DiskKind kind, int slot) { return kind == DiskKind::kUsb && slot == 3; };
  std::vector<Volume> leftOut;
  const auto changes = slots.Update(mounted, occupied, &leftOut);

  std::set<int> usb;
  std::set<int> sd;
  for (const auto& change : changes) (change.disk.volume.kind == DiskKind::kUsb ? usb : sd).insert(change.disk.slot);
  EXPECT_EQ(usb, (std::set<int>{1, 2, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(sd, (std::set<int>{1, 2}));
  ASSERT_EQ(leftOut.size(), 4u);  // three USB volumes and one SD card found no slot
  EXPECT_EQ(leftOut.back().mountPoint, "/m/s2");

  // When a slot frees up, a left-out volume takes it at the next look.
  mounted.erase(mounted.begin());
  leftOut.clear();
  // u0 has left slot 1, so the changes are its removal and the arrival of u9, the first volume
  // still waiting. u10, u11 and s2 remain left out.
  const auto next = slots.Update(mounted, occupied, &leftOut);
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[1].disk.slot, 1);
  EXPECT_EQ(next[1].disk.volume.mountPoint, "/m/u9");
  EXPECT_EQ(leftOut.size(), 3u);
}

}  // namespace
}  // namespace vemo
