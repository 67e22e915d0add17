/*
 * Turns plain numbers and tags into the screen's short texts, keeping no state; both disk labels
 * share one formatter, to which ordinal 0 means that no particular disk is known.
 */
#include "sonelda_texts.h"

#include <mfc/format.h>

#include <cwchar>

namespace vemo::sonelda {
namespace {

std::wstring DiskLabel(const std::wstring& name, int ordinal, int count) {
  if (ordinal > 0) return mfc::Format(L"%s %d/%d", name, ordinal, count);
  if (count >= 2) return mfc::Format(L"%s 1/%d", name, count);
  return name;
}

}  // namespace

std::wstring UsbLabel(const std::wstring& name, int lastUsb, int count) {
  return DiskLabel(name, lastUsb >= 2 && lastUsb <= 10 ? lastUsb : 0, count);
}

std::wstring SdLabel(const std::wstring& name, int lastSd, int count) {
  // Number 22 becomes 22 - 20 = 2, the second card; other numbers give 0.
  return DiskLabel(name, lastSd == 22 ? lastSd - 20 : 0, count);
}

std::wstring TimeText(int position, int duration) {
  if (duration < 1) return {};
  if (position < 0) position = 0;
  // Minutes do not roll over into hours: 3725 seconds read "62:05".
  return mfc::Format(L"%02d:%02d / %02d:%02d", position / 60, position % 60, duration / 60, duration % 60);
}

int TimePercent(int position, int duration) {
  if (duration < 1) return 0;
  // Multiplying as double avoids integer overflow, and the cast drops the fraction: 59 of 60 gives
  // 98.
  return static_cast<int>(position * 100.0 / duration);
}

std::wstring ClockText(int hour, int minute) { return mfc::Format(L"%02d:%02d", hour, minute); }

std::wstring CoverName(const std::wstring& artist) {
  std::wstring name;
  for (wchar_t c : artist) {
    if (c < 0x20 || c == 0x7F || std::wcschr(L"\\/:*?\"<>|", c) != nullptr) continue;
    name.push_back(c);
  }
  // Only the ends are trimmed, so "..\AC.DC." becomes "AC.DC".
  const std::size_t first = name.find_first_not_of(L". ");
  if (first == std::wstring::npos) return {};
  const std::size_t last = name.find_last_not_of(L". ");
  return name.substr(first, last - first + 1);
}

}  // namespace vemo::sonelda
