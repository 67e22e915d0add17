/*
 * Drives the kind-A module through numbered request frames and turns the frames it sends by itself
 * into phone events. Requests go out through the link's Transact, and where a caller needs an
 * answer the reply frame is unpacked on the spot. Other frames enter at OnFrame, which brings the
 * link's paired list, connected slot and call number up to date before it posts, so the receiver
 * finds the new state in place. Connect usually just starts a connection, whose outcome arrives
 * later as a status frame. Contact cards come in chunks that build up in the link's vCard text
 * until the final one.
 */
#include <telephone/bt_link.h>
#include <telephone/bt_module_a.h>

#include <util/charset.h>

#include <algorithm>
#include <cwchar>

namespace {

std::wstring DecodeUtf8(const std::uint8_t* bytes, std::size_t length) {
  // UTF-8 never decodes to more UTF-16 units than it has bytes, so length + 1 leaves room for the
  // terminator. The result is then cut at its first zero.
  std::wstring out(length + 1, L'\0');
  CCharsetUtil::DecodeFromUTF8(bytes, static_cast<int>(length), out.data());
  out.resize(std::wcslen(out.c_str()));
  return out;
}

// A character above 0xFF loses its high byte: U+0141 goes out as 0x41. Text past 255 characters is
// dropped without notice.
std::vector<std::uint8_t> LowBytesOfFirst255(std::wstring_view text) {
  std::vector<std::uint8_t> out;
  for (wchar_t c : text.substr(0, 255)) out.push_back(static_cast<std::uint8_t>(c & 0xFF));
  return out;
}

}  // namespace

CBtModuleA::CBtModuleA(CBtLink& link) : CBtModule(link, BT_KIND_A) {}

// Turns the address characters "001122334455" into "00:11:22:33:44:55". This serves as the name
// until the phone tells its own, and CBtPhone::OnDeviceConnected compares against it to see
// whether a name is still wanted. If the format changed, names already kept in the old form would
// pass for real ones.
std::wstring CBtModuleA::ColonName(const BT_DEVICE& device) {
  std::wstring name;
  for (int i = 0; i < 12; i += 2) {
    if (i) name.push_back(L':');
    name.push_back(static_cast<wchar_t>(device.address[i]));
    name.push_back(static_cast<wchar_t>(device.address[i + 1]));
  }
  return name;
}

std::wstring CBtModuleA::GetDeviceName() {
  const int slot = link_.GetConnectedIndex();
  auto device = link_.GetPairedDevice(slot);
  if (!device) return link_.Host().SkinText(283);
  if (device->name.empty()) {
    RequestRemoteName(slot);
    // The answer is written to the paired list, so the device is fetched again to see it. If it
    // has gone by then, the result is empty.
    device = link_.GetPairedDevice(slot);
  }
  return device ? device->name : std::wstring();
}

// Joins two bytes, high byte first, so 2 and 4 give 0x204. A result of 0 means the module gave no
// usable answer.
int CBtModuleA::GetVersion() {
  BT_FRAME response;
  if (!link_.Transact(0x01, {}, &response)) return 0;
  if (response.length < 2) return 0;
  return response.data[0] * 256 + response.data[1];
}

int CBtModuleA::Reconnect() {
  Connect(link_.GetLastIndex());
  return 1;
}

void CBtModuleA::Disconnect() {
  const std::uint8_t one = 1;
  link_.Transact(0x08, std::span(&one, 1), nullptr);
}

std::wstring CBtModuleA::GetCallNumber() {
  BT_FRAME response;
  if (!link_.Transact(0x2A, {}, &response)) {
    link_.StoreCallNumber(0, {}, 0, true, true);
    return {};
  }
  link_.StoreCallNumber(0, std::span(response.data.data(), response.length), 20, false, true);
  return link_.GetCallNumberText();
}

int CBtModuleA::RequestRemoteName(int slot) {
  const auto device = link_.GetPairedDevice(slot);
  if (!device) return 0;
  BT_FRAME response;
  if (!link_.Transact(0x0A, std::span(device->address.data(), 12), &response, kRemoteNameTimeoutMs)) return 0;
  // A reply with another code is refused, so that its bytes can't end up as the device name.
  if (response.code != 0x0A) return 0;
  link_.SetDeviceName(slot, DecodeUtf8(response.data.data(), response.length));
  return 1;
}

int CBtModuleA::Connect(int slot) {
  const auto device = link_.GetPairedDevice(slot);
  if (!device || device->linkState == -1) return 0;
  // A first byte of 4 is taken as a connection that already exists: reply bytes 4 and 1 make
  // Command return 0x401, and the shift leaves 4. No connect request goes out then, and the slot
  // is recorded as connected only once the phone has answered with its name.
  if (Command(2) >> 8 == 4) {
    if (RequestRemoteName(slot)) {
      link_.SetDeviceLinkState(slot, 1);
      link_.SetConnectedIndex(slot);
      link_.SetLastIndex(slot);
      link_.Post(PHONE_EVENT_CONNECTED, slot);
    }
    return 1;
  }
  // The payload is 0x01 followed by the 12 address characters. The result of the request isn't
  // looked at, so returning 1 says that it was made, not that the phone is connected.
  std::array<std::uint8_t, 13> data{};
  data[0] = 0x01;
  std::copy(device->address.begin(), device->address.begin() + 12, data.begin() + 1);
  link_.Transact(0x07, data, nullptr);
  return 1;
}

