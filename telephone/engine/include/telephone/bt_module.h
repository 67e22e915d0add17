// The interface through which the link and the phone engine use either kind of Bluetooth module. A
// module object turns engine calls into command frames and received frames into changes of the
// link's data and the engine's lists, and into WM_PHONE_EVENT posts.
//
// Threads: OnFrame and OnContactsFrame run on the link's reader thread and never wait for a response
// (the reader is the one that would deliver it); every other operation runs on the window thread.
#pragma once

#include <telephone/phone_types.h>

#include <cstdint>
#include <string>
#include <string_view>

class CBtLink;

// What the module handlers change in the engine. Implemented by CBtPhone; every call comes from the
// reader thread and the engine locks what it shares with the window thread.
class IBtEngine {
 public:
  virtual ~IBtEngine() = default;
  virtual void SetMusicPlaying(bool playing) = 0;
  // A complete vCard pushed by the phone (kind 300 frame 18): local contacts.
  virtual void TakePushedVCard(std::string_view vcard) = 0;
  // A complete vCard of a requested download (frame 1B): phone contacts or call-list entries.
  virtual void TakeDownloadedVCard(std::string_view vcard) = 0;
  // True while a phone-book or call-list download is under way.
  virtual bool IsDownloadUnderway() = 0;
  // Frame 19 (end of a pushed phone book) with its first data byte.
  virtual void OnPushEnd(int status) = 0;
  // Frame 1C (end of a requested download).
  virtual void OnDownloadEnd() = 0;
  // Kind 200's last pushed block: the whole text as one vCard. True when a contact was taken.
  virtual bool TakePushedContactA(std::string_view vcard) = 0;
};

class CBtModule {
 public:
  CBtModule(CBtLink& link, int kind) : link_(link), kind_(kind) {}
  virtual ~CBtModule() = default;
  CBtModule(const CBtModule&) = delete;
  CBtModule& operator=(const CBtModule&) = delete;

  int GetKind() const { return kind_; }

  virtual std::wstring GetDeviceName() = 0;
  virtual void OnFrame(const BT_FRAME& frame) = 0;
  virtual int IsNewFirmware() = 0;
  virtual int GetVersion() = 0;
  virtual int Reconnect() = 0;
  virtual void Disconnect() = 0;
  virtual std::wstring GetCallNumber() = 0;
  virtual int Connect(int slot) = 0;
  virtual int ReadPairedList() = 0;
  virtual int Unpair(int slot) = 0;
  virtual void OnContactsFrame(const BT_FRAME& frame) = 0;
  virtual int CountPaired() = 0;
  virtual void SetName(std::wstring_view name) = 0;
  virtual void SetPin(std::string_view pin) = 0;
  virtual int Dial(std::wstring_view number) = 0;
  virtual int HangUp() = 0;
  virtual int Answer() = 0;
  virtual int SendDtmf(wchar_t character) = 0;
  virtual void TransferAudio() = 0;
  virtual void SetVolume(int value) = 0;
  virtual void RequestPairedList() = 0;
  virtual int IsValidEvent(std::uint8_t code) const = 0;
  virtual int IsValidCommand(std::uint8_t code) const = 0;
  virtual std::uint8_t GetTerminator() const { return kFrameTerminator; }
  virtual void MusicControl(int value) = 0;
  virtual int Command(int code, int value = 0) = 0;

 protected:
  // Appends a phone-book text block to the link's vCard buffer and hands every complete vCard to
  // `take`. False when the block was dropped (no buffer, or the buffer would overflow: the message box
  // "vCard buffer out of size!" is then shown on the window thread).
  template <typename Take>
  bool AppendVCardText(const std::uint8_t* bytes, std::size_t length, Take&& take);
  bool AppendVCardBytes(const std::uint8_t* bytes, std::size_t length, bool keepZeros);
  // Cuts the next complete vCard ("...END:VCARD" plus its line end) off the buffer's front.
  bool CutVCard(std::string& vcard);

  CBtLink& link_;
  const int kind_;
};

template <typename Take>
bool CBtModule::AppendVCardText(const std::uint8_t* bytes, std::size_t length, Take&& take) {
  if (!AppendVCardBytes(bytes, length, false)) return false;
  std::string vcard;
  while (CutVCard(vcard)) take(vcard);
  return true;
}
