// Skin files as outside input: the text tables, their printf conversions and the colour words.
#include <skins/string_table.h>

#include <base/strings.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "colour_words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto table = vemo::skins::StringTable::Parse(text);
  for (int id = 0; id < 64; ++id) {
    if (const wchar_t* entry = table.Find(id)) (void)vemo::skins::PrintfConversions(entry);
  }
  (void)vemo::skins::PrintfConversions(vemo::Utf8ToWide(text));
  const SKIN_INFO info = vemo::skins::ParseColourWords(text);
  (void)info.Word(static_cast<int>(size % 100));
  return 0;
}
