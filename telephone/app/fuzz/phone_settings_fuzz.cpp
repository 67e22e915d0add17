// Any "CellPhone.ini": reading never fails hard, the scheme stays in range, key tones stay off, and
// what was read writes back to bytes that read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "phone_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PHONE_SETTINGS settings;
  ReadPhoneSettings(std::as_bytes(std::span(data, size)), settings);
  if (settings.colourScheme < 0 || settings.colourScheme >= kColourSchemeCount) std::abort();
  if (settings.keyTones != 0) std::abort();
  const auto bytes = WritePhoneSettings(settings);
  PHONE_SETTINGS again;
  ReadPhoneSettings(bytes, again);
  if (again.colourScheme != settings.colourScheme || again.wallpaper != settings.wallpaper ||
      again.ringTone != settings.ringTone || again.smsTone != settings.smsTone || again.silent != settings.silent) {
    std::abort();
  }
  return 0;
}
