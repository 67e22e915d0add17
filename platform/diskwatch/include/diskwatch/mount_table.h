// The kernel's mount table (/proc/self/mountinfo) read into entries.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

struct MountEntry {
  unsigned major = 0;  // the device of the mounted file system
  unsigned minor = 0;
  std::filesystem::path mountPoint;
  std::string fsType;
  std::string source;  // "/dev/sdb1", "tmpfs", ...
};

// Parses mountinfo lines: "id parent major:minor root mount-point options [optional...] - type
// source super-options". Names are decoded (\040 is a blank, \011 a tab, \012 a new line, \134 a
// backslash). Lines that do not have this shape are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// A mountinfo field with its octal escapes decoded; other backslashes stay as they are.
std::string DecodeMountField(std::string_view field);

}  // namespace vemo
