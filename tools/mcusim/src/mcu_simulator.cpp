/*
 * Plays the MCU's end of a serial link on a pseudo-terminal. A reader thread cuts the incoming
 * bytes into CR LF lines, records them, acknowledges the ones that start with "$" by the current
 * rule and passes acknowledged text to a handler before any built-in reply. Outgoing lines from
 * whichever thread meet in SendRaw, where writeMutex_ keeps their bytes together. mutex_ guards
 * the record and the answer settings, handlerMutex_ the handler.
 */
#include "mcusim/mcu_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vemo::mcusim {
namespace {

// Raw mode stops the terminal layer from echoing, buffering by line or translating CR and LF,
// which would corrupt the binary RDS bytes.
void MakeRaw(int fd) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return;
  ::cfmakeraw(&tio);
  ::tcsetattr(fd, TCSANOW, &tio);
}

// The format must take exactly one unsigned long; decimal formats are used with it as well.
std::string Hex(const char* format, unsigned long value) {
  char text[24];
  const int n = std::snprintf(text, sizeof text, format, value);
  return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace

// A failed step leaves master_ at -1 and no thread running, which the destructor copes with.
McuSimulator::McuSimulator() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return;
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    ::close(master_);
    master_ = -1;
    return;
  }
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) {
    ::close(master_);
    master_ = -1;
    return;
  }
  devicePath_ = name;
  // Holding the slave open here keeps the master from reporting a hang-up while no other program
  // has the device open.
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ >= 0) MakeRaw(slave_);
  MakeRaw(master_);
  // Must exist before the thread starts, because Run polls it from its first round.
  stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  thread_ = std::thread(&McuSimulator::Run, this);
}

// The write wakes Run from its endless poll, and the join comes before the closing so that the
// thread never polls a closed descriptor.
McuSimulator::~McuSimulator() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(stopFd_, &one, sizeof one);
    thread_.join();
  }
  for (int fd : {stopFd_, slave_, master_}) {
    if (fd >= 0) ::close(fd);
  }
}

void McuSimulator::SetAckRule(AckRule rule, std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  rule_ = rule;
  delay_ = delay;
}

void McuSimulator::IgnoreNext(int count) {
  std::lock_guard lock(mutex_);
  // Replaces what is left of an earlier count instead of adding to it.
  ignore_ = count;
}

// Holds the lock until the last byte, since write may take only a part. EINTR and EAGAIN are tried
// again; another error drops the rest silently.
void McuSimulator::SendRaw(std::string_view bytes) {
  std::lock_guard lock(writeMutex_);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return;
    }
  }
}

void McuSimulator::SendLine(std::string_view text) {
  std::string line = "$";
  line.append(text);
  line.append("\r\n");
  SendRaw(line);
}

void McuSimulator::SendAmFrequency(unsigned kHz, bool seeking) { SendLine(Hex("A%05lu", kHz) + (seeking ? "i" : "")); }

void McuSimulator::SendFmFrequency(unsigned tenKHz, bool seeking) {
  SendLine(Hex("F%05lu", tenKHz) + (seeking ? "i" : ""));
}

// The block number sits in the top three bits of the first byte (block 3 gives 0x60), then the
// value follows high byte first.
void McuSimulator::SendRdsBlock(unsigned block, std::uint16_t value) {
  std::string line = "$R:";
  line.push_back(static_cast<char>((block & 7) << 5));
  line.push_back(static_cast<char>(value >> 8));
  line.push_back(static_cast<char>(value & 0xFF));
  line.append("\r\n");
  SendRaw(line);
}

// Four separate sends, so a line from another thread can land between two blocks.
void McuSimulator::SendRdsGroup(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  SendRdsBlock(0, a);
  SendRdsBlock(1, b);
  SendRdsBlock(2, c);
  SendRdsBlock(3, d);
}

void McuSimulator::SendChangerStatus(std::uint32_t value) { SendLine(Hex("C:%08lX", value)); }
void McuSimulator::SendChangerDiscs(std::uint16_t discs) { SendLine(Hex("C:%04lX", discs)); }

void McuSimulator::SendAudioValue(unsigned kind, unsigned level, unsigned maximum) {
  // One byte each: kind 1, level 10, maximum 20 become "s:010A14".
  SendLine(Hex("s:%06lX", (kind & 0xFFu) << 16 | (level & 0xFFu) << 8 | (maximum & 0xFFu)));
}

void McuSimulator::SendOutsideTemperature(std::uint32_t value) { SendLine(Hex("O:%lX", value)); }

void McuSimulator::SendVersion(std::string_view text) {
  std::string line = "V";
  line.append(text);
  SendLine(line);
}

// HandleLine holds the same mutex during the call, so this returns only after a running handler
// has finished. A handler that called it would deadlock.
void McuSimulator::SetCommandHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(handlerMutex_);
  handler_ = std::move(handler);
}

void McuSimulator::SetReplies(bool on) {
  std::lock_guard lock(mutex_);
  replies_ = on;
}

std::vector<ReceivedLine> McuSimulator::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::size_t McuSimulator::CountReceived(std::string_view line) const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const ReceivedLine& r : received_) count += r.line == line ? 1 : 0;
  return count;
}

bool McuSimulator::WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

void McuSimulator::ClearReceived() {
  std::lock_guard lock(mutex_);
  received_.clear();
}

void McuSimulator::HandleLine(std::string line) {
  AckRule rule;
  std::chrono::milliseconds delay;
  bool replies;
  const bool command = !line.empty() && line.front() == '$';
  // Copied before the line is moved into the record below.
  const std::string text = command ? line.substr(1) : std::string();
  {
    std::lock_guard lock(mutex_);
    received_.push_back({std::chrono::steady_clock::now(), std::move(line)});
    rule = rule_;
    delay = delay_;
    replies = replies_;
    // An ignored line is still recorded, but gets no acknowledgement, handler call or reply.
    if (command && ignore_ > 0) {
      --ignore_;
      rule = AckRule::Silent;
    }
  }
  arrived_.notify_all();
  if (!command || rule == AckRule::Silent) return;
  // Sleeps on the reader thread, so later lines wait too.
  if (delay.count() > 0) std::this_thread::sleep_for(delay);
  SendRaw(rule == AckRule::Ack ? "@\r\n" : "#\r\n");
  // Runs after the acknowledgement is written, so lines the handler sends follow the "@".
  if (rule == AckRule::Ack) {
    std::lock_guard lock(handlerMutex_);
    if (handler_) handler_(text);
  }
  if (!replies || rule != AckRule::Ack) return;
  if (text == "R") {
    SendVersion(kVersionText);
    SendOutsideTemperature(0x42);
  } else if (text == "v0" || text == "v1" || text == "v2" || text == "v3" || text == "p+" || text == "p-") {
    SendLine(text);
  }
}

void McuSimulator::Run() {
  // Keeps an unfinished line between reads: after "$A\r\n$B", "$A" is handled and "$B" waits for
  // its CR LF.
  std::string pending;
  for (;;) {
    pollfd p[2] = {{master_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    const int n = ::poll(p, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (p[1].revents & POLLIN)) return;
    if (!(p[0].revents & POLLIN)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // no reader on the other side yet
      continue;
    }
    char buffer[512];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) continue;
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 2);
      if (!line.empty()) HandleLine(std::move(line));  // "s:" lines end with an extra CR LF
    }
  }
}

}  // namespace vemo::mcusim
