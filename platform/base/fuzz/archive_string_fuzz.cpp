// Feeds arbitrary bytes to the archive reader as a play list would be read: strings and values
// until the input fails. Any crash, leak or oversized allocation is a bug.
#include <base/archive.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vemo::ArchiveReader reader(std::span(reinterpret_cast<const std::byte*>(data), size));
  std::wstring text;
  std::uint32_t value = 0;
  for (int step = 0; !reader.AtEnd(); ++step) {
    const std::size_t before = reader.Position();
    const bool ok = (step % 3 == 2) ? reader.ReadDword(value) : reader.ReadString(text);
    if (!ok) {
      if (reader.Position() != before) __builtin_trap();  // a failed read must not move
      break;
    }
    if (text.size() > size) __builtin_trap();  // never more characters than input bytes
  }
  return 0;
}
