// The ASF header walk over any bytes: lengths and object sizes come from the file.
#include <media_engine/track_info.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ASF_CONTENT_DESCRIPTION record;
  std::memset(&record, 0, sizeof record);
  ParseAsfHeader(data, size, &record);
  return 0;
}
