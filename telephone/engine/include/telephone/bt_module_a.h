// Module kind 200 (38400 baud): most commands are answered by a response frame; FD 00 acknowledges
// (skipped while waiting), FE refuses (the exchange fails).
//
// Frame 09 reports a connection status and an address but no name. It reaches the paired table so:
// an address not yet in the table is added under a name made of its characters in pairs joined by
// colons (as the module's own paired list names them), with link state 0; then status 0 clears the
// connected slot and posts 7 [slot]; status 1 sets link state 1, makes the previous connected slot the
// last slot, makes the slot the connected one and posts 6 [slot]; status 2 sets link state 2, clears the
// connected slot and posts 15 [slot]. The remote name is not asked for here, since that is an exchange
// and this runs on the reader thread: the engine asks for it on the window thread when event 6 arrives
// (CBtPhone::OnDeviceConnected), and the colon name stands until the answer replaces it.
#pragma once

#include <telephone/bt_module.h>

class CBtModuleA final : public CBtModule {
 public:
  static constexpr DWORD kRemoteNameTimeoutMs = 4000;

  explicit CBtModuleA(CBtLink& link);

  std::wstring GetDeviceName() override;
  void OnFrame(const BT_FRAME& frame) override;
  int IsNewFirmware() override { return 1; }
  int GetVersion() override;
  int Reconnect() override;
  void Disconnect() override;
  std::wstring GetCallNumber() override;
  int Connect(int slot) override;
  int ReadPairedList() override;
  int Unpair(int slot) override;
  void OnContactsFrame(const BT_FRAME& frame) override;
  int CountPaired() override;
  void SetName(std::wstring_view name) override;
  void SetPin(std::string_view pin) override;
  int Dial(std::wstring_view number) override;
  int HangUp() override;
  int Answer() override;
  int SendDtmf(wchar_t character) override;
  void TransferAudio() override;
  void SetVolume(int value) override;
  void RequestPairedList() override {}
  int IsValidEvent(std::uint8_t code) const override;
  int IsValidCommand(std::uint8_t code) const override;
  void MusicControl(int) override {}
  int Command(int code, int value = 0) override;

  int RequestRemoteName(int slot);

  // "%c%c:%c%c:..." from the 12 address characters.
  static std::wstring ColonName(const BT_DEVICE& device);

 private:
  void OnStatusFrame(const BT_FRAME& frame);
};
