// sys.txt lies on the storage card beside the navigation program: any bytes may be there.
#include "manager/launcher/navi_files.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int disk = data[0] % 12;
  const auto patched = vemo::manager::PatchSysTxt({data + 1, size - 1}, disk);
  // A patched file says the new number, so patching it again changes nothing.
  if (patched && vemo::manager::PatchSysTxt(*patched, disk)) __builtin_trap();
  return 0;
}
