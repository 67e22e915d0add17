/*
 * Runs the serial link to a module of one of two kinds and keeps the paired table, the call number
 * and the texts that go with events. Open probes for the module first and starts the reader thread
 * after that, because the probes read the port themselves. The reader collects bytes in a ring,
 * cuts them into frames and gives a frame either to the Transact that waits for a reply or to the
 * module's handler. Separate mutexes guard writing, the reply, the stored data and the event
 * texts. Close ends the reader before the port and module go.
 */
#include <telephone/bt_link.h>
#include <telephone/bt_module_a.h>
#include <telephone/bt_module_b.h>

#include "profile_file.h"

#include <base/archive.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr unsigned kBaudA = 38400;
constexpr unsigned kBaudB = 9600;
constexpr DWORD kFrameGapMs = 10;
constexpr std::size_t kMaxEventTexts = 32;
constexpr wchar_t kModuleParam[] = L"bt_module";

}  // namespace

CBtLink::CBtLink(IPhoneHost& host) : host_(host) {}

CBtLink::~CBtLink() {
  Close();
  FreeVCardBuffer();
}

int CBtLink::Open(int port) {
  host_.Sleep(300);
  // Port 3 becomes "COM3:" and port 12 becomes "\$device\COM12", since the short Windows CE form
  // takes a single digit.
  const std::string name = port < 10 ? "COM" + std::to_string(port) + ":" : "\\$device\\COM" + std::to_string(port);
  vemo::serial::LineSettings settings;
  settings.baud = kBaudB;
  if (port_.Open(name, settings) != vemo::serial::SerialStatus::Ok) {
    port_.Close();
    return -1;
  }
  port_.Purge(true, true);
  if (SelectModule() != 0) {
    Close();
    return -2;
  }
  stop_.store(false);
  // std::thread throws when the system cannot start a thread; the port and module are then
  // released again.
  try {
    reader_ = std::thread([this] { ReaderThread(); });
  } catch (...) {
    Close();
    return -3;
  }
  return 0;
}

// Must not run on the reader thread, which cannot join itself. It also works when no reader was
// started, as after a failed probe in Open.
void CBtLink::StopReader() {
  stop_.store(true);
  port_.WakeWaiters();
  { std::lock_guard lock(stopMutex_); }
  // stop_ is set without stopMutex_, so the mutex is taken and released once before this call.
  // Otherwise the reader could test stop_, miss the notification and sleep out its full pause.
  stopWake_.notify_all();
  if (reader_.joinable()) reader_.join();
  // Comes after the join, so the wake is not withdrawn while the reader may still be waiting on
  // the port.
  port_.ResetWake();
}

void CBtLink::Close() {
  // The reader uses the port and the module: it ends first.
  StopReader();
  port_.Close();
  {
    // A wait left over from this session must not claim the first frame after the next Open.
    std::lock_guard lock(responseMutex_);
    awaiting_ = false;
    responseSet_ = false;
  }
  module_.reset();
}

// Tries one kind per call: stored value 0 or none probes A, 1 probes B. A failed probe stores the
// other kind, so the next Open tries that one. With nothing stored and a B module attached, the
// first Open returns -2 and the second finds it.
int CBtLink::SelectModule() {
  int kind = host_.GetIntParam(kModuleParam, -1);
  if (kind != 0 && kind != 1) kind = -1;  // an unknown value means no kind found yet
  if (kind == -1 || kind == 0) {
    if (!ProbeModuleA()) {
      SaveModuleKind(1);
      return -2;
    }
    if (kind == -1) SaveModuleKind(0);
    module_ = std::make_unique<CBtModuleA>(*this);
    return 0;
  }
  if (!ProbeModuleB()) {
    SaveModuleKind(0);
    return -2;
  }
  module_ = std::make_unique<CBtModuleB>(*this);
  return 0;
}

int CBtLink::ConfigurePort(unsigned baud) {
  vemo::serial::LineSettings settings;
  settings.baud = baud;
  return port_.Configure(settings) == vemo::serial::SerialStatus::Ok ? 1 : 0;
}

