/*
 * Drives the kind-B module, whose answers often come as later event frames instead of direct
 * replies. Requests go out through the link, while OnFrame sorts the incoming events into version,
 * connection state, call steps, numbers, music and contact transfers. connecting_ and
 * reconnectSlot_ tie the two directions together: Reconnect sets them, and status frames reset
 * them when an attempt ends. A contact transfer has to open with its start frame, which empties
 * the shared vCard text that the following chunks are added to.
 */
#include <telephone/bt_link.h>
#include <telephone/bt_module_b.h>

#include <util/charset.h>

#include <algorithm>
#include <cwchar>

namespace {

constexpr std::size_t kNameBytes = 20;

// Takes the bytes up to the first zero, the end of the input or 20 bytes, whichever comes first,
// so that padding behind a short name is left out.
std::wstring DecodeName(const std::uint8_t* bytes, std::size_t length) {
  std::size_t n = 0;
  while (n < length && n < kNameBytes && bytes[n] != 0) ++n;
  std::wstring out(n + 1, L'\0');
  CCharsetUtil::DecodeFromUTF8(bytes, static_cast<int>(n), out.data());
  out.resize(std::wcslen(out.c_str()));
  return out;
}

std::vector<std::uint8_t> LowBytes(std::wstring_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size());
  for (wchar_t c : text) out.push_back(static_cast<std::uint8_t>(c & 0xFF));
  return out;
}

}  // namespace

CBtModuleB::CBtModuleB(CBtLink& link) : CBtModule(link, BT_KIND_B) {}

std::wstring CBtModuleB::GetDeviceName() {
  const int slot = link_.GetConnectedIndex();
  const auto device = link_.GetPairedDevice(slot);
  if (!device) return link_.Host().SkinText(283);
  return device->name;
}

int CBtModuleB::GetVersion() {
  // The version isn't taken from this request: OnFrame stores it when a two-byte 0x01 event
  // arrives. An early call can therefore return 0, and CBtPhone::WaitModuleReady asks again. Once
  // the version is known, no more requests go out.
  if (version_.load() == 0) link_.Transact(0x0B, {}, nullptr);
  return version_.load();
}

int CBtModuleB::Reconnect() {
  // An attempt already in progress counts as started, so no second request is sent on top of it.
  if (connecting_.load()) return 1;
  int start = reconnectSlot_.load();
  // -1 means begin with the phone connected last, or with slot 0 if there is none. The search
  // wraps round: from slot 2 it goes to 3 and on to the last slot, then to 0 and 1. Slots without
  // a device or an address are passed over.
  if (start == -1) start = link_.GetLastIndex() >= 0 ? link_.GetLastIndex() : 0;
  for (int k = 0; k < kPairedSlots; ++k) {
    const int slot = (start + k) % kPairedSlots;
    const auto device = link_.GetPairedDevice(slot);
    if (!device || !device->HasAddress()) continue;
    // Set before Connect so that a status frame arriving during the request can clear it. Set
    // afterwards, it could stay on and block later attempts.
    connecting_.store(true);
    Connect(slot);
    // The next call starts one slot further on, so the paired phones are tried in turn until a
    // connected status puts this back to -1.
    reconnectSlot_.store((slot + 1) % kPairedSlots);
    return 1;
  }
  return 0;
}

void CBtModuleB::Disconnect() { link_.Transact(0x0E, {}, nullptr); }

std::wstring CBtModuleB::GetCallNumber() { return link_.GetCallNumberText(); }

int CBtModuleB::Connect(int slot) {
  const auto device = link_.GetPairedDevice(slot);
  if (!device || !device->HasAddress()) return 0;
  // 0x19 is case 25 of Command, which packs three bytes. A reply of 1, 0, 3 comes back as
  // 0x010003, so d0 is 1 and d2 is 3, and the phone is taken as connected already. A failed query
  // gives 0 and goes on to the connect request.
  const int state = Command(0x19);
  const int d0 = (state >> 16) & 0xFF, d1 = (state >> 8) & 0xFF, d2 = state & 0xFF;
  if (d0 == 1 && (d1 == 3 || d2 == 3)) {
    link_.SetDeviceLinkState(slot, 1);
    link_.SetConnectedIndex(slot);
    link_.Post(PHONE_EVENT_CONNECTED, slot);
    return 1;
  }
  link_.Transact(0x1E, std::span(device->address.data(), 12), nullptr);
  return 1;
}

int CBtModuleB::CountPaired() { return link_.CountPairedDevices(); }

void CBtModuleB::SetName(std::wstring_view name) {
  // 254 characters and the closing zero keep the payload within 255 bytes.
  auto bytes = LowBytes(name.substr(0, 254));
  bytes.push_back(0);
  link_.Transact(0x1D, bytes, nullptr);
}

void CBtModuleB::SetPin(std::string_view pin) {
  const std::vector<std::uint8_t> bytes(pin.begin(), pin.begin() + std::min<std::size_t>(pin.size(), 255));
  link_.Transact(0x1F, bytes, nullptr);
}

