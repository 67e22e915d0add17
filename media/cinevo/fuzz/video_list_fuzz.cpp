// The video list's reader with any bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "cinevo/video_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const std::wstring& path : vemo::cinevo::ReadVideoPlayList(std::as_bytes(std::span(data, size)))) {
    (void)vemo::cinevo::VideoFileTitle(path.c_str());
  }
  return 0;
}
