// The number another program asks the phone to dial: a copy-data message tagged with the registered
// "WM_CMD_DOCALL" carrying UTF-16 text.
#pragma once

#include <cstddef>
#include <span>
#include <string>

inline constexpr std::size_t kMaxDialLength = 40;

// The number in the message's data: at most size / 2 UTF-16 units, up to the first 0. Data of 2 bytes
// or less carries nothing. Only dialling characters (0-9 * # + p w) are kept, so "+1 (555) 123-4567"
// dials "+15551234567"; a number longer than 40 characters is refused (empty) rather than cut, which
// would dial someone else.
std::wstring ParseDialRequest(std::span<const std::byte> data);
