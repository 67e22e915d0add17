// Bytes from the module, cut into frames and handled by either kind's handlers with the whole engine.
#include <telephone/bt_module_a.h>
#include <telephone/bt_module_b.h>
#include <telephone/bt_phone.h>

#include "fuzz_host.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static FuzzHost host;
  CBtPhone phone(host);
  CBtLink& link = phone.GetLink();
  if (data[0] & 1) {
    link.SetModuleForTest(std::make_unique<CBtModuleA>(link));
  } else {
    link.SetModuleForTest(std::make_unique<CBtModuleB>(link));
  }
  phone.SetContactsDownloading(data[0] & 2);
  phone.SetCallListDownloading(data[0] & 4, (data[0] >> 3) % 3);
  // Frames come as the port delivers them: in reads of a size taken from the input.
  std::size_t at = 2;
  const std::size_t chunk = 1 + data[1] % 64;
  while (at < size) {
    const std::size_t n = std::min(chunk, size - at);
    link.AppendToRing(std::span(data + at, n));
    for (const BT_FRAME& frame : link.ExtractFrames()) link.GetModule()->OnFrame(frame);
    at += n;
  }
  phone.GetContactCount();
  link.GetCallNumberText();
  return 0;
}
