// The WAV header walk over arbitrary bytes: it must stay inside the file and never crash.
#include "wav_header.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto readAt = [data, size](uint64_t offset, void* out, size_t wanted) -> size_t {
    if (offset >= size) return 0;
    const size_t n = wanted < size - offset ? wanted : static_cast<size_t>(size - offset);
    std::memcpy(out, data + offset, n);
    return n;
  };
  if (const auto info = vemo::sound::ParseWavHeader(readAt, size)) {
    if (info->dataOffset + info->dataBytes > size || info->dataBytes == 0) __builtin_trap();
  }
  return 0;
}
