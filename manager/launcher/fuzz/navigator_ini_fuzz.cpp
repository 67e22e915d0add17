// Navigator.ini is written by the settings program from what the user typed.
#include "manager/launcher/navi_files.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring path = vemo::manager::ParseNavigatorIni({data, size});
  if (path.size() > vemo::manager::kNavigatorIniMaxBytes) __builtin_trap();
  (void)vemo::manager::SysTxtPathOf(path);
  return 0;
}
