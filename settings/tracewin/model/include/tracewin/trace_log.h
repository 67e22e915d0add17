// The trace console's log rules, apart from its window: how the log is kept short, how the input
// line is bounded, and where and how the log is saved.
#pragma once

#include <base/wintypes.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vemo::tracewin {

// Above this many characters the oldest kLogDropChars go before new text is added.
inline constexpr std::size_t kLogTrimAbove = 16383;
inline constexpr std::size_t kLogDropChars = 8192;
// Core's parameter store refuses longer texts, so the command line holds no more.
inline constexpr int kInputMaxChars = 127;

inline constexpr const wchar_t* kBanner = L"-Debug Console [Build: Sep 16 2011]-\r\n";

// How many characters to drop from the front of a log of `length` before appending.
std::size_t CharsToDropBeforeAppend(std::size_t length);
// The same rule on a string.
void AppendTrace(std::wstring& log, std::wstring_view text);

// "Tracewin_<month>-<day>(<hh><mm><ss>).txt".
std::wstring TracewinFileName(const SYSTEMTIME& now);

// Saves the whole log as UTF-16LE without byte-order mark, atomically, to "\USB Disk", else
// "\Storage Card", else "Tracewin.txt" in the home folder. The path written, or nothing when no
// place took it.
std::optional<std::wstring> SaveTraceLog(std::wstring_view log, const SYSTEMTIME& now, std::wstring_view homePath);

}  // namespace vemo::tracewin
