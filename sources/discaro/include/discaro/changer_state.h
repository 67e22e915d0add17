// CChangerState: what the MCU last reported of the six-disc CD changer, and the codes Discaro sends
// to Manager for it. Each status word becomes a mask of the screen parts to redraw.
#pragma once

#include <base/wintypes.h>

#include <array>
#include <cstdint>
#include <functional>

namespace vemo::discaro {

// Parts of the screen to redraw.
inline constexpr UINT kRedrawTime = 0x01;
inline constexpr UINT kRedrawModeLine = 0x02;
inline constexpr UINT kRedrawDisc = 0x04;
inline constexpr UINT kRedrawTrack = 0x08;
inline constexpr UINT kRedrawSlots = 0x10;
inline constexpr UINT kRedrawStatusText = 0x20;

inline constexpr int kSlotCount = 6;
enum SlotState : int { kSlotEmpty = 0, kSlotPresent = 1, kSlotBusy = 2 };

class CChangerState {
 public:
  // send: a code to Manager (app 0) with Discaro's id as the value; slotsChanged: the panel redraws
  // the slots (a disc became current in a slot not marked present).
  explicit CChangerState(std::function<void(DWORD code)> send = {}, std::function<void()> slotsChanged = {})
      : send_(std::move(send)), slotsChanged_(std::move(slotsChanged)) {}

  UINT DecodeStatus(std::uint32_t word);
  int SetDiscFlags(std::uint32_t word);
  int GetDiscState(int slot) const;

  // ---- codes to Manager ----
  void ChangerOn();
  void ChangerOff();
  void DiscUp();
  void DiscDown();
  void TrackUp();
  void TrackDown();
  // The hold buttons: the code at the press, and 600 at the release only after a press.
  void RepeatPress();
  void RandomPress();
  void FastForwardPress();
  void FastRewindPress();
  void KeyRelease();

  std::uint32_t DiscFlags() const { return discFlags_; }
  int Track() const { return track_; }
  int CurrentDisc() const { return currentDisc_; }
  int Minutes() const { return minutes_; }
  int Seconds() const { return seconds_; }
  int Mode(int n) const { return modes_[static_cast<std::size_t>(n - 1)]; }  // 1..4
  int StatusCode() const { return statusCode_; }

 private:
  void Send(DWORD code) const;
  void Press(DWORD code);

  std::function<void(DWORD)> send_;
  std::function<void()> slotsChanged_;
  std::uint32_t discFlags_ = 1;
  int track_ = -1;
  int currentDisc_ = -1;
  int minutes_ = -1;
  int seconds_ = -1;
  std::array<int, 4> modes_{};
  int statusCode_ = 0;
  std::array<int, kSlotCount> slots_{};
  bool holding_ = false;
};

}  // namespace vemo::discaro
