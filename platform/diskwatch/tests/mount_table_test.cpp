/*
 * Feeds mountinfo text to the parser and checks what comes out: the decoded fields of good lines,
 * nothing for malformed ones, and the exact limits of escape decoding. The samples are written as
 * C++ strings, so each doubled backslash is a single one in the text that is parsed.
 */
#include <diskwatch/mount_table.h>

#include <gtest/gtest.h>

namespace vemo {
namespace {

TEST(MountTable, ReadsDeviceMountPointTypeAndSourceOfWellFormedLines) {
  // The lines carry one, two and no optional fields, so the separator stands at field 7, 8 and 6
  // and has to be searched for.
  const std::string text =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 8:17 / /media/pat/MY\\040STICK rw,nosuid shared:5 master:3 - vfat /dev/sdb1 rw,uid=1000\n"
      "41 22 179:1 / /media/pat/tab\\011and\\012line\\134x rw - exfat /dev/mmcblk0p1 rw\n"
      "42 22 0:55 / /run/media/pat/ram rw - tmpfs tmp\\040fs rw";  // no final new line
  const auto entries = ParseMountInfo(text);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].mountPoint, "/");
  EXPECT_EQ(entries[1].major, 8u);
  EXPECT_EQ(entries[1].minor, 17u);
  EXPECT_EQ(entries[1].mountPoint, "/media/pat/MY STICK");
  EXPECT_EQ(entries[1].fsType, "vfat");
  EXPECT_EQ(entries[1].source, "/dev/sdb1");
  // Octal 011, 012 and 134 are 9, 10 and 92: tab, newline and backslash. The decoded newline does
  // not split the entry, because lines are cut before fields are decoded.
  EXPECT_EQ(entries[2].mountPoint, "/media/pat/tab\tand\nline\\x");
  EXPECT_EQ(entries[2].major, 179u);
  EXPECT_EQ(entries[3].source, "tmp fs");
  EXPECT_EQ(entries[3].mountPoint, "/run/media/pat/ram");
}

TEST(MountTable, SkipsLinesOfAnotherShape) {
  const char* const bad[] = {
      "",
      "garbage",
      "40 22 8:17 / /media/x rw shared:5 vfat /dev/sdb1 rw",    // no separator
      "40 22 8:17 / /media/x rw - vfat",                        // no source
      "40 22 817 / /media/x rw - vfat /dev/sdb1 rw",            // no colon
      "40 22 8:x / /media/x rw - vfat /dev/sdb1 rw",            // minor not a number
      "40 22 8:99999999999 / /media/x rw - vfat /dev/sdb1 rw",  // out of range
      "40 22 8:1 / relative/x rw - vfat /dev/sdb1 rw",          // not absolute
      "40 22 8:1 / - rw vfat /dev/sdb1 rw",                     // separator too early
  };
  for (const char* line : bad) EXPECT_TRUE(ParseMountInfo(line).empty()) << line;
  // A good line between two bad ones and an empty one must still be found.
  const std::string mixed = std::string(bad[2]) + "\n\n40 22 8:17 / /media/x rw - vfat /dev/sdb1 rw\n" + bad[5];
  ASSERT_EQ(ParseMountInfo(mixed).size(), 1u);
}

TEST(MountTable, DecodesOnlyCompleteOctalEscapes) {
  // Incomplete, zero, too large and non-octal escapes stay as they are. In the last case the first
  // backslash is followed by another, not by a digit, so it is copied alone, and the second one
  // then starts a valid "\040".
  const std::pair<const char*, std::string> cases[] = {
      {"a\\040b", "a b"},         {"\\134", "\\"},    {"end\\04", "end\\04"}, {"\\0", "\\0"},
      {"\\000zero", "\\000zero"}, {"\\400", "\\400"}, {"\\x41", "\\x41"},     {"\\\\040", "\\ "},
  };
  for (const auto& [field, decoded] : cases) EXPECT_EQ(DecodeMountField(field), decoded) << field;
}

}  // namespace
}  // namespace vemo
