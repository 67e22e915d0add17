// Bytes from the interface box: status frames scanned by the player, replies read for their texts.
#include "vantis/box_player.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vemo::vantis;
  static CBoxPlayer player;
  player.ParseStatus(data, size);
  BOX_STATUS status;
  DecodeStatusFrame(data, size, status);
  FrameBuffer reply{};
  std::memcpy(reply.data(), data, std::min(size, reply.size()));
  for (int skip = 0; skip < 8; ++skip) ReplyText(reply, skip);
  return 0;
}
