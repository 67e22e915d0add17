// Navigator.ini comes from the unit's flash, where any program (or a bad copy) may have left bytes.
#include <confiva/system_settings.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = vemo::confiva::ParseNavigatorIni(std::string_view(reinterpret_cast<const char*>(data), size));
  if (path && path->empty()) std::abort();
  return 0;
}
