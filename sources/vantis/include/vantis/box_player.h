// CBoxPlayer: Vantis's player model. It drives the player docked in the satellite receiver's
// interface box over the receiver's frame link: the link thread waits for the player, starts it and
// then parses the box's status frames; the window thread runs the controls, the category loads and
// the record choice. The dialog hears from it only through posted messages.
#pragma once

#include <framelink/serial_link.h>
#include <sources/player_types.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace vemo::vantis {

using framelink::FrameBuffer;

struct BoxPlayerParts {
  std::function<void(UINT message, WPARAM wParam, LPARAM lParam)> post;  // to the owner dialog
  std::function<void(DWORD code)> toManager;                             // app 0, value 27
  std::unique_ptr<framelink::IFramePort> port;                           // the system's port when null
};

struct BOX_STATE {
  bool linked = false;
  std::uint32_t elapsedSeconds = 0;
  std::uint32_t lengthSeconds = 0;
  std::wstring artist, title, album, recordName;
  std::uint8_t shuffle = 0;
  std::uint8_t repeat = 0;
  std::uint8_t playing = 255;
  std::uint8_t paused = 255;
  int trackCount = 0;
  int index = -1;
  int lastCategory = 255;
  int lastRecord = 0;
  int recordCount = 0;
};

// The status frame's fields, read from a whole frame (offsets from its FF).
struct BOX_STATUS {
  bool present = false;
  std::uint16_t marker = 0;
  std::uint16_t recordCount = 0;
  std::uint16_t index = 0;
  std::uint16_t trackCount = 0;
  std::uint32_t elapsedSeconds = 0;
  std::uint8_t flags = 0;
  std::uint32_t lengthSeconds = 0;
};
// A 20-byte status frame (type 0, L = 16) with a good checksum; false for anything else.
bool DecodeStatusFrame(const std::uint8_t* frame, std::size_t size, BOX_STATUS& out);
// The same from a record [L, type, ...] whose checksum was checked; false unless L = 16 and type 0.
bool DecodeStatusRecord(const std::uint8_t* record, BOX_STATUS& out);
// The text of a reply record [L, type, ...] after `skip` unread bytes; empty when the record is shorter.
std::wstring ReplyText(const FrameBuffer& reply, int skip);

class CBoxPlayer : public IPlayerModel {
 public:
  static constexpr int kTimeoutMs = 4000;

  explicit CBoxPlayer(BoxPlayerParts parts = {});
  ~CBoxPlayer() override;
  CBoxPlayer(const CBoxPlayer&) = delete;
  CBoxPlayer& operator=(const CBoxPlayer&) = delete;

  void SetOwner(std::function<void(UINT, WPARAM, LPARAM)> post, std::function<void(DWORD)> toManager);
  int Open(const std::string& portName);
  // Pauses the player (twice, as the box may miss one) and closes the link.
  void Close();

  int TransactStatus(const FrameBuffer& request, FrameBuffer& reply, int timeoutMs);
  int TransactReply(const FrameBuffer& request, FrameBuffer& reply, int timeoutMs);
  int SendOnly(const FrameBuffer& request);

  std::uint8_t IsShuffle() const;
  std::uint8_t IsRepeat() const;
  std::uint8_t IsPlaying() const;
  std::uint8_t IsPaused() const;
  bool IsLinked() const;

  void RefreshStatus();
  void RefreshTrackInfo();
  void PlayPause() override;
  void NextTrack() override;
  void PrevTrack() override;
  void SendModeCommand(std::uint8_t command);
  void LoadCategory(int category) override;
  void SelectAndPlay(int category, int record) override;
  // Scans received bytes for status frames; returns the bytes used (an incomplete frame is kept). A false
  // frame start is passed over at the next good frame (framelink::SplitFrames).
  std::size_t ParseStatus(const std::uint8_t* bytes, std::size_t count);
  // Applies one record [L, type, ...] when it is a status; anything else is left alone.
  void ApplyStatus(const std::uint8_t* record);

  BOX_STATE GetState() const;
  PANEL_STATE GetPanelState() const override;
  DB_CATEGORY GetCategory(int category) const override;

  static FrameBuffer Request(std::uint8_t command);
  static FrameBuffer Request16(std::uint8_t command, unsigned value);

 private:
  class Link;
  void LinkThread();
  bool SleepUnlessClosing(std::chrono::milliseconds span);
  void Post(UINT message, WPARAM wParam) const;

  std::function<void(UINT, WPARAM, LPARAM)> post_;
  std::function<void(DWORD)> toManager_;
  std::unique_ptr<Link> link_;
  std::atomic<bool> closing_{false};
  std::mutex sleepMutex_;
  std::condition_variable sleepWake_;

  mutable std::mutex stateMutex_;
  BOX_STATE state_;
  std::array<DB_CATEGORY, kCategoryCount> categories_;
  int lastIndex_ = -1;
  int lastMarker_ = -1;
};

}  // namespace vemo::vantis
