/*
 * Builds a dialable number from raw message bytes, joining each pair low byte first and skipping
 * characters that cannot be dialled.
 */
#include "dial_request.h"

#include <cstdint>
#include <string_view>

namespace {

constexpr std::wstring_view kDialCharacters = L"0123456789*#+pw";

}  // namespace

std::wstring ParseDialRequest(std::span<const std::byte> data) {
  if (data.size() <= 2) return {};
  std::wstring number;
  // An odd last byte is left out: five bytes give two units.
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const auto unit = static_cast<wchar_t>(std::to_integer<std::uint16_t>(data[i]) |
                                           std::to_integer<std::uint16_t>(data[i + 1]) << 8);
    if (unit == 0) break;
    if (kDialCharacters.find(unit) == std::wstring_view::npos) continue;  // spaces, dashes, brackets
    number.push_back(unit);
    if (number.size() > kMaxDialLength) return {};
  }
  return number;
}
