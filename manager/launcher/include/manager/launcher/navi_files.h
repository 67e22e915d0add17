// The navigation program's files: "Navigator.ini" (its path) and "sys.txt" beside it (the storage
// card's disk number it reads its maps from).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vemo::manager {

// Navigator.ini holds the path as 8-bit text with a terminating zero byte; only the first 259 bytes
// count. The text is cut at the first zero byte, blanks (also tabs, CR and LF) are removed at both
// ends and the rest is decoded from the ANSI code page.
inline constexpr std::size_t kNavigatorIniMaxBytes = 259;
std::wstring ParseNavigatorIni(std::span<const std::uint8_t> bytes);

// sys.txt: UTF-16LE with a 2-byte byte-order mark; the value between "sdcard_dsk_num", the next "="
// and the next CR LF. Returns the new file content when the value must change to `diskNumber`,
// nullopt when it already says so (compared as numbers) or the file has no such value. The new value
// is padded with blanks to the field's length, which counts from the "=" (so "2" becomes "1 "); a
// longer one takes the room it needs. CR LF stays.
std::optional<std::vector<std::uint8_t>> PatchSysTxt(std::span<const std::uint8_t> bytes, int diskNumber);

// The folder part of a program path (behind which sys.txt lies), "\sys.txt" appended.
std::wstring SysTxtPathOf(const std::wstring& programPath);

}  // namespace vemo::manager