int CBtLink::ProbeModuleA() {
  if (!ConfigurePort(kBaudA)) return 0;
  std::array<std::uint8_t, kReadChunk> chunk{};
  port_.Read(chunk.data(), chunk.size());
  // Up to ten rounds of half a second, so about 5 seconds pass before a silent port is given up.
  static constexpr std::uint8_t kProbe[] = {0x01, 0x00, 0xFF};
  for (int round = 0; round < 10; ++round) {
    {
      std::lock_guard lock(writeMutex_);
      port_.Write(kProbe, sizeof kProbe, 5000);
    }
    host_.Sleep(500);
    // The ring serves as plain scratch space here. Its indexes do not move, so the answer does not
    // count as waiting bytes for ExtractFrames.
    const auto n = port_.Read(ring_.data(), kReadChunk);
    // The code 0xFE, which Transact treats as a failure for this kind, is accepted too: a
    // well-formed answer at this speed is enough to recognise the module.
    if (n >= 3 && (ring_[0] == 0xFD || ring_[0] == 0xFE) && ring_[1] == 0x00 && ring_[2] == 0xFF) return 1;
  }
  return 0;
}

int CBtLink::ProbeModuleB() {
  if (!ConfigurePort(kBaudB)) return 0;
  std::array<std::uint8_t, kReadChunk> chunk{};
  port_.Read(chunk.data(), chunk.size());
  static constexpr std::uint8_t kProbe[] = {0x0B, 0x00, 0xFF};
  for (int round = 0; round < 10; ++round) {
    // Drops a late answer to the previous round, so the checks below start at the first byte of a
    // fresh one.
    port_.Read(chunk.data(), chunk.size());
    {
      std::lock_guard lock(writeMutex_);
      port_.Write(kProbe, sizeof kProbe, 5000);
    }
    host_.Sleep(200);
    const auto n = port_.Read(ring_.data(), kReadChunk);
    const auto* r = ring_.data();
    // A frame with code 01 and two data bytes: 01 02 x y FF, with the terminator at index 4. The
    // second form has a four-byte frame FE 01 x FF in front, which moves the same pattern to
    // indexes 4 to 8.
    const bool version = n >= 5 && r[0] == 0x01 && r[1] == 0x02 && r[4] == 0xFF;
    const bool refusedThenVersion =
        n >= 9 && r[0] == 0xFE && r[1] == 0x01 && r[3] == 0xFF && r[4] == 0x01 && r[5] == 0x02 && r[8] == 0xFF;
    if (version || refusedThenVersion) {
      ring_.fill(0);
      return 1;
    }
    host_.Sleep(10);
  }
  return 0;
}

int CBtLink::WriteFrame(std::uint8_t code, std::span<const std::uint8_t> data) {
  if (!port_.IsOpen() || data.size() > 255) return -1;
  // Each writer builds its own frame: the reader writes acknowledgements while the window thread sends.
  std::array<std::uint8_t, 258> frame{};
  // Code, length, data, terminator: code 0x0B without data goes out as 0B 00 FF. The largest
  // frame, with 255 data bytes, fills all 258.
  frame[0] = code;
  frame[1] = static_cast<std::uint8_t>(data.size());
  if (!data.empty()) std::memcpy(frame.data() + 2, data.data(), data.size());
  frame[data.size() + 2] = kFrameTerminator;
  std::lock_guard lock(writeMutex_);
  const auto written = port_.Write(frame.data(), data.size() + 3, 5000);
  return written < 0 ? -1 : static_cast<int>(written);
}

int CBtLink::WaitResponse(BT_FRAME& response, DWORD timeoutMs) {
  std::unique_lock lock(responseMutex_);
  // The predicate also covers a reply that came before the wait began; its notification alone
  // would be lost.
  if (!responseReady_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return responseSet_; })) return 0;
  responseSet_ = false;  // an auto-reset event
  response = response_;
  return 1;
}

// With a null response, 1 only means that the frame was written, and whatever comes back goes to
// Dispatch. A caller that wants a reply must not be on the reader thread, because that thread
// fills response_ and the wait would run into its timeout.
int CBtLink::Transact(std::uint8_t code, std::span<const std::uint8_t> data, BT_FRAME* response, DWORD timeoutMs) {
  if (response) {
    std::lock_guard lock(responseMutex_);
    // Set before the write, since a quick answer would otherwise be dispatched as an event.
    awaiting_ = true;
  }
  if (WriteFrame(code, data) <= 0) return 0;
  if (!response) return 1;
  if (!WaitResponse(*response, timeoutMs)) return 0;
  if (GetModuleKind() == BT_KIND_A && response->code == 0xFE) return 0;
  return 1;
}

void CBtLink::SaveModuleKind(int value) { host_.SaveIntParam(kModuleParam, value); }

void CBtLink::PurgeInput() {
  if (GetModuleKind() != BT_KIND_A) return;
  std::array<std::uint8_t, kReadChunk> chunk{};
  port_.Read(chunk.data(), chunk.size());
}

