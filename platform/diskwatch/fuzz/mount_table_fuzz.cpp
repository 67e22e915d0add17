// The mount table parser on arbitrary bytes: it must never crash or read out of bounds.
#include <diskwatch/mount_table.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& entry : vemo::ParseMountInfo(text)) {
    if (!entry.mountPoint.is_absolute()) __builtin_trap();
  }
  (void)vemo::DecodeMountField(text);
  return 0;
}
