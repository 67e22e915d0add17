// Module kind 300 (9600 baud): commands are written without waiting; answers come as event frames.
#pragma once

#include <telephone/bt_module.h>

#include <atomic>

// Declares the module whose operations start on the window thread while OnFrame runs on the reader
// thread. The state below is atomic, so either thread can use a value without a lock, though two
// values read together may not belong to the same moment. Operations with an inline body here
// exchange nothing with the module: reading the paired list and unpairing just report 1, and
// setting the volume does nothing.
class CBtModuleB final : public CBtModule {
 public:
  explicit CBtModuleB(CBtLink& link);

  std::wstring GetDeviceName() override;
  void OnFrame(const BT_FRAME& frame) override;
  // Strictly above 0x101: 0x102 counts as new, while 0x101 and the initial 0 do not.
  int IsNewFirmware() override { return version_.load() > 0x101; }
  int GetVersion() override;
  int Reconnect() override;
  void Disconnect() override;
  std::wstring GetCallNumber() override;
  int Connect(int slot) override;
  int ReadPairedList() override { return 1; }
  int Unpair(int) override { return 1; }
  void OnContactsFrame(const BT_FRAME& frame) override;
  int CountPaired() override;
  void SetName(std::wstring_view name) override;
  void SetPin(std::string_view pin) override;
  int Dial(std::wstring_view number) override;
  int HangUp() override;
  int Answer() override;
  int SendDtmf(wchar_t character) override;
  void TransferAudio() override;
  void SetVolume(int) override {}
  void RequestPairedList() override;
  int IsValidEvent(std::uint8_t code) const override;
  int IsValidCommand(std::uint8_t code) const override;
  void MusicControl(int value) override;
  int Command(int code, int value = 0) override;

  // The total that the start frame of a push or download announced (kept, not used).
  int AnnouncedCount() const { return announced_.load(); }
  bool IsConnecting() const { return connecting_.load(); }

 private:
  void OnStatusFrame(const BT_FRAME& frame);
  void OnPairedEntry(const BT_FRAME& frame);
  void StartTransfer(const BT_FRAME& frame);

  std::atomic<int> version_{0};
  // Starts at -1, which is no valid slot index.
  std::atomic<int> reconnectSlot_{-1};
  std::atomic<bool> connecting_{false};
  std::atomic<int> announced_{0};
};