void CBtLink::Disconnect() {
  // The module goes first, while the connected slot and call number are still there to be read.
  if (module_) module_->Disconnect();
  ClearAllCallNumber();
  SetConnectedIndex(-1);
}

void CBtLink::AppendToRing(std::span<const std::uint8_t> bytes) {
  // More than the ring holds without a terminator is garbage: the oldest bytes give way.
  if (bytes.size() >= kRingSize) bytes = bytes.last(kRingSize - 1);
  // Adding the ring size keeps the difference right after a wrap: in a ring of 100, write index 5
  // and read index 95 give 10 waiting bytes.
  const std::size_t waiting = (writeIndex_ - readIndex_ + kRingSize) % kRingSize;
  // One cell stays free, because equal indexes mean an empty ring. In a ring of 100 with 90 bytes
  // waiting and 20 new ones, the read index moves on by 11, which leaves 79 old bytes and makes 99
  // in all.
  if (waiting + bytes.size() >= kRingSize)
    readIndex_ = (readIndex_ + waiting + bytes.size() - (kRingSize - 1)) % kRingSize;
  for (std::uint8_t b : bytes) {
    ring_[writeIndex_] = b;
    writeIndex_ = (writeIndex_ + 1) % kRingSize;
  }
}

std::vector<BT_FRAME> CBtLink::ExtractFrames() {
  std::vector<BT_FRAME> frames;
  const std::size_t waiting = (writeIndex_ - readIndex_ + kRingSize) % kRingSize;
  if (waiting == 0) return frames;
  const std::uint8_t terminator = module_ ? module_->GetTerminator() : kFrameTerminator;
  // The scan keeps its own origin because readIndex_ moves on at each terminator.
  const std::size_t start = readIndex_;
  for (std::size_t k = 0; k < waiting; ++k) {
    const std::size_t t = (start + k) % kRingSize;
    if (ring_[t] != terminator) continue;
    const std::size_t n = (t - readIndex_ + kRingSize) % kRingSize + 1;
    const std::uint8_t code = ring_[readIndex_];
    const bool accepted = module_ ? module_->IsValidEvent(code) != 0 : true;
    // The length byte must agree with the terminator's place: 05 02 41 42 FF has n = 5 and length
    // 2. Testing n >= 3 first keeps n - 3 from wrapping below zero.
    if (n >= 3 && accepted && ring_[(readIndex_ + 1) % kRingSize] == n - 3) {
      BT_FRAME frame;
      frame.code = code;
      frame.length = static_cast<std::uint8_t>(n - 3);
      for (std::size_t i = 0; i < frame.length; ++i) frame.data[i] = ring_[(readIndex_ + 2 + i) % kRingSize];
      frames.push_back(frame);
    }
    // Rejected bytes are consumed as well, so reading falls back into step after the next
    // terminator. Bytes behind the last terminator stay for the next call.
    readIndex_ = (t + 1) % kRingSize;
  }
  return frames;
}

// False means that the reader has to stop; true means that the full pause went by.
bool CBtLink::PauseReader(DWORD milliseconds) {
  std::unique_lock lock(stopMutex_);
  return !stopWake_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stop_.load(); });
}

int CBtLink::ReaderThread() {
  std::array<std::uint8_t, kReadChunk> chunk{};
  while (!stop_.load() && port_.IsOpen()) {
    const auto n = port_.Read(chunk.data(), chunk.size());
    if (n > 0) AppendToRing(std::span(chunk.data(), static_cast<std::size_t>(n)));
    for (const BT_FRAME& frame : ExtractFrames()) {
      if (stop_.load()) break;
      bool response = false;
      {
        std::lock_guard lock(responseMutex_);
        if (awaiting_) {
          response = true;
          // An 0xFD frame is swallowed and the wait goes on; the first frame with another code
          // becomes the reply. Later frames of the same batch are dispatched, as awaiting_ is
          // false again.
          if (frame.code != 0xFD) {
            response_ = frame;
            responseSet_ = true;
            awaiting_ = false;
            responseReady_.notify_all();
          }
        }
      }
      if (response && frame.code == 0xFD) continue;
      // Runs after responseMutex_ is released, so a slow handler does not hold up a thread in
      // WaitResponse.
      if (!response) Dispatch(frame);
      if (!PauseReader(kFrameGapMs)) break;
    }
    // A poll time of 0 means waiting on the port itself, and only when the last read gave nothing;
    // another value is a fixed pause between reads.
    const DWORD pause = pollMs_.load();
    if (pause != 0 && !PauseReader(pause)) break;
    if (pause == 0 && n <= 0) port_.WaitReadable(1);  // never spin on an idle port
  }
  return 0;
}

