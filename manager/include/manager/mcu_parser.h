// The meaning of one line from the MCU: data lines are passed to the programs or stored as parameters,
// keywords become command codes for Manager's window.
#pragma once

#include <base/wintypes.h>

#include "manager/mcu_interfaces.h"

#include <atomic>
#include <functional>
#include <string_view>

namespace vemo::mcu {

class CMcuLineParser {
 public:
  // onAnswer runs on the reader's thread for every "@" and "#" line.
  CMcuLineParser(ICoreFacade* core, IParamStore* params, std::function<void()> onAnswer);

  // One line without its CR LF; returns the code to post to Manager's window, 0 for nothing.
  DWORD ParseMcuFrame(std::string_view line);

  // The MCU version digit: the character it sent, 0 until a version line arrived.
  int VersionDigit() const { return versionDigit_.load(std::memory_order_relaxed); }

 private:
  void ParseRdsBlock(std::string_view line);
  void ParseRdsGroup(std::string_view line);
  void ParseAudioValue(DWORD value);
  void ParseVersion(std::string_view line);
  void ParseDebugReply(std::string_view line);
  void SendTo(int app, DWORD code, DWORD value);

  ICoreFacade* core_;
  IParamStore* params_;
  std::function<void()> onAnswer_;
  WORD rdsA_ = 0;
  WORD rdsB_ = 0;
  WORD rdsC_ = 0;
  std::atomic<int> versionDigit_{0};
};

}  // namespace vemo::mcu
