// Programs.txt is an installation file that a service technician edits by hand.
#include "manager/launcher/program_table.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vemo::manager::CProgramTable table;
  table.Apply(std::string_view(reinterpret_cast<const char*>(data), size));
  for (int id = -1; id <= vemo::manager::CProgramTable::kCount; ++id) (void)table.PathOf(id, L"\\Vemo");
  return 0;
}