void CBtLink::Dispatch(const BT_FRAME& frame) {
  if (module_) module_->OnFrame(frame);
}

// ---- Paired table.

int CBtLink::AddPairedDevice(const BT_DEVICE& device) {
  if (!device.HasAddress() || device.name.empty() || device.linkState == -1) return -1;
  std::lock_guard lock(dataMutex_);
  for (int s = 0; s < kPairedSlots; ++s) {
    // Devices are the same when the 12 address characters match, whatever their names.
    if (std::equal(paired_[s].address.begin(), paired_[s].address.begin() + 12, device.address.begin())) {
      paired_[s] = device;
      return s;
    }
  }
  int slot = FindFreeSlotLocked();
  // With all 16 slots taken, the newcomer replaces the device in slot 15.
  if (slot < 0) slot = kPairedSlots - 1;
  paired_[slot] = device;
  paired_[slot].slot = slot;
  SaveLocked();
  return slot;
}

int CBtLink::RemovePairedDevice(int slot) {
  if (slot < 0 || slot >= kPairedSlots) return 0;
  std::lock_guard lock(dataMutex_);
  for (int s = slot; s < kPairedSlots - 1; ++s) paired_[s] = paired_[s + 1];
  paired_[kPairedSlots - 1] = BT_DEVICE{};
  if (connected_ > slot) --connected_;
  // The index follows its device as the table closes up: removing slot 2 turns a last_ of 5 into
  // 4, and removing slot 5 itself gives -1.
  if (last_ > slot) {
    --last_;
  } else if (last_ == slot) {
    last_ = -1;
  }
  SaveLocked();
  return 1;
}

void CBtLink::ClearPairedList() {
  std::lock_guard lock(dataMutex_);
  paired_.fill(BT_DEVICE{});
  last_ = -1;
  SaveLocked();
}

int CBtLink::CountPairedDevices() const {
  std::lock_guard lock(dataMutex_);
  return static_cast<int>(
      std::count_if(paired_.begin(), paired_.end(), [](const BT_DEVICE& d) { return d.HasAddress(); }));
}

std::optional<BT_DEVICE> CBtLink::GetPairedDevice(int slot) const {
  if (slot < 0 || slot >= kPairedSlots) return std::nullopt;
  std::lock_guard lock(dataMutex_);
  // Hands out a copy, so the caller can use it after the lock is gone.
  return paired_[slot];
}

int CBtLink::FindFreeSlotLocked() const {
  for (int s = 0; s < kPairedSlots; ++s)
    if (!paired_[s].HasAddress()) return s;
  return -1;
}

int CBtLink::FindFreeSlot() const {
  std::lock_guard lock(dataMutex_);
  return FindFreeSlotLocked();
}

int CBtLink::FindPairedAddress(std::span<const std::uint8_t> address12) const {
  if (address12.size() < 12) return -1;
  std::lock_guard lock(dataMutex_);
  // HasAddress keeps free slots out of the comparison, so an all-zero address finds nothing.
  for (int s = 0; s < kPairedSlots; ++s)
    if (paired_[s].HasAddress() && std::equal(address12.begin(), address12.begin() + 12, paired_[s].address.begin()))
      return s;
  return -1;
}

void CBtLink::SetDeviceLinkState(int slot, int state) {
  if (slot < 0 || slot >= kPairedSlots) return;
  std::lock_guard lock(dataMutex_);
  paired_[slot].linkState = state;
}

void CBtLink::SetDeviceName(int slot, const std::wstring& name) {
  if (slot < 0 || slot >= kPairedSlots) return;
  std::lock_guard lock(dataMutex_);
  paired_[slot].name = name;
}

int CBtLink::GetConnectedIndex() const {
  std::lock_guard lock(dataMutex_);
  return connected_;
}

void CBtLink::SetConnectedIndex(int slot) {
  std::lock_guard lock(dataMutex_);
  connected_ = slot;
}

int CBtLink::GetLastIndex() const {
  std::lock_guard lock(dataMutex_);
  return last_;
}

// Changes memory only; the value reaches the file with the next save of the table.
void CBtLink::SetLastIndex(int slot) {
  std::lock_guard lock(dataMutex_);
  last_ = slot;
}

std::wstring CBtLink::PairedPath() const { return host_.ProfilePath(L"paired.dat"); }

void CBtLink::SavePairedList() {
  std::lock_guard lock(dataMutex_);
  SaveLocked();
}

