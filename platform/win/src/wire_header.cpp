/*
 * Fills the fields common to all messages; it must run on the sending thread, whose id it records.
 */
#include <win/window.h>

#include "process_id.h"
#include "thread_queue.h"
#include "wire.h"

namespace vemo::win {

WireHeader MakeWireHeader(WireKind kind, std::uint32_t hwnd) {
  // Zeroed, so payload_size stays 0 unless set.
  WireHeader header{};
  header.magic = kWireMagic;
  header.version = kWireVersion;
  header.kind = kind;
  header.hwnd = hwnd;
  header.sender_tid = GetCurrentThreadId();
  header.sender_pid = CurrentPid();
  header.time = static_cast<std::uint32_t>(NowMs());
  return header;
}

}  // namespace vemo::win
