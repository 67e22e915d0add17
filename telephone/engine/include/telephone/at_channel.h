// The AT command channel to the phone for short messages (PDU mode), on its own serial port. One
// exchange at a time: a command and its reply are never interleaved with another.
#pragma once

#include <telephone/phone_host.h>

#include <serial/serial_port.h>

#include <mutex>
#include <string>
#include <string_view>

class CATChannel {
 public:
  static constexpr unsigned kBaud = 115200;
  static constexpr std::size_t kMaxCommandBytes = 1024;
  static constexpr std::size_t kMaxReplyBytes = 16383;

  explicit CATChannel(IPhoneHost& host);
  ~CATChannel();

  // Opens the port ("COM6:" unless told otherwise) at 115200 8N1 and sends "AT+CMGF=0" and
  // "AT+CNMI=2,1". False when the port does not open; the channel then fails every exchange at once.
  bool Open(std::wstring_view port = L"COM6:");
  void Close();
  bool IsOpen() const;
  void SetNotifyWindow(HWND window) { notify_ = window; }

  // Bytes written, -1 when the port is not open or the command is 1024 bytes or longer.
  int Write(std::wstring_view command);
  // 1 when the token or "ERROR" was seen (found tells which), 0 after `idleMs` of silence or on a read
  // error. Unsolicited "+CMTI:" lines met in the reply are reported as new-message events.
  int ReadReply(std::wstring& reply, int& found, std::string_view token, DWORD idleMs);
  int ReadOk(std::string_view token, DWORD idleMs);
  int Transact(std::wstring_view command, std::wstring& reply, int& found, std::string_view token, DWORD idleMs);
  int TransactOk(std::wstring_view command, std::string_view token, DWORD idleMs);
  // Reads what the phone sent on its own and posts event 2 for each "+CMTI:" line; the window thread
  // calls it from a timer. Returns the number of new-message lines.
  int PollUnsolicited();
  // Holds the channel for several exchanges that belong together (a command and its PDU).
  std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(mutex_); }

 private:
  int CountNewMessageLines(std::string_view text);

  IPhoneHost& host_;
  vemo::serial::SerialPort port_;
  std::recursive_mutex mutex_;
  HWND notify_ = nullptr;
  std::string pending_;  // an unsolicited line cut between two polls
};
