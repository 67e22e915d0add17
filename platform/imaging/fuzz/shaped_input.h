// Most inputs a fuzzer invents never get past a picture's signature and checksums inside the
// decoding libraries, which the fuzzer cannot see into. So an input is either taken raw (first
// byte with its top bit set) or read as edits to a valid seed picture: a length to cut it to,
// then (position, value) patches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> shapeInput(const std::uint8_t* data, std::size_t size,
                                            const std::vector<std::uint8_t>& seed) {
  if (size == 0) return {};
  if (data[0] & 0x80) return {data + 1, data + size};
  std::vector<std::uint8_t> file = seed;
  std::size_t i = 1;
  if (size >= 3) {
    const std::size_t cut = static_cast<std::size_t>(data[1]) << 8 | data[2];
    if (cut > 0 && cut < file.size()) file.resize(cut);
    i = 3;
  }
  for (; i + 2 < size; i += 3) {
    const std::size_t at = (static_cast<std::size_t>(data[i]) << 8 | data[i + 1]) % file.size();
    file[at] = data[i + 2];
  }
  return file;
}

// PNG checks every chunk's CRC; mend them after patching so that the patches reach the decoder.
inline void mendPngChecksums(std::vector<std::uint8_t>& file) {
  auto crc = [](const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
      c ^= p[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
  };
  std::size_t at = 8;
  while (at + 12 <= file.size()) {
    const std::size_t length = static_cast<std::size_t>(file[at]) << 24 | static_cast<std::size_t>(file[at + 1]) << 16 |
                               static_cast<std::size_t>(file[at + 2]) << 8 | file[at + 3];
    if (length > file.size() - at - 12) break;
    const std::uint32_t c = crc(file.data() + at + 4, length + 4);
    for (int i = 0; i < 4; ++i) file[at + 8 + length + i] = static_cast<std::uint8_t>(c >> (24 - 8 * i));
    at += length + 12;
  }
}