int CBtModuleA::ReadPairedList() {
  link_.ClearPairedList();
  BT_FRAME response;
  if (!link_.Transact(0x04, {}, &response) || response.length < 1 || response.data[0] == 0) return 0;
  // The count is copied out because the loop reuses response. The module numbers its entries from
  // 1 while slots start at 0. Reading stops at kPairedSlots entries, but the returned count is the
  // module's own. A failure midway returns 0 and leaves the entries read so far in the list.
  const int count = response.data[0];
  for (int number = 1; number <= std::min(count, kPairedSlots); ++number) {
    const std::uint8_t n = static_cast<std::uint8_t>(number);
    if (!link_.Transact(0x05, std::span(&n, 1), &response)) return 0;
    if (response.length < 12) return 0;
    BT_DEVICE device;
    std::copy(response.data.begin(), response.data.begin() + 12, device.address.begin());
    device.name = ColonName(device);
    device.linkState = 0;
    device.slot = number - 1;
    link_.AddPairedDevice(device);
  }
  return count;
}

int CBtModuleA::Unpair(int slot) {
  if (slot >= 0 && slot == link_.GetConnectedIndex()) Disconnect();
  BT_FRAME response;
  const auto device = link_.GetPairedDevice(slot);
  if (slot >= 0 && device) {
    link_.Transact(0x06, std::span(device->address.data(), 12), &response);
  } else {
    link_.Transact(0x06, {}, &response);
  }
  return slot;
}

int CBtModuleA::CountPaired() { return link_.CountPairedDevices(); }

void CBtModuleA::SetName(std::wstring_view name) { link_.Transact(0x0C, LowBytesOfFirst255(name), nullptr); }

void CBtModuleA::SetPin(std::string_view pin) {
  const std::vector<std::uint8_t> bytes(pin.begin(), pin.begin() + std::min<std::size_t>(pin.size(), 255));
  link_.Transact(0x0B, bytes, nullptr);
}

int CBtModuleA::Dial(std::wstring_view number) {
  BT_FRAME response;
  return link_.Transact(0x24, LowBytesOfFirst255(number), &response);
}

int CBtModuleA::HangUp() {
  BT_FRAME response;
  link_.Transact(0x21, {}, &response);
  return 1;
}

int CBtModuleA::Answer() {
  BT_FRAME response;
  return link_.Transact(0x20, {}, &response);
}

int CBtModuleA::SendDtmf(wchar_t character) {
  const std::uint8_t byte = static_cast<std::uint8_t>(character & 0xFF);
  return link_.Transact(0x25, std::span(&byte, 1), nullptr);
}

void CBtModuleA::TransferAudio() { link_.Transact(0x26, {}, nullptr); }

void CBtModuleA::SetVolume(int value) {
  const std::uint8_t byte = static_cast<std::uint8_t>(std::clamp(value, 0, 15));
  BT_FRAME response;
  link_.Transact(0x28, std::span(&byte, 1), &response);
}

int CBtModuleA::IsValidEvent(std::uint8_t code) const {
  // Codes such as 0x2A and 0xFD pass here although OnFrame has no case for them, so they are
  // accepted and then ignored.
  switch (code) {
    case 0x08:
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x20:
    case 0x21:
    case 0x23:
    case 0x27:
    case 0x2A:
    case 0x50:
    case 0x51:
    case 0x57:
    case 0xFD:
    case 0xFE:
    case 0xFF: return 1;
    default: return 0;
  }
}

int CBtModuleA::IsValidCommand(std::uint8_t code) const {
  return code == 0x01 || code == 0x02 || (code >= 0x04 && code <= 0x0D) || code == 0x20 || code == 0x21 ||
         (code >= 0x24 && code <= 0x26) || code == 0x28 || code == 0x2A || code == 0x53 ||
         (code >= 0x56 && code <= 0x5A) || (code >= 0x5D && code <= 0x60);
}

