// Bytes from the dock: split into frames, read as replies and notifications, scanned by the link.
#include "dockel/accessory_link.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vemo::dockel;
  SplitFrames(
      data, size,
      [](const std::uint8_t* record, std::size_t) {
        std::uint32_t value = 0;
        ReplyCommand(record);
        IsFailureAck(record);
        IsNotification(record);
        for (int at = 0; at < 12; ++at) ReadParam32(record, at, value);
        ReadText(record, 4);
        ReadText(record, 8);
        return true;
      },
      [](const std::uint8_t*, std::size_t) { return true; });
  static CAccessoryLink link;
  link.ParseNotifications(data, size);
  return 0;
}
