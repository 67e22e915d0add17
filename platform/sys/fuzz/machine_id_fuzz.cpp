// The unit's identifier is read from a host file that a test or an image may have damaged.
#include <sys/kernel_io.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)vemo::ParseMachineId(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
