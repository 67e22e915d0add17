/*
 * Unpacks the changer's status and disc-flag words into fields and turns button actions into codes
 * for the send callback. DecodeStatus compares each field with its stored value, so a repeated
 * word gives mask 0 and no redraw. Slots are written by both words: the flags replace all six,
 * while a newly current disc marks its own slot present.
 */
#include "discaro/changer_state.h"

#include <core/core_cmd.h>

namespace vemo::discaro {

void CChangerState::Send(DWORD code) const {
  if (send_) send_(code);
}

// 0x21050000 reads as disc 2 (stored as 1), track 16, 20 minutes, 0 seconds. Words below 0x100000
// have neither disc nor track bits and count as a status code, leaving the other fields alone.
UINT CChangerState::DecodeStatus(std::uint32_t word) {
  if (word < 0x100000) {
    statusCode_ = static_cast<int>(word);
    return kRedrawStatusText;
  }
  UINT mask = 0;
  const int disc = static_cast<int>(word >> 28) - 1;
  if (disc != currentDisc_ && disc >= 0 && disc < kSlotCount) {
    currentDisc_ = disc;
    if (slots_[static_cast<std::size_t>(disc)] != kSlotPresent) {
      slots_[static_cast<std::size_t>(disc)] = kSlotPresent;
      // The disc and slot are stored before the call, so the callback sees them; track, time and
      // modes still hold old values.
      if (slotsChanged_) slotsChanged_();
    }
    mask |= kRedrawDisc;
  }
  const int track = static_cast<int>((word >> 20) & 0xFF);
  if (track != track_) {
    // Entering or leaving track 0 also changes the mode line.
    if (track == 0 || track_ == 0) mask |= kRedrawModeLine;
    track_ = track;
    mask |= kRedrawTrack;
  }
  const int minutes = static_cast<int>((word >> 14) & 0x3F);
  const int seconds = static_cast<int>((word >> 8) & 0x3F);
  if (minutes != minutes_ || seconds != seconds_) {
    minutes_ = minutes;
    seconds_ = seconds;
    mask |= kRedrawTime;
  }
  // Mode 1 is bits 2..3, mode 2 bits 4..5, mode 3 bits 6..7 and mode 4 bits 0..1.
  constexpr int kShift[4] = {2, 4, 6, 0};
  for (std::size_t i = 0; i < modes_.size(); ++i) {
    const int mode = static_cast<int>((word >> kShift[i]) & 3);
    if (mode != modes_[i]) {
      modes_[i] = mode;
      mask |= kRedrawModeLine;
    }
  }
  return mask;
}

int CChangerState::SetDiscFlags(std::uint32_t word) {
  for (int i = 0; i < kSlotCount; ++i) {
    int state = kSlotEmpty;
    if (word & (1u << (8 + i))) state = kSlotPresent;
    // Tested last, so busy overrides present.
    if (word & (1u << i)) state = kSlotBusy;
    slots_[static_cast<std::size_t>(i)] = state;
  }
  discFlags_ = word;
  return 1;
}

int CChangerState::GetDiscState(int slot) const {
  if (slot < 0 || slot >= kSlotCount) return kSlotEmpty;
  return slots_[static_cast<std::size_t>(slot)];
}

void CChangerState::ChangerOn() { Send(CORE_CMD_CHANGER_ON); }
void CChangerState::ChangerOff() { Send(CORE_CMD_CHANGER_OFF); }
void CChangerState::DiscUp() { Send(CORE_CMD_CHANGER_DISC_UP); }
void CChangerState::DiscDown() { Send(CORE_CMD_CHANGER_DISC_DOWN); }
void CChangerState::TrackUp() { Send(CORE_CMD_CHANGER_TRACK_UP); }
void CChangerState::TrackDown() { Send(CORE_CMD_CHANGER_TRACK_DOWN); }

void CChangerState::Press(DWORD code) {
  holding_ = true;
  Send(code);
}
void CChangerState::RepeatPress() { Press(CORE_CMD_CHANGER_REPEAT); }
void CChangerState::RandomPress() { Press(CORE_CMD_CHANGER_RANDOM); }
void CChangerState::FastForwardPress() { Press(CORE_CMD_CHANGER_FFWD); }
void CChangerState::FastRewindPress() { Press(CORE_CMD_CHANGER_FREW); }

void CChangerState::KeyRelease() {
  // Clearing the flag lets one press send at most one release.
  if (!holding_) return;
  holding_ = false;
  Send(CORE_CMD_KEY_RELEASE);
}

}  // namespace vemo::discaro
