// The Config.ini reader takes any bytes without reading out of bounds, fills at most 64 slots, and
// what it loads survives a save and a reload unchanged.
#include "configfile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace vemo::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 16) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  PARAM_INFO first[PARAM_SLOT_COUNT]{};
  const int filled = ParseConfigText(text, ParamTable(first));
  if (filled < 0 || filled > PARAM_SLOT_COUNT) std::abort();
  for (const PARAM_INFO& slot : first) {
    if (slot.name[PARAM_NAME_CHARS - 1] != u'\0' || slot.length < 0 || slot.length > PARAM_VALUE_BYTES) std::abort();
  }

  const std::string saved = FormatConfigText(first);
  PARAM_INFO second[PARAM_SLOT_COUNT]{};
  ParseConfigText(saved, ParamTable(second));
  const std::string savedAgain = FormatConfigText(second);
  PARAM_INFO third[PARAM_SLOT_COUNT]{};
  ParseConfigText(savedAgain, ParamTable(third));
  if (FormatConfigText(third) != savedAgain) std::abort();
  return 0;
}