// The caller holds dataMutex_. ReadPairedList expects this order: for each slot the name, 24
// address bytes and slot number, then last_ at the end. The link state is not stored.
void CBtLink::SaveLocked() {
  vemo::ArchiveWriter out;
  for (const auto& d : paired_) {
    out.WriteString(d.name);
    for (std::uint8_t b : d.address) out.WriteByte(b);
    out.WriteLong(d.slot);
  }
  out.WriteLong(last_);
  phone_files::Save(PairedPath(), out.Bytes());
}

void CBtLink::LoadPairedList() {
  const auto bytes = phone_files::Read(PairedPath());
  if (!bytes) return;
  vemo::ArchiveReader in(*bytes);
  ReadPairedList(in);
}

void CBtLink::ReadPairedList(vemo::ArchiveReader& in) {
  std::lock_guard lock(dataMutex_);
  for (auto& d : paired_) {
    // Read into a temporary, so a file that ends early leaves no half-filled slot; the slots
    // before it keep what was read.
    BT_DEVICE read;
    if (!in.ReadString(read.name)) return;
    for (auto& b : read.address)
      if (!in.ReadByte(b)) return;
    if (!in.ReadLong(read.slot)) return;
    read.linkState = 0;
    d = std::move(read);
  }
  std::int32_t last = -1;
  // An index outside the table, such as 16, becomes -1, meaning no last device.
  if (in.ReadLong(last)) last_ = (last >= -1 && last < kPairedSlots) ? last : -1;
}

// ---- Call number text.

std::wstring CBtLink::GetCallNumberText() const {
  std::lock_guard lock(dataMutex_);
  return std::wstring(callNumber_.data());
}

void CBtLink::ClearCallNumberText() {
  std::lock_guard lock(dataMutex_);
  // Clears the first 20 characters only. The text reads as empty because its first character is
  // zero, but anything behind stays until ClearAllCallNumber.
  std::fill(callNumber_.begin(), callNumber_.begin() + 20, L'\0');
}

void CBtLink::ClearAllCallNumber() {
  std::lock_guard lock(dataMutex_);
  callNumber_.fill(L'\0');
}

void CBtLink::StoreCallNumber(int first, std::span<const std::uint8_t> bytes, std::size_t maxCount, bool clearFirst,
                              bool terminate) {
  std::lock_guard lock(dataMutex_);
  if (clearFirst) std::fill(callNumber_.begin(), callNumber_.begin() + 20, L'\0');
  // first must lie between 0 and kCallNumberChars, or this unsigned subtraction wraps and the
  // limit is lost.
  const std::size_t room = kCallNumberChars - static_cast<std::size_t>(first);
  const std::size_t count = std::min({bytes.size(), maxCount, room});
  for (std::size_t i = 0; i < count; ++i) callNumber_[first + i] = static_cast<wchar_t>(bytes[i]);
  // Without terminate, older characters after the new piece remain, which lets a number be put
  // together from several calls.
  if (terminate) callNumber_[first + count] = L'\0';
  callNumber_[kCallNumberChars] = L'\0';
}

// ---- Events.

void CBtLink::Post(int code, LPARAM data) { host_.PostEvent(notify_.load(), code, data); }

void CBtLink::PostText(int code, const std::wstring& text) {
  LPARAM id = 0;
  {
    std::lock_guard lock(textMutex_);
    // The event carries just this id; the text waits in texts_ until TakeEventText asks for it.
    id = nextTextId_++;
    texts_.emplace_back(id, text);
    // A screen that never takes its texts must not make them pile up.
    if (texts_.size() > kMaxEventTexts) texts_.erase(texts_.begin());
  }
  // Posted with textMutex_ released, so a host that handles the event at once can call
  // TakeEventText without a deadlock.
  host_.PostEvent(notify_.load(), code, id);
}

std::wstring CBtLink::TakeEventText(LPARAM id) {
  std::lock_guard lock(textMutex_);
  auto it = std::find_if(texts_.begin(), texts_.end(), [id](const auto& t) { return t.first == id; });
  // An id that was already taken, or whose text was pushed out by newer ones, gives an empty text.
  if (it == texts_.end()) return {};
  std::wstring text = std::move(it->second);
  texts_.erase(it);
  return text;
}

// ---- vCard text buffer.

void CBtLink::AllocVCardBuffer() {
  // An existing buffer is kept with its contents; only FreeVCardBuffer discards them.
  if (!vcard_) {
    vcard_.emplace();
    vcard_->reserve(4096);
  }
}

void CBtLink::FreeVCardBuffer() { vcard_.reset(); }
