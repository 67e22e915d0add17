// The bytes of play-list files: the header string (version 1.3 or 1.2), one archive string per
// path, "_end_of_playlist_", then three 32-bit values for 1.3 (index, resume seconds, play mode)
// or one for 1.2 (index).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PlayListContent {
  // 0: not a play list; 12 or 13: the version read.
  int version = 0;
  std::vector<std::wstring> paths;
  // How many trailer values were read (a damaged file ends early and keeps what was read).
  int values_read = 0;
  std::int32_t index = 0;
  std::int32_t seconds = 0;
  std::int32_t mode = 0;
};

PlayListContent ParsePlayList(std::span<const std::byte> bytes);
std::vector<std::byte> EncodePlayList(const std::vector<std::wstring>& paths, std::int32_t index, std::int32_t seconds,
                                      std::int32_t mode);