int CBtModuleB::Dial(std::wstring_view number) {
  const auto bytes = LowBytes(number.substr(0, 255));
  return link_.Transact(0x06, bytes, nullptr);
}

int CBtModuleB::HangUp() {
  link_.Transact(0x03, {}, nullptr);
  return 1;
}

int CBtModuleB::Answer() { return link_.Transact(0x01, {}, nullptr); }

int CBtModuleB::SendDtmf(wchar_t character) {
  const std::uint8_t byte = static_cast<std::uint8_t>(character & 0xFF);
  return link_.Transact(0x13, std::span(&byte, 1), nullptr);
}

void CBtModuleB::TransferAudio() { link_.Transact(0x07, {}, nullptr); }

void CBtModuleB::RequestPairedList() { link_.Transact(0x27, {}, nullptr); }

int CBtModuleB::IsValidEvent(std::uint8_t code) const {
  return (code >= 0x01 && code <= 0x0F) || code == 0x12 || (code >= 0x15 && code <= 0x23);
}

int CBtModuleB::IsValidCommand(std::uint8_t code) const {
  return (code >= 0x01 && code <= 0x0C) || code == 0x0E || (code >= 0x12 && code <= 0x14) ||
         (code >= 0x18 && code <= 0x27);
}

void CBtModuleB::MusicControl(int value) {
  const std::uint8_t byte = static_cast<std::uint8_t>(value);
  link_.Transact(0x14, std::span(&byte, 1), nullptr);
}

// The codes are request bytes in decimal, and those in the long list are sent as they are, without
// payload. Only 25 returns data, and its 0 can mean a failed request as well as three zero bytes.
int CBtModuleB::Command(int code, int value) {
  switch (code) {
    case 25: {
      BT_FRAME response;
      if (!link_.Transact(0x19, {}, &response)) return 0;
      const int d0 = response.length > 0 ? response.data[0] : 0;
      const int d1 = response.length > 1 ? response.data[1] : 0;
      const int d2 = response.length > 2 ? response.data[2] : 0;
      return (d0 << 16) + (d1 << 8) + d2;
    }
    case 28: {
      const std::uint8_t byte = value ? 1 : 0;
      link_.Transact(0x1C, std::span(&byte, 1), nullptr);
      return 0;
    }
    case 2:
    case 4:
    case 5:
    case 9:
    case 10:
    case 18:
    case 26:
    case 32:
    case 35:
    case 36:
    case 37:
    case 38: link_.Transact(static_cast<std::uint8_t>(code), {}, nullptr); return 0;
    default: return 0;
  }
}

void CBtModuleB::OnStatusFrame(const BT_FRAME& frame) {
  // status, 12 address characters, one ignored byte, then the name
  if (frame.length < 13) return;
  BT_DEVICE device;
  std::copy(frame.data.begin() + 1, frame.data.begin() + 13, device.address.begin());
  // The name starts at offset 14: a frame of 20 bytes carries 6 bytes of name, and one of 13 or 14
  // bytes carries none.
  if (frame.length > 14) device.name = DecodeName(frame.data.data() + 14, frame.length - 14u);
  device.linkState = 0;
  const int slot = link_.AddPairedDevice(device);
  if (slot < 0) return;
  switch (frame.data[0]) {
    case 0:
      link_.SetDeviceLinkState(slot, 0);
      link_.SetConnectedIndex(-1);
      // connecting_ is cleared before the event is posted, here and in the cases below, so that a
      // receiver which answers with Reconnect isn't turned away.
      connecting_.store(false);
      link_.Post(PHONE_EVENT_DISCONNECTED, slot);
      break;
    case 1:
      link_.SetDeviceLinkState(slot, 1);
      link_.SetConnectedIndex(slot);
      link_.SetLastIndex(slot);
      reconnectSlot_.store(-1);
      link_.SavePairedList();
      connecting_.store(false);
      link_.Post(PHONE_EVENT_CONNECTED, slot);
      break;
    // This makes Reconnect hold off until a later status frame reports how the attempt ended.
    case 2: connecting_.store(true); break;
    case 3: {
      // Read before the index is reset below. An attempt that fails without ever having connected
      // posts no loss.
      const bool wasConnected = link_.GetConnectedIndex() != -1;
      link_.SetDeviceLinkState(slot, 2);
      link_.SetConnectedIndex(-1);
      connecting_.store(false);
      if (wasConnected) link_.Post(PHONE_EVENT_CONNECTION_LOST, slot);
      break;
    }
    default: break;
  }
}

void CBtModuleB::OnPairedEntry(const BT_FRAME& frame) {
  if (frame.length < 13) return;
  const int index = frame.data[0];
  if (index <= 16) {
    BT_DEVICE device;
    std::copy(frame.data.begin() + 1, frame.data.begin() + 13, device.address.begin());
    // Twelve '0' characters, not zero bytes, mark an empty entry, which isn't added.
    const bool zero = std::all_of(device.address.begin(), device.address.begin() + 12, [](auto b) { return b == '0'; });
    if (!zero) {
      if (frame.length > 14) device.name = DecodeName(frame.data.data() + 14, frame.length - 14u);
      device.linkState = 0;
      device.slot = index;
      link_.AddPairedDevice(device);
    }
  }
  // Entry 7 announces the end of the list even when its own address is empty; otherwise a receiver
  // could wait for an event that never comes.
  if (index == 7) link_.Post(PHONE_EVENT_PAIRED_LIST_DONE);
}

