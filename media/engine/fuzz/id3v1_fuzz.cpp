// The ID3 version 1 reader over any file tail, in a single-byte and a multi-byte code page.
#include <media_engine/track_info.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const UINT codePage = (data[0] & 1) != 0 ? 936 : 1252;
  TRACK_INFO info;
  ParseID3v1(data + 1, size - 1, size - 1, info, codePage);
  return 0;
}
