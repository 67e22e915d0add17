/*
 * Plays the Bluetooth module on one pseudo-terminal while a second thread runs the AT modem.
 * RunModule cuts the incoming bytes into frames of code, length, data and 0xFF, records them and
 * passes them to HandleFrame, which picks HandleA for kind 200 and HandleB otherwise. Scripted
 * events send frames of their own from the caller's thread and change the same phone, connection
 * and audio state. That state is guarded by mutex_, which must be released before Emit or
 * EmitBytes, since they lock it too. changed_ wakes those who wait for a frame, an AT line or an
 * acknowledgement.
 */
#include "btsim/bt_simulator.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

namespace vemo::btsim {
namespace {

constexpr std::uint8_t kEnd = 0xFF;

std::vector<std::uint8_t> Bytes(std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

}  // namespace

// Without a ready terminal or stop descriptor no thread is started, which is why the destructor
// checks each thread before joining it.
BtSimulator::BtSimulator(int kind, int version) : kind_(kind), version_(version) {
  stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (!IsReady() || stopFd_ < 0) return;
  moduleThread_ = std::thread(&BtSimulator::RunModule, this);
  modemThread_ = std::thread(&BtSimulator::RunModem, this);
}

BtSimulator::~BtSimulator() {
  if (stopFd_ >= 0) {
    const std::uint64_t one = 1;
    // Neither loop reads the eventfd, so it stays readable and this one write stops both threads.
    [[maybe_unused]] const auto n = ::write(stopFd_, &one, sizeof one);
  }
  {
    std::lock_guard lock(mutex_);
    // Half the maximum is above any real count, yet leaves room for the module thread to add
    // further acknowledgements without wrapping to 0.
    pushAcks_ = static_cast<std::size_t>(-1) / 2;  // releases a push that waits for acknowledgements
  }
  changed_.notify_all();
  if (moduleThread_.joinable()) moduleThread_.join();
  if (modemThread_.joinable()) modemThread_.join();
  // Closed only after both joins, because the threads poll this descriptor until they return.
  if (stopFd_ >= 0) ::close(stopFd_);
}

// Compares with the speed the program has set on its end. Pty::Baud gives 0 for a speed it can't
// tell, which matches neither kind.
bool BtSimulator::AtSpeed() const { return module_.Baud() == (kind_ == 200 ? 38400u : 9600u); }

// With splitting on, a five-byte frame goes out as two bytes and, 20 ms later, three, so the
// reader has to join them. The pause runs without the lock.
void BtSimulator::EmitBytes(const std::string& bytes) {
  bool split = false;
  {
    std::lock_guard lock(mutex_);
    split = split_;
  }
  if (split && bytes.size() > 1) {
    const std::size_t half = bytes.size() / 2;
    module_.Write(std::string_view(bytes).substr(0, half));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    module_.Write(std::string_view(bytes).substr(half));
  } else {
    module_.Write(bytes);
  }
}

// Emit(0x04, {1}) sends 04 01 01 FF. The length is a single byte, so data may hold at most 255
// bytes.
void BtSimulator::Emit(std::uint8_t code, const std::vector<std::uint8_t>& data) {
  std::string frame;
  frame.push_back(static_cast<char>(code));
  frame.push_back(static_cast<char>(data.size()));
  frame.append(data.begin(), data.end());
  frame.push_back(static_cast<char>(kEnd));
  EmitBytes(frame);
}

void BtSimulator::SendFrame(std::uint8_t code, const std::vector<std::uint8_t>& data) { Emit(code, data); }
// Adds no code, length or end byte and ignores the split setting, so broken frames can be sent as
// they are.
void BtSimulator::SendRaw(std::string_view bytes) { module_.Write(bytes); }

void BtSimulator::RunModule() {
  std::vector<std::uint8_t> pending;
  std::uint8_t chunk[512];
  for (;;) {
    pollfd fds[2] = {{module_.Master(), POLLIN, 0}, {stopFd_, POLLIN, 0}};
    if (::poll(fds, 2, 200) < 0) continue;
    if (fds[1].revents & POLLIN) return;
    if (!(fds[0].revents & POLLIN)) {
      if (fds[0].revents & (POLLHUP | POLLERR)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    const ssize_t n = ::read(module_.Master(), chunk, sizeof chunk);
    if (n <= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    // A module at another speed hears only noise.
    if (!AtSpeed()) {
      // Drops the start of an unfinished frame too, so it isn't joined to bytes that arrive after
      // the speed is right.
      pending.clear();
      continue;
    }
    pending.insert(pending.end(), chunk, chunk + n);
    for (;;) {
      auto end = std::find(pending.begin(), pending.end(), kEnd);
      if (end == pending.end()) break;
      std::vector<std::uint8_t> frame(pending.begin(), end);
      pending.erase(pending.begin(), end + 1);
      // The length byte must equal the bytes after it. 56 00 FF passes with no data, while 56 01
      // FF is dropped without being recorded.
      if (frame.size() < 2 || frame[1] != frame.size() - 2) continue;
      std::vector<std::uint8_t> data(frame.begin() + 2, frame.end());
      {
        std::lock_guard lock(mutex_);
        // Recorded before HandleFrame, so frames also count while the module is silent or slow to
        // answer.
        received_.push_back(SimFrame{std::chrono::steady_clock::now(), frame[0], data});
        if (frame[0] == 0x56) ++pushAcks_;
      }
      changed_.notify_all();
      HandleFrame(frame[0], data);
    }
  }
}

// Runs on the module thread, so the delay also holds back the frames that follow. The settings are
// copied first to sleep without the lock.
void BtSimulator::HandleFrame(std::uint8_t code, const std::vector<std::uint8_t>& data) {
  std::chrono::milliseconds delay{0};
  {
    std::lock_guard lock(mutex_);
    if (silent_) return;
    delay = delay_;
  }
  if (delay.count() > 0) std::this_thread::sleep_for(delay);
  if (kind_ == 200) {
    HandleA(code, data);
  } else {
    HandleB(code, data);
  }
}

// Call with mutex_ held. The pointer leads into phones_ and may dangle once the lock is gone and a
// phone is added, so callers copy what they need before unlocking.
const SimPhone* BtSimulator::FindPhone(const std::string& address) const {
  for (const auto& p : phones_)
    if (p.address == address) return &p;
  return nullptr;
}

// Kind 200 gets status and address only. Otherwise a zero byte and the name follow, cut or
// zero-filled to 20 bytes, so a 12-character address makes 34 bytes of data.
void BtSimulator::StatusFrame(int status, const SimPhone& phone) {
  std::vector<std::uint8_t> data;
  data.push_back(static_cast<std::uint8_t>(status));
  data.insert(data.end(), phone.address.begin(), phone.address.end());
  if (kind_ == 200) {
    Emit(0x09, data);
    return;
  }
  data.push_back(0);
  std::string name = phone.name.substr(0, 20);
  name.resize(20, '\0');
  data.insert(data.end(), name.begin(), name.end());
  Emit(0x02, data);
}

std::string BtSimulator::CallListText(const std::vector<std::string>& numbers) const {
  std::string text;
  for (const auto& n : numbers) text += "BEGIN:VCARD\r\nVERSION:2.1\r\nTEL:" + n + "\r\nEND:VCARD\r\n";
  return text;
}

// The start frame carries the number of line ends, high byte first: a call list of two entries has
// 8 and sends 00 08. The text follows in blocks of 200, so 450 bytes go as 200, 200 and 50. An
// empty text sends just the start and end frames.
void BtSimulator::SendTransfer(const std::string& text, std::uint8_t start, std::uint8_t block, std::uint8_t end) {
  const std::size_t cards = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  Emit(start, {static_cast<std::uint8_t>(cards >> 8), static_cast<std::uint8_t>(cards & 0xFF)});
  for (std::size_t at = 0; at < text.size(); at += 200) Emit(block, Bytes(text.substr(at, 200)));
  Emit(end, {1});
}

// Enters each case with the lock held and releases it before sending. Cases that find no phone
// return without an answer.
void BtSimulator::HandleB(std::uint8_t code, const std::vector<std::uint8_t>& data) {
  std::unique_lock lock(mutex_);
  switch (code) {
    case 0x0B:
      lock.unlock();
      Emit(0x01, {static_cast<std::uint8_t>(version_ >> 8), static_cast<std::uint8_t>(version_ & 0xFF)});
      return;
    case 0x19: {
      const bool connected = !connected_.empty();
      lock.unlock();
      Emit(0x19, {static_cast<std::uint8_t>(connected ? 1 : 0), static_cast<std::uint8_t>(connected ? 3 : 0), 0});
      return;
    }
    case 0x1E: {
      const SimPhone* phone = FindPhone(std::string(data.begin(), data.end()));
      if (!phone) return;
      const SimPhone copy = *phone;
      // Set before the status frames go out, so a question sent in reaction to them already finds
      // the phone connected.
      connected_ = copy.address;
      lock.unlock();
      StatusFrame(2, copy);
      StatusFrame(1, copy);
      return;
    }
    case 0x0E: {
      const SimPhone* phone = FindPhone(connected_);
      if (!phone) return;
      // A copy is needed because StatusFrame runs after the unlock.
      const SimPhone copy = *phone;
      connected_.clear();
      lock.unlock();
      StatusFrame(0, copy);
      return;
    }
    case 0x27: {
      std::vector<SimPhone> phones = phones_;
      lock.unlock();
      // Sends eight entries however many phones there are. Unused places carry an address of
      // twelve zeros and a blank name, and phones after the eighth are left out.
      for (int i = 0; i < 8; ++i) {
        std::vector<std::uint8_t> entry{static_cast<std::uint8_t>(i)};
        const std::string address = i < static_cast<int>(phones.size()) ? phones[i].address : "000000000000";
        entry.insert(entry.end(), address.begin(), address.end());
        entry.push_back(0);
        std::string name = i < static_cast<int>(phones.size()) ? phones[i].name.substr(0, 20) : std::string();
        name.resize(20, '\0');
        entry.insert(entry.end(), name.begin(), name.end());
        Emit(0x22, entry);
      }
      return;
    }
    case 0x06:
      lock.unlock();
      Emit(0x12, {3});
      return;
    case 0x01:
      lock.unlock();
      Emit(0x04, {1});
      // Sends an audio frame only if the audio was off, so a repeated command brings just the call
      // state.
      EmitCallAudio(true);
      return;
    case 0x03:
      lock.unlock();
      EmitCallAudio(false);
      Emit(0x04, {0});
      Emit(0x12, {0});
      return;
    case 0x02:
      lock.unlock();
      Emit(0x12, {0});
      return;
    case 0x07: {
      audio_ = !audio_;
      const bool on = audio_;
      lock.unlock();
      Emit(0x1F, {static_cast<std::uint8_t>(on ? 1 : 0)});
      return;
    }
    case 0x14: {
      const bool play = !data.empty() && data[0] == 3;
      lock.unlock();
      Emit(0x1D, {4, static_cast<std::uint8_t>(play ? 1 : 0)});
      return;
    }
    case 0x23:
    case 0x24:
    case 0x25:
    case 0x26: {
      const SimPhone* phone = FindPhone(connected_);
      if (!phone) return;
      // The text is built under the lock, since phone points into phones_. The transfer itself can
      // then run unlocked.
      std::string text = code == 0x23   ? phone->phoneBook
                         : code == 0x24 ? CallListText(phone->received)
                         : code == 0x25 ? CallListText(phone->dialled)
                                        : CallListText(phone->missed);
      lock.unlock();
      SendTransfer(text, 0x1A, 0x1B, 0x1C);
      return;
    }
    default: return;  // 13 DTMF, 1C, 1D name, 1F PIN: taken without an answer
  }
}

// Works on copies taken under the lock, then collects everything in two strings: reply holds the
// acknowledgement and the answer, after holds events that go out 30 ms later. Cases that change
// the state lock again for a moment.
void BtSimulator::HandleA(std::uint8_t code, const std::vector<std::uint8_t>& data) {
  std::unique_lock lock(mutex_);
  const bool refuse = std::find(refused_.begin(), refused_.end(), code) != refused_.end();
  const bool connected = !connected_.empty();
  const std::vector<SimPhone> phones = phones_;
  const std::string current = connected_;
  lock.unlock();
  // Must come before the reply is built, or every acknowledgement would be answered with another.
  // RunModule has already counted it for PushPhoneBook.
  if (code == 0x56) return;  // acknowledgement of a pushed block
  // The length of 3 is needed because of the zero byte, at which a plain string literal would end.
  std::string reply = refuse ? std::string("\xFE\x00\xFF", 3) : std::string("\xFD\x00\xFF", 3);
  // Builds a frame like Emit but doesn't send it, so the acknowledgement and the answer leave in
  // one EmitBytes call.
  auto frame = [](std::uint8_t c, const std::vector<std::uint8_t>& d) {
    std::string f;
    f.push_back(static_cast<char>(c));
    f.push_back(static_cast<char>(d.size()));
    f.append(d.begin(), d.end());
    f.push_back(static_cast<char>(kEnd));
    return f;
  };
  if (refuse) {
    EmitBytes(reply);
    return;
  }
  std::string after;  // events that follow the answer
  switch (code) {
    case 0x01:
      reply += frame(0x50, {static_cast<std::uint8_t>(version_ >> 8), static_cast<std::uint8_t>(version_ & 0xFF)});
      break;
    case 0x02: reply += frame(0x50, {static_cast<std::uint8_t>(connected ? 4 : 2), 1}); break;
    case 0x04: reply += frame(0x50, {static_cast<std::uint8_t>(phones.size())}); break;
    case 0x05: {
      const std::size_t i = data.empty() ? 0 : data[0];
      // Places count from 1. Place 0 or one past the last phone gets the bare acknowledgement.
      if (i >= 1 && i <= phones.size()) reply += frame(0x50, Bytes(phones[i - 1].address));
      break;
    }
    case 0x06: reply += frame(0x50, {}); break;
    case 0x07:
      // One leading byte, which is skipped, and a 12-character address. Any other size, or an
      // unknown address, is acknowledged without a connection event.
      if (data.size() == 13) {
        const std::string address(data.begin() + 1, data.end());
        for (const auto& p : phones) {
          if (p.address != address) continue;
          {
            std::lock_guard relock(mutex_);
            connected_ = address;
          }
          std::vector<std::uint8_t> status{1};
          status.insert(status.end(), address.begin(), address.end());
          after += frame(0x09, status);
        }
      }
      break;
    case 0x08:
      // With no phone connected there is no status event, only the acknowledgement.
      if (connected) {
        {
          std::lock_guard relock(mutex_);
          connected_.clear();
        }
        std::vector<std::uint8_t> status{0};
        status.insert(status.end(), current.begin(), current.end());
        after += frame(0x09, status);
      }
      break;
    case 0x0A: {
      const std::string address(data.begin(), data.end());
      for (const auto& p : phones)
        if (p.address == address) reply += frame(0x0A, Bytes(p.name));
      break;
    }
    case 0x20:
      reply += frame(0x50, {});
      after += frame(0x21, {1});
      // Uses SwitchCallAudio, not EmitCallAudio, so the event joins after instead of overtaking
      // the reply.
      if (SwitchCallAudio(true)) after += frame(0x0B, {1});
      break;
    case 0x21:
      reply += frame(0x50, {});
      // Audio goes off before the call ends, the reverse of the order in 0x20.
      if (SwitchCallAudio(false)) after += frame(0x0B, {0});
      after += frame(0x21, {0});
      break;
    case 0x24:
      reply += frame(0x50, {});
      after += frame(0x20, {3});
      break;
    case 0x28:
    case 0x53: reply += frame(0x50, {}); break;
    case 0x2A: reply += frame(0x2A, {}); break;
    case 0x26: {
      bool on = false;
      {
        std::lock_guard relock(mutex_);
        audio_ = !audio_;
        on = audio_;
      }
      after += frame(0x0B, {static_cast<std::uint8_t>(on ? 1 : 0)});
      break;
    }
    default: break;  // 09, 0B PIN, 0C name, 25 DTMF: acknowledged only
  }
  EmitBytes(reply);
  if (!after.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EmitBytes(after);
  }
}

// ---- Scripted events.

void BtSimulator::AddPhone(SimPhone phone) {
  std::lock_guard lock(mutex_);
  phones_.push_back(std::move(phone));
}

// Acts as a phone that connects by itself; an unknown address does nothing. Status goes out after
// the unlock.
void BtSimulator::ConnectPhone(const std::string& address) {
  SimPhone copy;
  {
    std::lock_guard lock(mutex_);
    const SimPhone* phone = FindPhone(address);
    if (!phone) return;
    copy = *phone;
    connected_ = address;
  }
  StatusFrame(1, copy);
}

void BtSimulator::LoseConnection() {
  SimPhone copy;
  {
    std::lock_guard lock(mutex_);
    const SimPhone* phone = FindPhone(connected_);
    if (!phone) return;
    copy = *phone;
    connected_.clear();
  }
  // A lost connection reports 2 or 3, so it differs from the 0 that follows a requested
  // disconnect.
  StatusFrame(kind_ == 200 ? 2 : 3, copy);
}

// Adds the phone and marks it connected before sending anything, so the frames match what
// ConnectedAddress returns.
void BtSimulator::PairPhone(SimPhone phone) {
  {
    std::lock_guard lock(mutex_);
    phones_.push_back(phone);
    connected_ = phone.address;
  }
  if (kind_ == 200) Emit(0x08, {1});
  StatusFrame(1, phone);
}

std::string BtSimulator::ConnectedAddress() const {
  std::lock_guard lock(mutex_);
  return connected_;
}

// Repeats the number as often as reports says, cut to 20 characters. With 0 no number is sent.
void BtSimulator::IncomingCall(const std::string& number, int reports) {
  if (kind_ == 300) Emit(0x12, {1});
  for (int i = 0; i < reports; ++i) Emit(kind_ == 200 ? 0x23 : 0x05, Bytes(number.substr(0, 20)));
}

void BtSimulator::RemoteAnswers() {
  Emit(kind_ == 200 ? 0x21 : 0x04, {1});
  EmitCallAudio(true);
}

void BtSimulator::RemoteHangsUp() {
  // Must precede the call frames, so the audio is reported off before the call is over.
  EmitCallAudio(false);
  if (kind_ == 200) {
    Emit(0x27, {});
  } else {
    Emit(0x04, {0});
    Emit(0x12, {0});
  }
}

// Tells whether the state changed. Check and change share one lock, so two threads can't both
// report the same switch.
bool BtSimulator::SwitchCallAudio(bool on) {
  std::lock_guard lock(mutex_);
  if (audio_ == on) return false;
  audio_ = on;
  return true;
}

void BtSimulator::EmitCallAudio(bool on) {
  if (SwitchCallAudio(on)) AudioState(on);
}

void BtSimulator::AudioState(bool on) { Emit(kind_ == 200 ? 0x0B : 0x1F, {static_cast<std::uint8_t>(on ? 1 : 0)}); }

void BtSimulator::MusicState(bool playing) { Emit(0x1D, {4, static_cast<std::uint8_t>(playing ? 1 : 0)}); }

// Don't call this from the module thread: that thread counts the acknowledgements the loop waits
// for. Kind 300 gets one transfer without waiting.
void BtSimulator::PushPhoneBook(const std::string& vcards, std::size_t blockSize) {
  if (kind_ == 300) {
    SendTransfer(vcards, 0x17, 0x18, 0x19);
    return;
  }
  // At least 1 so the loop moves on, and at most 254 because the flag byte in front brings the
  // data to 255, the most a length byte can tell.
  blockSize = std::clamp<std::size_t>(blockSize, 1, 254);
  for (std::size_t at = 0; at < vcards.size(); at += blockSize) {
    const bool last = at + blockSize >= vcards.size();
    // Flag 1 means more follows, 0 marks the last block. 500 bytes in blocks of 200 go out flagged
    // 1, 1 and 0.
    std::vector<std::uint8_t> block{static_cast<std::uint8_t>(last ? 0 : 1)};
    const std::string part = vcards.substr(at, blockSize);
    block.insert(block.end(), part.begin(), part.end());
    std::size_t acks = 0;
    {
      std::lock_guard lock(mutex_);
      // Read before the block is sent. Read afterwards, it could already include a quick
      // acknowledgement, and the wait would miss it.
      acks = pushAcks_;
    }
    Emit(0x57, block);
    if (last) break;
    // The next block goes only after the unit acknowledged this one.
    std::unique_lock lock(mutex_);
    // Without an acknowledgement in 3 seconds the rest of the book is not sent.
    if (!changed_.wait_for(lock, std::chrono::seconds(3), [&] { return pushAcks_ > acks; })) return;
  }
}

// ---- Faults and records.

void BtSimulator::SetSilent(bool silent) {
  std::lock_guard lock(mutex_);
  silent_ = silent;
}

void BtSimulator::SetResponseDelay(std::chrono::milliseconds d) {
  std::lock_guard lock(mutex_);
  delay_ = d;
}

// Removing the code first keeps it from being listed twice and also serves to turn the refusal
// off. Only HandleA looks at this list.
void BtSimulator::SetRefuse(std::uint8_t code, bool refuse) {
  std::lock_guard lock(mutex_);
  std::erase(refused_, code);
  if (refuse) refused_.push_back(code);
}

void BtSimulator::SetSplitWrites(bool split) {
  std::lock_guard lock(mutex_);
  split_ = split;
}

std::vector<SimFrame> BtSimulator::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::size_t BtSimulator::CountReceived(std::uint8_t code) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(received_.begin(), received_.end(), [code](const SimFrame& f) { return f.code == code; }));
}

// Counts all frames with this code since the last ClearReceived, including those from before the
// call. To wait for a new one, clear first or ask for a higher count.
bool BtSimulator::WaitForFrame(std::uint8_t code, std::chrono::milliseconds timeout, std::size_t count) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    return static_cast<std::size_t>(std::count_if(received_.begin(), received_.end(),
                                                  [code](const SimFrame& f) { return f.code == code; })) >= count;
  });
}

void BtSimulator::ClearReceived() {
  std::lock_guard lock(mutex_);
  received_.clear();
}

}  // namespace vemo::btsim