void CBtModuleB::OnFrame(const BT_FRAME& frame) {
  const std::uint8_t* d = frame.data.data();
  switch (frame.code) {
    case 0x01:
      // Bytes 2 and 4 are stored as 0x204, the lowest version for which CBtPhone::ListsFromPhone
      // can be true.
      if (frame.length == 2) version_.store(d[0] * 256 + d[1]);
      break;
    case 0x02:
    case 0x0B: OnStatusFrame(frame); break;
    case 0x04:
      if (frame.length >= 1) link_.Post(d[0] == 0 ? PHONE_EVENT_CALL_OVER : PHONE_EVENT_CALL_ACTIVE);
      break;
    case 0x05:
      link_.StoreCallNumber(0, std::span(d, frame.length), 20, true, false);
      link_.PostText(PHONE_EVENT_NUMBER, link_.GetCallNumberText());
      break;
    case 0x0A: link_.StoreCallNumber(20, std::span(d, frame.length), 20, false, true); break;
    case 0x0E: link_.StoreCallNumber(0, std::span(d, frame.length), 40, false, true); break;
    case 0x12:
      if (frame.length < 1) break;
      switch (d[0]) {
        case 0:
          link_.ClearAllCallNumber();
          link_.Post(PHONE_EVENT_SETUP_RELEASED);
          break;
        // This frame doesn't bring the caller's number, which is posted separately when a 0x05
        // frame arrives, so the text is empty.
        case 1: link_.PostText(PHONE_EVENT_INCOMING, L""); break;
        case 2: link_.Post(PHONE_EVENT_CALL_ON_HANDSET); break;
        case 3: link_.Post(PHONE_EVENT_FAR_END_RINGING); break;
        default: break;
      }
      break;
    case 0x17:
    case 0x18:
    case 0x19:
    case 0x1A:
    case 0x1B:
    case 0x1C: OnContactsFrame(frame); break;
    case 0x1D: {
      if (frame.length < 2) break;
      // Music counts as playing only when the bytes are 4 and 1 together; any other pair is
      // reported as stopped.
      const bool playing = d[0] == 4 && d[1] == 1;
      if (auto* engine = link_.GetEngine()) engine->SetMusicPlaying(playing);
      link_.Post(playing ? PHONE_EVENT_MUSIC_PLAYING : PHONE_EVENT_MUSIC_STOPPED);
      break;
    }
    case 0x1F:
      if (frame.length >= 1) link_.Post(d[0] != 0 ? PHONE_EVENT_AUDIO_ON : PHONE_EVENT_AUDIO_OFF);
      break;
    case 0x22: OnPairedEntry(frame); break;
    default: break;
  }
}

void CBtModuleB::StartTransfer(const BT_FRAME& frame) {
  // The high byte comes first, so 1 and 44 give 300. A shorter frame leaves the earlier value
  // standing.
  if (frame.length >= 2) announced_.store(frame.data[0] * 256 + frame.data[1]);
  link_.AllocVCardBuffer();
  // Drops a card that an earlier transfer left unfinished, which would otherwise run into the
  // first new one. AllocVCardBuffer has to come first, because the pointer is used here without a
  // check.
  link_.VCardText()->clear();
}

void CBtModuleB::OnContactsFrame(const BT_FRAME& frame) {
  IBtEngine* engine = link_.GetEngine();
  switch (frame.code) {
    case 0x17:
    case 0x1A: StartTransfer(frame); break;
    case 0x18:
      // The callback holds engine by reference, so it must run before this method returns.
      AppendVCardText(frame.data.data(), frame.length, [&](const std::string& vcard) {
        if (engine) engine->TakePushedVCard(vcard);
      });
      break;
    case 0x19:
      // An end frame without a status byte counts as 0, for which CBtPhone::OnPushEnd saves
      // nothing.
      if (engine) engine->OnPushEnd(frame.length >= 1 ? frame.data[0] : 0);
      break;
    case 0x1B:
      // Chunks are dropped unless a download is marked as underway, so that mark has to be set
      // before the transfer is requested.
      if (!engine || !engine->IsDownloadUnderway()) break;
      link_.Post(PHONE_EVENT_DOWNLOAD_PROGRESS);
      AppendVCardText(frame.data.data(), frame.length,
                      [&](const std::string& vcard) { engine->TakeDownloadedVCard(vcard); });
      break;
    case 0x1C:
      if (engine) engine->OnDownloadEnd();
      link_.Post(PHONE_EVENT_DOWNLOAD_FINISHED);
      break;
    default: break;
  }
}
