// The MCU link's queue of outgoing lines: three slots, a free-slot and a filled-slot semaphore. Producers
// block while all slots are taken; the single consumer is the writer thread.
#pragma once

#include "manager/mcu_sync.h"

#include <cstdint>
#include <mutex>
#include <string_view>

namespace vemo::mcu {

struct McuSendSlot {
  char text[32];
  std::uint32_t length;  // bytes in use, 0 = empty
  std::uint32_t ackTimeoutMs;
};

class CMcuSendQueue {
 public:
  static constexpr int kSlots = 3;
  static constexpr std::size_t kMaxText = 28;  // "$", text, CR LF fit in one slot

  // Waits for a free slot and fills it with "$", text, CR LF. False when the text is too long or the
  // queue was closed while waiting.
  bool Push(std::string_view text, std::uint32_t ackTimeoutMs);
  // Waits for a filled slot; nothing once the queue is closed. The slot stays taken until Pop.
  const McuSendSlot* Front();
  void Pop();

  // Wakes every producer and the consumer; later calls fail at once.
  void Close();
  // Empties every slot and opens the queue again.
  void Reset();

 private:
  McuSendSlot slots_[kSlots] = {};
  int writeIndex_ = 0;
  int readIndex_ = 0;
  CClosableSemaphore free_{kSlots, kSlots};
  CClosableSemaphore filled_{0, kSlots};
  // Two producers (the window thread and any other caller) must not fill the same slot.
  std::mutex producers_;
};

}  // namespace vemo::mcu
