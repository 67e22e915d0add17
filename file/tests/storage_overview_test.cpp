// The overview's figures: the size format, the bars in 64-bit arithmetic, and the storage names.
#include <gtest/gtest.h>

#include "browser_layout.h"
#include "storage_overview.h"

namespace vemo::file {
namespace {

// Sizes come in as KB: 1024 of them start the MB range and 1024 * 1024 = 1048576 start the GB
// range. One KB below that, 1048575 / 1024 rounds up to 1024.00 but stays in MB. The last case is
// 2^32 KB, which 32 bits would cut to 0.
TEST(SizeFormat, PicksTheUnitByThreshold) {
  const struct {
    std::uint64_t kb;
    const wchar_t* text;
  } cases[] = {
      {0, L"0 KB"},          {1023, L"1023 KB"},       {1024, L"1.00 MB"},
      {1536, L"1.50 MB"},    {1048575, L"1024.00 MB"}, {1048576, L"1.00 GB"},
      {3145728, L"3.00 GB"}, {67108864, L"64.00 GB"},  {4294967296ull, L"4096.00 GB"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSizeKb(c.kb), c.text) << c.kb;
}

// A full bar is 400 long, and fractions are cut off: 2 of 3 gives 266 and 66%, 2047 of 2048 gives
// 399 and 99%. At 48 GB, the value in KB times 100 or 400 no longer fits in 32 bits. A zero total
// gives an empty bar for 0 and a full one for 5, and 10 of 5 stops at full.
TEST(OverviewBar, LengthAndPercentStayRightBeyondThirtyTwoBits) {
  const std::uint64_t gb = 1024 * 1024;
  const struct {
    std::uint64_t value, total;
    int length, percent;
  } cases[] = {
      {2 * gb, 3 * gb, 266, 66}, {48 * gb, 64 * gb, 300, 75},     {0, 0, 0, 0},
      {5, 0, 400, 100},          {2047 * gb, 2048 * gb, 399, 99}, {10, 5, 400, 100},
  };
  for (const auto& c : cases) {
    const BarMeasure bar = MeasureBar(c.value, c.total);
    // filledRight is a position, so the bar's left edge comes off to get a length.
    EXPECT_EQ(bar.filledRight - kBarLeft, c.length) << c.value << " of " << c.total;
    EXPECT_EQ(bar.percent, c.percent) << c.value << " of " << c.total;
  }
}

// The name gets a number only when there are several disks of the kind, and the number comes from
// the disk, not the count: disk 3 of two is "USB Disk 3". The first disk's root has no number even
// when its name does.
TEST(OverviewStorage, NamesAndRootsByDisk) {
  EXPECT_EQ(InternalRootOf(L"\\NAND Flash\\Audio"), L"\\NAND Flash");
  EXPECT_EQ(InternalRootOf(L"\\Music"), L"\\Music");
  const struct {
    int disk, usb, sd;
    const wchar_t* root;
    const wchar_t* name;
  } cases[] = {
      {1, 1, 0, L"\\USB Disk", L"USB Disk"},
      {1, 2, 0, L"\\USB Disk", L"USB Disk 1"},
      {3, 2, 0, L"\\USB Disk3", L"USB Disk 3"},
      {21, 0, 1, L"\\Storage Card", L"Storage Card"},
      {21, 0, 2, L"\\Storage Card", L"Storage Card 1"},
      {22, 0, 2, L"\\Storage Card2", L"Storage Card 2"},
  };
  for (const auto& c : cases) {
    const auto storage = DescribeStorage(c.disk, L"\\NAND Flash", c.usb, c.sd);
    // An empty result has to stop the test here, as the next lines dereference it.
    ASSERT_TRUE(storage) << c.disk;
    EXPECT_EQ(storage->root, c.root);
    EXPECT_EQ(storage->name, c.name);
  }
  EXPECT_FALSE(DescribeStorage(11, L"\\NAND Flash", 0, 0));
  EXPECT_FALSE(DescribeStorage(31, L"\\NAND Flash", 0, 0));
}

}  // namespace
}  // namespace vemo::file
