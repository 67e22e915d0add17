/*
 * Sends framed requests over a serial port and picks the replies out of a stream in which the peer
 * also sends frames of its own. An exchange holds lock_ from the write until its reply, so the
 * reader thread, which takes the same lock before it reads, cannot steal the answer. Both fill
 * receive_, where held_ counts the bytes not yet used, and each leaves an incomplete tail for
 * whichever reads next. A valid frame that is not the awaited reply goes to the owner on the
 * thread that parsed it. Open starts the reader; Close stops it before closing the port.
 */
#include "framelink/serial_link.h"

#include "framelink/frame_split.h"

#include <chrono>
#include <cstring>

namespace vemo::framelink {
namespace {

constexpr std::uint8_t kStart1 = 0xFF;
constexpr std::uint8_t kStart2 = 0x55;

bool IsStatusReply(std::uint8_t code) { return code == 0x1E; }
// The status and the four texts are what the receiver also sends on its own.
bool IsTextReply(std::uint8_t code) { return code != 0x1E && (code < 0x21 || code > 0x24); }

// A record starts with its length byte, which does not count itself: a length of 2 gives a span of
// 3 bytes. The span borrows the parse buffer, so an owner must copy what it wants to keep.
std::span<const std::uint8_t> RecordOf(const std::uint8_t* record) { return {record, record[0] + 1u}; }

}  // namespace

CSerialLink::CSerialLink(SerialLinkParts parts)
    : port_(parts.port ? std::move(parts.port) : MakeSystemFramePort()),
      readerStarted_(std::move(parts.readerStarted)) {}

CSerialLink::~CSerialLink() { Close(); }

int CSerialLink::Open(std::string_view portName) {
  // Ends an earlier reader first, since assigning to a thread that is still joinable terminates
  // the program. It runs before lock_ is taken because Close takes that lock itself.
  Close();
  std::lock_guard guard(lock_);
  closing_.store(false);
  abort_.store(false);
  held_ = 0;
  const serial::SerialStatus status = port_->Open(portName);
  if (status != serial::SerialStatus::Ok) {
    port_->Close();
    return serial::IsOpenFailure(status) ? -1 : -2;
  }
  // The Close above called WakeWaiters; a left-over wake would look like a shut-down to the new
  // reader.
  port_->ResetWake();
  open_.store(true);
  if (!StartThread()) {
    open_.store(false);
    port_->Close();
    return -3;
  }
  return 0;
}

void CSerialLink::Close() {
  // Both flags are set before the wake, so that a waiter that wakes up finds them. The join comes
  // before lock_ is taken, because the reader needs that lock to finish its pass.
  closing_.store(true);
  abort_.store(true);
  port_->WakeWaiters();
  if (reader_.joinable() && reader_.get_id() != std::this_thread::get_id()) reader_.join();
  // Waits for a running exchange to give up, so the port is not closed in the middle of its read.
  std::lock_guard guard(lock_);
  open_.store(false);
  port_->Close();
  held_ = 0;
}

bool CSerialLink::IsOpen() const { return open_.load(); }

// The flag stays set until the next Open, so later exchanges do not wait either.
void CSerialLink::AbortWaits() {
  abort_.store(true);
  port_->WakeWaiters();
}

bool CSerialLink::StartThread() {
  try {
    reader_ = std::thread([this] { ReaderLoop(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

// Adds the length byte and the bytes it counts, modulo 256. Stopping at the length lets a whole
// FrameBuffer be passed although it holds unused bytes behind the request.
std::uint8_t CSerialLink::Checksum(std::span<const std::uint8_t> payload) {
  if (payload.empty()) return 0;
  const std::size_t count = std::min<std::size_t>(payload[0] + 1u, payload.size());
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += payload[i];
  return static_cast<std::uint8_t>(sum);
}

void CSerialLink::BuildRequest3(FrameBuffer& request, std::uint8_t cmd, std::uint8_t p) {
  request[0] = 2;
  request[1] = cmd;
  request[2] = p;
}

void CSerialLink::BuildRequest5(FrameBuffer& request, std::uint8_t cmd, std::uint8_t p1, std::uint8_t p2,
                                std::uint8_t p3) {
  request[0] = 4;
  request[1] = cmd;
  request[2] = p1;
  request[3] = p2;
  request[4] = p3;
}

// Puts FF 55 in front and the checksum behind, so a length of 2 makes 6 bytes on the wire.
// Exchange and SendOnly call this under lock_, which guards the shared send_ buffer.
int CSerialLink::SendFrame(std::span<const std::uint8_t> payload) {
  if (!open_.load() || !port_->IsOpen()) return -1;
  if (payload.empty() || payload[0] == 0 || payload.size() < payload[0] + 1u) return -1;
  const std::size_t length = payload[0];
  send_[0] = kStart1;
  send_[1] = kStart2;
  std::memcpy(send_.data() + 2, payload.data(), length + 1);
  send_[length + 3] = Checksum(payload);
  const std::ptrdiff_t written = port_->Write(send_.data(), length + 4, kWriteTimeoutMs);
  return written < 0 ? -1 : static_cast<int>(written);
}

void CSerialLink::DropHeld(std::size_t count) {
  if (count >= held_) {
    held_ = 0;
    return;
  }
  std::memmove(receive_.data(), receive_.data() + count, held_ - count);
  held_ -= count;
}

// Gives 1 when the reply was copied to out, 0 when the splitter's second handler stopped the
// search, and -1 when more bytes are needed. Bytes behind the reply stay in receive_ for the next
// parse.
int CSerialLink::TakeHeldFrame(FrameBuffer& out, ReplyTest isReply) {
  int result = -1;
  const std::size_t used = SplitFrames(
      receive_.data(), held_,
      [&](const std::uint8_t* record, std::size_t) {
        if (isReply && !isReply(record[1])) {
          OnUnsolicited(RecordOf(record));
          return true;
        }
        std::memcpy(out.data(), record, record[0] + 1u);
        result = 1;
        return false;
      },
      [&](const std::uint8_t*, std::size_t) {
        result = 0;
        return false;
      });
  DropHeld(used);
  return result;
}

// The timeout limits silence, not the whole exchange: bytes of an unfinished frame restart it, so
// a slow reply may take far longer than timeoutMs.
int CSerialLink::ReadReply(FrameBuffer& out, int timeoutMs, ReplyTest isReply) {
  using Clock = std::chrono::steady_clock;
  auto lastByte = Clock::now();
  bool arrived = false;
  for (;;) {
    if (const int taken = TakeHeldFrame(out, isReply); taken >= 0) return taken;
    // Bytes that were only the peer's own whole frames are no sign of the reply: a peer that talks on
    // its own without end cannot hold an exchange open.
    if (arrived && held_ > 0) lastByte = Clock::now();
    arrived = false;
    if (abort_.load() || !port_->IsOpen()) return 0;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte).count();
    if (waited > timeoutMs) return 0;
    // At exactly timeoutMs the limit is not yet passed and the remainder is 0; the extra
    // millisecond keeps the loop from spinning there.
    const serial::WaitResult wait = port_->WaitReadable(static_cast<int>(timeoutMs - waited) + 1);
    if (wait == serial::WaitResult::Failed) return 0;
    if (wait != serial::WaitResult::Readable) continue;  // woken (checked above) or timed out
    if (held_ == receive_.size()) DropHeld(1);           // cannot happen with frames of at most 259 bytes
    const std::ptrdiff_t n = port_->Read(receive_.data() + held_, receive_.size() - held_);
    if (n < 0) return 0;
    if (n > 0) {
      held_ += static_cast<std::size_t>(n);
      arrived = true;
    }
  }
}

int CSerialLink::Exchange(std::span<const std::uint8_t> request, FrameBuffer& reply, int timeoutMs, ReplyTest isReply) {
  std::lock_guard guard(lock_);
  if (SendFrame(request) <= 0) return 0;
  return ReadReply(reply, timeoutMs, isReply) == 1 ? 1 : 0;
}

int CSerialLink::Transact(std::span<const std::uint8_t> request, FrameBuffer& reply, int timeoutMs) {
  return Exchange(request, reply, timeoutMs, &IsStatusReply);
}

int CSerialLink::TransactText(std::span<const std::uint8_t> request, FrameBuffer& reply, int timeoutMs) {
  return Exchange(request, reply, timeoutMs, &IsTextReply);
}

int CSerialLink::SendOnly(std::span<const std::uint8_t> request) {
  std::lock_guard guard(lock_);
  return SendFrame(request) > 0 ? 1 : 0;
}

// Returns how many bytes the caller may drop. Without an owner that is all of them, so unread
// input does not pile up. Unlike TakeHeldFrame, the second handler lets the split go on to later
// frames.
std::size_t CSerialLink::ParseFrames(const std::uint8_t* bytes, std::size_t count) {
  if (owner_.load() == nullptr) return count;
  return SplitFrames(
      bytes, count,
      [this](const std::uint8_t* record, std::size_t) {
        OnUnsolicited(RecordOf(record));
        return true;
      },
      [](const std::uint8_t*, std::size_t) { return true; });
}

void CSerialLink::OnUnsolicited(std::span<const std::uint8_t> record) {
  // One load serves both the test and the call, so clearing owner_ in between cannot cause a null
  // call.
  if (IFrameOwner* owner = owner_.load()) owner->OnFrame(record);
}

std::ptrdiff_t CSerialLink::ReadAndParseLocked() {
  // A full buffer would leave Read no room, so the oldest byte gives way.
  if (held_ == receive_.size()) DropHeld(1);
  const std::ptrdiff_t n = port_->Read(receive_.data() + held_, receive_.size() - held_);
  if (n < 0) return -1;
  held_ += static_cast<std::size_t>(n);
  if (held_ > 0) DropHeld(ParseFrames(receive_.data(), held_));
  return n;
}

void CSerialLink::ReaderLoop() {
  if (!port_->IsOpen()) return;
  if (readerStarted_) readerStarted_();
  while (!closing_.load()) {
    // Waits without lock_, so that an exchange can start while the reader is idle.
    const serial::WaitResult wait = port_->WaitReadable(kReaderPollMs);
    if (closing_.load()) break;
    if (wait == serial::WaitResult::Failed) {
      // A hung-up device never delivers again; stay quiet until the link is closed.
      std::this_thread::sleep_for(std::chrono::milliseconds(kReaderPollMs));
      continue;
    }
    if (wait == serial::WaitResult::Woken) {
      // Waits were aborted for a shut-down; Close follows.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    // Timed out too: bytes an exchange left behind are parsed at the next pass.
    std::lock_guard guard(lock_);
    if (!port_->IsOpen()) break;
    ReadAndParseLocked();
  }
}

}  // namespace vemo::framelink
