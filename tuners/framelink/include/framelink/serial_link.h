// The byte-frame transport to the satellite receiver and its interface box: frames FF 55, length L,
// L payload bytes, checksum = (L + payload) mod 256. One lock serialises the port and the shared buffers
// between the caller's exchanges and the reader thread, which parses what the peer sends on its own.
//
// A payload buffer, as the callers build it, holds L in byte 0 and the L data bytes after it; byte 1 is
// the command or reply code.
//
// Links of other peers reuse the port, the frame, the builders, sending, the exchanges and the thread;
// they replace ParseFrames, OnUnsolicited and ReaderLoop with their own. Every parse finds frames with
// SplitFrames (frame_split.h), so a false frame start hides nothing behind it.
#pragma once

#include "framelink/frame_port.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>

namespace vemo::framelink {

using FrameBuffer = std::array<std::uint8_t, 256>;

// Receives the frames the peer sends on its own, in the order they arrive, with the link's lock held: on
// the reader thread, or on the thread of an exchange that found them while waiting for its reply.
class IFrameOwner {
 public:
  virtual ~IFrameOwner() = default;
  // payload[0] = L, payload[1] = code, then the rest; payload.size() == L + 1.
  virtual void OnFrame(std::span<const std::uint8_t> payload) = 0;
};

struct SerialLinkParts {
  std::unique_ptr<IFramePort> port;  // the system's serial port when null
  // Called on the reader thread as it starts (Stelmar tells Manager that its accessory is on).
  std::function<void()> readerStarted;
};

class CSerialLink {
 public:
  static constexpr std::size_t kReceiveSize = 1024;
  static constexpr int kWriteTimeoutMs = 5000;
  static constexpr int kReaderPollMs = 50;

  explicit CSerialLink(SerialLinkParts parts = {});
  virtual ~CSerialLink();
  CSerialLink(const CSerialLink&) = delete;
  CSerialLink& operator=(const CSerialLink&) = delete;

  // 0 when open with the reader running; -1 the port cannot be opened; -2 its line settings were refused;
  // -3 the reader could not be started. The port is closed again on every failure.
  int Open(std::string_view portName);
  // Wakes every wait on the port, joins the reader and closes the port. Safe to repeat and to call while
  // another thread is in an exchange: that exchange gives up at once.
  void Close();
  bool IsOpen() const;

  void SetOwner(IFrameOwner* owner) { owner_.store(owner); }

  // Makes waiting exchanges (and those that start later) give up at once while sends still go out;
  // used before the last commands of a shut-down. Open clears it.
  void AbortWaits();

  static std::uint8_t Checksum(std::span<const std::uint8_t> payload);
  static void BuildRequest3(FrameBuffer& request, std::uint8_t cmd, std::uint8_t p);
  static void BuildRequest5(FrameBuffer& request, std::uint8_t cmd, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3);

  // Bytes written (L + 4), or -1 when the port is closed or there is no payload. The caller holds the lock
  // (the exchanges below take it themselves).
  int SendFrame(std::span<const std::uint8_t> payload);
  // Tells a frame that answers the request waited for by its code (d1).
  using ReplyTest = bool (*)(std::uint8_t code);

  // 1 when a frame with a correct checksum was read into out as [L, d1..dL]; 0 on time-out (counted from
  // the last byte received), read failure, hang-up or checksum mismatch (out then stays as it was).
  // A reply starts at a frame start; bytes after the frame stay held for the reader. With `isReply`,
  // frames that do not answer are the peer's own: they go to OnUnsolicited in order, and a wait in which
  // only such whole frames arrive does not restart the time-out. The caller holds the lock.
  int ReadReply(FrameBuffer& out, int timeoutMs, ReplyTest isReply = nullptr);

  // Sends the request and waits for the frame that answers it (see ReadReply); 1 when it arrived.
  int Exchange(std::span<const std::uint8_t> request, FrameBuffer& reply, int timeoutMs, ReplyTest isReply);
  // The status exchange: the answer is the status frame (0x1E).
  int Transact(std::span<const std::uint8_t> request, FrameBuffer& reply, int timeoutMs);
  // The version exchange: the answer is any frame but those the receiver sends on its own (the status
  // 0x1E and the texts 0x21..0x24).
  int TransactText(std::span<const std::uint8_t> request, FrameBuffer& reply, int timeoutMs);
  // 1 when the frame was written, 0 when not (also when the port is closed).
  int SendOnly(std::span<const std::uint8_t> request);

  // Walks count bytes (SplitFrames): bytes outside a frame are skipped; each complete frame with a correct
  // checksum goes to OnUnsolicited; a false frame start is passed over. Without an owner the bytes are
  // dropped. Returns how many bytes were used: an incomplete frame at the end is not used, so that the
  // caller keeps it for the next read.
  virtual std::size_t ParseFrames(const std::uint8_t* bytes, std::size_t count);

 protected:
  // A frame the peer sent on its own, [L, d1..dL], lock held; the owner gets it.
  virtual void OnUnsolicited(std::span<const std::uint8_t> record);

  // The reader thread's body; it ends once Close was called or the port failed.
  virtual void ReaderLoop();
  // Starts the reader thread running ReaderLoop; false when it cannot be started.
  virtual bool StartThread();

  // For replacement parsers and thread bodies.
  std::unique_lock<std::mutex> Lock() { return std::unique_lock(lock_); }
  IFramePort& Port() { return *port_; }
  IFrameOwner* Owner() const { return owner_.load(); }
  bool Closing() const { return closing_.load(); }
  // One reader pass with the lock held: reads what has arrived after the held bytes, parses them and
  // keeps an incomplete tail. -1 when the port failed, else the bytes read.
  std::ptrdiff_t ReadAndParseLocked();
  const std::function<void()>& ReaderStarted() const { return readerStarted_; }

 private:
  // Takes the reply from the held bytes, handing the frames before it on: 1 good, 0 bad checksum, -1 none
  // complete yet.
  int TakeHeldFrame(FrameBuffer& out, ReplyTest isReply);
  void DropHeld(std::size_t count);

  std::unique_ptr<IFramePort> port_;
  std::function<void()> readerStarted_;
  std::mutex lock_;
  std::atomic<IFrameOwner*> owner_{nullptr};
  std::atomic<bool> closing_{false};
  std::atomic<bool> abort_{false};
  std::atomic<bool> open_{false};
  std::thread reader_;

  // Guarded by lock_.
  std::array<std::uint8_t, kReceiveSize> receive_{};
  std::size_t held_ = 0;
  std::array<std::uint8_t, 260> send_{};
};

}  // namespace vemo::framelink
