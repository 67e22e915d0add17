// The play-list reader over any bytes.
#include <media_engine/play_list_file.h>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The span views the input without a copy, so the parser gets exactly size bytes, possibly none.
  const PlayListContent content = ParsePlayList(std::span(reinterpret_cast<const std::byte*>(data), size));
  (void)content;
  return 0;
}
