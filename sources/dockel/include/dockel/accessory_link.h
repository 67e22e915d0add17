// CAccessoryLink: Dockel's link to the player dock on a serial port and the player model it keeps. It
// owns the port, frames requests and reads replies one transaction at a time under its lock, runs the
// link thread (handshake, start-up, listening for notifications) and holds the player's state, which
// the dialog reads as copies. The dialog hears from it only through posted messages.
#pragma once

#include <serial/serial_port.h>
#include <sources/player_types.h>

#include "dockel/accessory_frames.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vemo::dockel {

struct AccessoryLinkParts {
  // Posts a message to the owner dialog (WM_PLAYER_NOTIFY, WM_PLAYER_REDRAW).
  std::function<void(UINT message, WPARAM wParam, LPARAM lParam)> post;
  // Sends a command code to Manager (app 0) with Dockel's app id as the value.
  std::function<void(DWORD code)> toManager;
};

// The state a player keeps, as a copy.
struct ACCESSORY_STATE {
  bool linked = false;
  bool notifications = false;
  PLAY_STATE playState = PLAY_STATE_UNKNOWN;
  std::uint8_t shuffle = 0;
  std::uint8_t repeat = 0;
  std::uint32_t lengthMs = 0;
  std::uint32_t elapsedMs = 0;
  std::uint32_t index = 0;
  std::uint32_t trackCount = 0;
  int lastCategory = 255;
  int lastRecord = 0;
  std::wstring artist, title, album, recordName;
};

class CAccessoryLink : public IPlayerModel {
 public:
  static constexpr int kRequestTimeoutMs = 4000;
  static constexpr int kSendOnlyReadMs = 1000;
  static constexpr int kDisableTimeoutMs = 500;
  static constexpr std::uint32_t kMaxTimeMs = 3'599'999;  // 59:59.999; longer is stored as 0

  explicit CAccessoryLink(AccessoryLinkParts parts = {});
  ~CAccessoryLink() override;
  CAccessoryLink(const CAccessoryLink&) = delete;
  CAccessoryLink& operator=(const CAccessoryLink&) = delete;

  void SetParts(AccessoryLinkParts parts);

  // ---- transport ----
  // 0 success, -1 the port cannot be opened, -2 its line settings are refused, -3 no link thread.
  int Open(const std::string& portName);
  // Stops and joins the link thread (its waits end at once), asks the dock to leave the extended mode
  // and closes the port. Nothing when closed.
  void Close();
  bool IsOpen() const { return open_.load(); }
  static std::uint8_t Checksum(const std::uint8_t* record) { return RecordChecksum(record); }
  // One write of L + 4 bytes; the bytes written, -1 when the port is closed or no record is given.
  int SendFrame(const std::uint8_t* record);
  // One reply frame into `reply` (or, with no reply record, one read call); 1 / 0. The caller holds
  // the lock. The time-out counts from the last byte that arrived.
  int ReadReply(std::uint8_t* reply, int timeoutMs);
  // Send and read one reply under the lock; a notification in place of the reply is handled and the
  // reply read once more. 1 when the send and the first read succeeded.
  int Transact(const std::uint8_t* request, std::uint8_t* reply, int timeoutMs);
  // Send and one read call that takes what has arrived; 1 / 0.
  int SendOnly(const std::uint8_t* request);
  // Scans bytes for notification frames, stores their value as the elapsed time and posts
  // WM_PLAYER_NOTIFY (wParam 1 for a track change). Returns the bytes used; the rest is an incomplete
  // frame to keep.
  std::size_t ParseNotifications(const std::uint8_t* bytes, std::size_t count);
  int EnableNotifications();
  void DisableNotifications();

  // ---- the player ----
  int ProbeDevice();
  int RequestTrackCount();
  int SetCurrentTrack(std::uint32_t index);
  int ResetSelection();
  int GetShuffle();
  int GetRepeat();
  void RefreshTrackInfo();
  void RefreshPlayStatus();
  void PlayPause() override;
  void PrevTrack() override;
  void NextTrack() override;
  void SetShuffle(std::uint8_t mode);
  void SetRepeat(std::uint8_t mode);
  void LoadCategory(int category) override;
  void SelectAndPlay(int category, int record) override;

  ACCESSORY_STATE GetState() const;
  PANEL_STATE GetPanelState() const override;
  DB_CATEGORY GetCategory(int category) const override;
  bool IsLinked() const;

 private:
  void LinkThread();
  bool SleepUnlessClosing(std::chrono::milliseconds span);
  void PollOnce();
  // Reads what the port holds into the receive buffer without waiting; false when the port failed.
  bool ReadAvailable();
  // Handles the frames held before a request is sent: notifications are acted on, the rest dropped.
  void SettleHeld();
  void OnNotification(const std::uint8_t* record);
  // Transact with the failure rules: false on a send or read failure and, when `ackFails`, on a
  // failure acknowledgement.
  bool Ask(const FrameRecord& request, FrameRecord& reply, bool ackFails, int timeoutMs = kRequestTimeoutMs);
  void Post(UINT message, WPARAM wParam) const;
  static std::uint32_t CapTime(std::uint32_t ms) { return ms > kMaxTimeMs ? 0 : ms; }

  AccessoryLinkParts parts_;
  serial::SerialPort port_;
  std::atomic<bool> open_{false};
  std::atomic<bool> closing_{false};
  std::thread thread_;
  std::mutex sleepMutex_;
  std::condition_variable sleepWake_;

  // The link's lock: one transaction or poll read at a time, and the receive buffer with it.
  std::mutex linkMutex_;
  std::vector<std::uint8_t> rx_;
  std::size_t held_ = 0;  // bytes of rx_ that were there before the current request went out
  std::uint8_t requestGroup_ = 0;

  // The player's state, shared by the link thread and the window thread.
  mutable std::mutex stateMutex_;
  ACCESSORY_STATE state_;
  std::array<DB_CATEGORY, kCategoryCount> categories_;
};

}  // namespace vemo::dockel