// The codes are request bytes in decimal: 40 is 0x28 and 83 is 0x53. Only code 2 returns data, two
// bytes joined with a missing one counted as 0, so its 0 can also mean a failed request. Only code
// 40 uses value.
int CBtModuleA::Command(int code, int value) {
  BT_FRAME response;
  switch (code) {
    case 2:
      if (!link_.Transact(0x02, {}, &response)) return 0;
      return (response.length > 0 ? response.data[0] : 0) * 256 + (response.length > 1 ? response.data[1] : 0);
    case 7: {
      const std::uint8_t one = 1;
      link_.Transact(0x07, std::span(&one, 1), nullptr);
      return 0;
    }
    case 9: link_.Transact(0x09, {}, nullptr); return 0;
    case 40: SetVolume(value); return 0;
    case 83: {
      const std::uint8_t one = 1;
      link_.Transact(0x53, std::span(&one, 1), &response);
      return 0;
    }
    default: return 0;
  }
}

void CBtModuleA::OnStatusFrame(const BT_FRAME& frame) {
  if (frame.length < 13) return;
  const std::span<const std::uint8_t> address(frame.data.data() + 1, 12);
  int slot = link_.FindPairedAddress(address);
  // A phone that isn't in the list yet is added under its address, because the events below carry
  // a slot. If it can't be added, the frame is dropped.
  if (slot < 0) {
    BT_DEVICE device;
    std::copy(address.begin(), address.end(), device.address.begin());
    device.name = ColonName(device);
    device.linkState = 0;
    slot = link_.AddPairedDevice(device);
    if (slot < 0) return;
  }
  switch (frame.data[0]) {
    case 0:
      link_.SetConnectedIndex(-1);
      link_.Post(PHONE_EVENT_DISCONNECTED, slot);
      break;
    case 1:
      // The phone that connected is the one to go back to after a loss, whoever started the connection.
      link_.SetDeviceLinkState(slot, 1);
      link_.SetConnectedIndex(slot);
      link_.SetLastIndex(slot);
      link_.SavePairedList();
      link_.Post(PHONE_EVENT_CONNECTED, slot);
      break;
    case 2:
      link_.SetDeviceLinkState(slot, 2);
      link_.SetConnectedIndex(-1);
      link_.Post(PHONE_EVENT_CONNECTION_LOST, slot);
      break;
    default: break;
  }
}

void CBtModuleA::OnFrame(const BT_FRAME& frame) {
  const std::uint8_t* d = frame.data.data();
  switch (frame.code) {
    case 0x08:
      if (frame.length >= 1 && d[0] == 1) link_.Post(PHONE_EVENT_PAIRING);
      break;
    case 0x09: OnStatusFrame(frame); break;
    case 0x0A: {
      const int slot = link_.GetConnectedIndex();
      if (slot < 0) break;
      link_.SetDeviceName(slot, DecodeUtf8(d, frame.length));
      link_.Post(PHONE_EVENT_REMOTE_NAME);
      break;
    }
    case 0x0B:
      if (frame.length >= 1) link_.Post(d[0] != 0 ? PHONE_EVENT_AUDIO_ON : PHONE_EVENT_AUDIO_OFF);
      break;
    case 0x20:
      if (frame.length < 1) break;
      if (d[0] == 2) link_.Post(PHONE_EVENT_CALL_ON_HANDSET);
      if (d[0] == 3) link_.Post(PHONE_EVENT_FAR_END_RINGING);
      if (d[0] == 0) link_.Post(PHONE_EVENT_SETUP_RELEASED);
      break;
    case 0x21:
      if (frame.length >= 1) link_.Post(d[0] != 0 ? PHONE_EVENT_CALL_ACTIVE : PHONE_EVENT_CALL_OVER);
      break;
    case 0x23:
      // The number is stored first because the text for the event is read back from the link.
      link_.StoreCallNumber(0, std::span(d, frame.length), 20, true, false);
      link_.PostText(PHONE_EVENT_NUMBER, link_.GetCallNumberText());
      break;
    case 0x27: link_.Post(PHONE_EVENT_CALL_OVER); break;
    case 0x57: OnContactsFrame(frame); break;
    default: break;
  }
}

void CBtModuleA::OnContactsFrame(const BT_FRAME& frame) {
  if (frame.code != 0x57 || frame.length < 1) return;
  const int more = frame.data[0];
  link_.AllocVCardBuffer();
  // The first byte is the chunk flag, so card text starts at offset 1, and the length check above
  // keeps length - 1u from wrapping. AllocVCardBuffer runs for each chunk and so must leave the
  // text gathered earlier in place.
  if (!AppendVCardBytes(frame.data.data() + 1, frame.length - 1u, true)) return;
  // A flag of 1 means that more follows and has to be asked for; 0 means the card is complete.
  if (more == 1) {
    const std::uint8_t one = 1;
    link_.Transact(0x56, std::span(&one, 1), nullptr);
    return;
  }
  if (more != 0) return;
  // This can't be null here, since AppendVCardBytes would have returned false. The text is cleared
  // whether or not the engine takes the card, so the next card starts from nothing.
  std::string* text = link_.VCardText();
  if (IBtEngine* engine = link_.GetEngine()) {
    if (engine->TakePushedContactA(*text)) link_.Post(PHONE_EVENT_CONTACT_PUSHED);
  }
  text->clear();
}
