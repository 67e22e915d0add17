// Feeds arbitrary bytes through the reader's line collector and the line parser.
#include "../tests/null_parts.h"
#include "manager/mcu_frames.h"
#include "manager/mcu_interfaces.h"
#include "manager/mcu_keywords.h"
#include "manager/mcu_parser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using vemo::mcu::testing::NullCore;
using vemo::mcu::testing::NullParams;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static NullCore core;
  static NullParams params;
  vemo::mcu::CMcuLineParser parser(&core, &params, [] {});
  vemo::mcu::CMcuLineCollector collector;
  // The first byte picks the read size, so that lines are also cut at every possible place.
  const std::size_t chunk = size > 0 ? std::size_t(data[0] % 64) + 1 : 1;
  std::size_t offset = size > 0 ? 1 : 0;
  while (offset < size) {
    const auto space = collector.FreeSpace();
    const std::size_t n = std::min({chunk, size - offset, space.size()});
    std::copy_n(data + offset, n, space.data());
    offset += n;
    collector.Commit(n, [&](std::string_view line) {
      const DWORD code = parser.ParseMcuFrame(line);
      if (code != 0) (void)vemo::mcu::McuCodeToText(code);
    });
  }
  return 0;
}
