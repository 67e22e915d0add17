// The serial link to the Bluetooth hands-free module: opening and probing the port, the reader thread
// that cuts the byte stream into frames, one command/response exchange at a time, the table of paired
// phones with its file paired.dat, and the number text of the current call.
//
// Threads: the window thread calls everything; the reader thread runs the module's frame handlers.
// The paired table and the call number text are shared between them under the link's lock, and every
// getter hands out a copy. Close stops and joins the reader before the module goes.
#pragma once

#include <telephone/bt_module.h>
#include <telephone/phone_host.h>
#include <telephone/phone_types.h>

#include <base/archive.h>
#include <serial/serial_port.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

class CBtLink {
 public:
  static constexpr std::size_t kRingSize = 4096;
  static constexpr std::size_t kReadChunk = 2048;
  static constexpr std::size_t kVCardBufferSize = 1048576;
  static constexpr DWORD kResponseTimeoutMs = 3000;
  static constexpr DWORD kDefaultPollMs = 50;
  static constexpr std::size_t kCallNumberChars = 40;

  explicit CBtLink(IPhoneHost& host);
  ~CBtLink();
  CBtLink(const CBtLink&) = delete;
  CBtLink& operator=(const CBtLink&) = delete;

  // 0 ok, -1 port not opened, -2 no module found, -3 reader thread not started.
  int Open(int port);
  void Close();
  bool IsOpen() const { return port_.IsOpen(); }

  // 0, or -2 when probing failed. An unknown "bt_module" value counts as -1 (not found yet).
  int SelectModule();
  int ProbeModuleA();
  int ProbeModuleB();
  int ConfigurePort(unsigned baud);

  // Adds the terminator and writes; bytes written, -1 when the port is closed.
  int WriteFrame(std::uint8_t code, std::span<const std::uint8_t> data);
  int WaitResponse(BT_FRAME& response, DWORD timeoutMs);
  // One exchange: 1 ok, 0 failed. Without a response record the frame is only written.
  int Transact(std::uint8_t code, std::span<const std::uint8_t> data, BT_FRAME* response,
               DWORD timeoutMs = kResponseTimeoutMs);

  void SaveModuleKind(int value);
  void PurgeInput();
  void Disconnect();

  // Cuts the waiting bytes of the ring into frames (the module's IsValidEvent decides which codes count;
  // without a module every code does). Public for tests and fuzzing, with AppendToRing.
  std::vector<BT_FRAME> ExtractFrames();
  void AppendToRing(std::span<const std::uint8_t> bytes);

  // Paired table.
  int AddPairedDevice(const BT_DEVICE& device);
  int RemovePairedDevice(int slot);
  void ClearPairedList();
  int CountPairedDevices() const;
  std::optional<BT_DEVICE> GetPairedDevice(int slot) const;
  int FindFreeSlot() const;
  void SavePairedList();
  void LoadPairedList();
  // Reads the records of paired.dat (as LoadPairedList does with the file).
  void ReadPairedList(vemo::ArchiveReader& in);
  // The slot holding these 12 address characters, or -1.
  int FindPairedAddress(std::span<const std::uint8_t> address12) const;
  void SetDeviceLinkState(int slot, int state);
  void SetDeviceName(int slot, const std::wstring& name);

  int GetConnectedIndex() const;
  void SetConnectedIndex(int slot);
  int GetLastIndex() const;
  void SetLastIndex(int slot);

  void SetNotifyWindow(HWND window) { notify_.store(window); }
  HWND GetNotifyWindow() const { return notify_.load(); }
  void SetPollDelay(DWORD milliseconds) { pollMs_.store(milliseconds); }

  // The number of the current call as the module reports it (at most 40 characters).
  std::wstring GetCallNumberText() const;
  // Zeroes characters 0..19.
  void ClearCallNumberText();
  // Stores bytes as characters from `first`: characters first..first+count-1, then a terminator when
  // `terminate` is set (and room is left). `clearFirst` zeroes characters 0..19 before.
  void StoreCallNumber(int first, std::span<const std::uint8_t> bytes, std::size_t maxCount, bool clearFirst,
                       bool terminate);
  void ClearAllCallNumber();

  CBtModule* GetModule() const { return module_.get(); }
  int GetModuleKind() const { return module_ ? module_->GetKind() : 0; }
  // For tests: installs a module without probing.
  void SetModuleForTest(std::unique_ptr<CBtModule> module) { module_ = std::move(module); }

  // Engine the handlers report to (may be null).
  void SetEngine(IBtEngine* engine) { engine_ = engine; }
  IBtEngine* GetEngine() const { return engine_; }
  IPhoneHost& Host() const { return host_; }

  // Posts WM_PHONE_EVENT to the notify window.
  void Post(int code, LPARAM data = 0);
  // Posts an event that carries a text: the text is kept as an owned copy and lParam is its id, to be
  // taken once with TakeEventText (the screen's thread).
  void PostText(int code, const std::wstring& text);
  std::wstring TakeEventText(LPARAM id);

  // vCard text buffer (reader thread only, apart from allocation at start).
  void AllocVCardBuffer();
  void FreeVCardBuffer();
  bool HasVCardBuffer() const { return vcard_.has_value(); }
  std::string* VCardText() { return vcard_ ? &*vcard_ : nullptr; }

  // Runs the reader loop on the calling thread until the port closes (the thread body).
  int ReaderThread();

 private:
  void Dispatch(const BT_FRAME& frame);
  void StopReader();
  // Sleeps on the reader thread; false when the link is closing.
  bool PauseReader(DWORD milliseconds);
  int FindFreeSlotLocked() const;
  void SaveLocked();
  std::wstring PairedPath() const;

  IPhoneHost& host_;
  vemo::serial::SerialPort port_;
  IBtEngine* engine_ = nullptr;
  std::unique_ptr<CBtModule> module_;
  std::atomic<HWND> notify_{nullptr};
  std::atomic<DWORD> pollMs_{kDefaultPollMs};

  // Response hand-over between the reader and the waiting caller.
  std::mutex responseMutex_;
  std::condition_variable responseReady_;
  bool awaiting_ = false;
  bool responseSet_ = false;
  BT_FRAME response_{};

  // Reader.
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex stopMutex_;
  std::condition_variable stopWake_;
  std::mutex writeMutex_;
  std::array<std::uint8_t, kRingSize> ring_{};
  std::size_t writeIndex_ = 0;
  std::size_t readIndex_ = 0;

  // Shared with the window thread.
  mutable std::mutex dataMutex_;
  std::array<BT_DEVICE, kPairedSlots> paired_{};
  int connected_ = -1;
  int last_ = -1;
  std::array<wchar_t, kCallNumberChars + 1> callNumber_{};

  std::mutex textMutex_;
  std::vector<std::pair<LPARAM, std::wstring>> texts_;
  LPARAM nextTextId_ = 1;

  std::optional<std::string> vcard_;
};
