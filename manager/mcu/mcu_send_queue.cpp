/*
 * Passes texts through a ring of fixed slots from several producers to one consumer. free_ counts
 * empty slots and holds producers back, while filled_ counts ready ones and holds the consumer
 * back. Front and Pop must alternate on one thread, since readIndex_ is moved without a lock.
 */
#include "manager/mcu_send_queue.h"

#include <cstring>

namespace vemo::mcu {

bool CMcuSendQueue::Push(std::string_view text, std::uint32_t ackTimeoutMs) {
  if (text.size() > kMaxText) return false;
  if (!free_.Acquire()) return false;
  {
    std::lock_guard lock(producers_);
    McuSendSlot& slot = slots_[writeIndex_];
    slot.text[0] = '$';
    std::memcpy(slot.text + 1, text.data(), text.size());
    slot.text[text.size() + 1] = '\r';
    slot.text[text.size() + 2] = '\n';
    // Three more than the text: the '$' in front and the two line-end characters.
    slot.length = static_cast<std::uint32_t>(text.size() + 3);
    slot.ackTimeoutMs = ackTimeoutMs;
    writeIndex_ = (writeIndex_ + 1) % kSlots;
  }
  // Released only once the slot is complete, so the consumer never gets a half-written text.
  filled_.Release();
  return true;
}

const McuSendSlot* CMcuSendQueue::Front() {
  if (!filled_.Acquire()) return nullptr;
  return &slots_[readIndex_];
}

void CMcuSendQueue::Pop() {
  slots_[readIndex_].length = 0;
  readIndex_ = (readIndex_ + 1) % kSlots;
  free_.Release();
}

void CMcuSendQueue::Close() {
  free_.Close();
  filled_.Close();
}

void CMcuSendQueue::Reset() {
  std::lock_guard lock(producers_);
  for (McuSendSlot& slot : slots_) slot.length = 0;
  writeIndex_ = 0;
  readIndex_ = 0;
  free_.Reset(kSlots);
  filled_.Reset(0);
}

}  // namespace vemo::mcu
