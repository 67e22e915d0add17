#include "framelink/serial_link.h"

#include <chrono>
#include <cstring>

namespace vemo::framelink {
namespace {

constexpr std::uint8_t kStart1 = 0xFF;
constexpr std::uint8_t kStart2 = 0x55;

bool SecondAfterStatusReply(std::uint8_t code) { return code != 0x1E; }
bool SecondAfterTextReply(std::uint8_t code) { return code == 0x1E || code == 0x23 || code == 0x24; }

std::uint8_t SumOf(const std::uint8_t* bytes, std::size_t count) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<std::uint8_t>(sum);
}

}  // namespace

CSerialLink::CSerialLink(SerialLinkParts parts)
    : port_(parts.port ? std::move(parts.port) : MakeSystemFramePort()),
      readerStarted_(std::move(parts.readerStarted)) {}

CSerialLink::~CSerialLink() { Close(); }

int CSerialLink::Open(std::string_view portName) {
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
  closing_.store(true);
  abort_.store(true);
  port_->WakeWaiters();
  if (reader_.joinable() && reader_.get_id() != std::this_thread::get_id()) reader_.join();
  std::lock_guard guard(lock_);
  open_.store(false);
  port_->Close();
  held_ = 0;
}

bool CSerialLink::IsOpen() const { return open_.load(); }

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

std::uint8_t CSerialLink::Checksum(std::span<const std::uint8_t> payload) {
  if (payload.empty()) return 0;
  const std::size_t count = std::min<std::size_t>(payload[0] + 1u, payload.size());
  return SumOf(payload.data(), count);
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

int CSerialLink::TakeHeldFrame(FrameBuffer& out) {
  for (;;) {
    // A reply starts at a frame start: whatever lies before it (noise, the end of an earlier frame)
    // cannot be part of it.
    std::size_t start = 0;
    while (start < held_ && !(receive_[start] == kStart1 && (start + 1 == held_ || receive_[start + 1] == kStart2))) {
      ++start;
    }
    DropHeld(start);
    if (held_ < 3) return -1;
    const std::size_t length = receive_[2];
    if (length == 0) {  // not a frame: look for the next start
      DropHeld(1);
      continue;
    }
    if (held_ < length + 4) return -1;
    const bool good = SumOf(receive_.data() + 2, length + 1) == receive_[length + 3];
    if (good) std::memcpy(out.data(), receive_.data() + 2, length + 1);
    DropHeld(length + 4);
    return good ? 1 : 0;
  }
}

int CSerialLink::ReadReply(FrameBuffer& out, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  auto lastByte = Clock::now();
  for (;;) {
    if (const int taken = TakeHeldFrame(out); taken >= 0) return taken;
    if (abort_.load() || !port_->IsOpen()) return 0;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte).count();
    if (waited > timeoutMs) return 0;
    const serial::WaitResult wait = port_->WaitReadable(static_cast<int>(timeoutMs - waited) + 1);
    if (wait == serial::WaitResult::Failed) return 0;
    if (wait != serial::WaitResult::Readable) continue;  // woken (checked above) or timed out
    if (held_ == receive_.size()) DropHeld(1);           // cannot happen with frames of at most 259 bytes
    const std::ptrdiff_t n = port_->Read(receive_.data() + held_, receive_.size() - held_);
    if (n < 0) return 0;
    if (n > 0) {
      held_ += static_cast<std::size_t>(n);
      lastByte = Clock::now();
    }
  }
}

int CSerialLink::ExchangeLocked(std::span<const std::uint8_t> request, FrameBuffer& reply, int timeoutMs,
                                bool (*needsSecond)(std::uint8_t code)) {
  if (SendFrame(request) <= 0) return 0;
  if (ReadReply(reply, timeoutMs) != 1) return 0;
  if (needsSecond(reply[1])) {
    // The first frame may have been one the peer sent on its own just before the reply.
    FrameBuffer second{};
    if (ReadReply(second, timeoutMs) == 1) reply = second;
  }
  return 1;
}

int CSerialLink::Transact(std::span<const std::uint8_t> request, FrameBuffer& reply, int timeoutMs) {
  std::lock_guard guard(lock_);
  return ExchangeLocked(request, reply, timeoutMs, &SecondAfterStatusReply);
}

int CSerialLink::TransactText(std::span<const std::uint8_t> request, FrameBuffer& reply, int timeoutMs) {
  std::lock_guard guard(lock_);
  return ExchangeLocked(request, reply, timeoutMs, &SecondAfterTextReply);
}

int CSerialLink::SendOnly(std::span<const std::uint8_t> request) {
  std::lock_guard guard(lock_);
  return SendFrame(request) > 0 ? 1 : 0;
}

std::size_t CSerialLink::ParseFrames(const std::uint8_t* bytes, std::size_t count) {
  std::size_t i = 0;
  while (i < count) {
    if (bytes[i] != kStart1) {
      ++i;
      continue;
    }
    if (i + 1 == count) return i;  // perhaps a frame start cut after its first byte
    if (bytes[i + 1] != kStart2) {
      ++i;
      continue;
    }
    if (i + 3 > count) return i;
    const std::size_t length = bytes[i + 2];
    if (length == 0) {
      i += 2;
      continue;
    }
    if (i + length + 4 > count) return i;  // incomplete: kept for the next read
    IFrameOwner* owner = owner_.load();
    if (SumOf(bytes + i + 2, length + 1) != bytes[i + length + 3] || owner == nullptr) return count;
    owner->OnFrame(std::span<const std::uint8_t>(bytes + i + 2, length + 1));
    i += length + 4;
  }
  return count;
}

std::ptrdiff_t CSerialLink::ReadAndParseLocked() {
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
