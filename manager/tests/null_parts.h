// Core and the parameter store as nobody: for driving the parser where only its own work matters
// (the benchmark and the fuzz target).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "manager/mcu_interfaces.h"

namespace vemo::mcu::testing {

class NullCore final : public ICoreFacade {
 public:
  int SendAppMsg(int, LPARAM, DWORD) override { return 1; }
  bool IsAppRunning(int) override { return true; }
  DWORD GetAppStatus(int) override { return 1; }
  void SetAppStatus(int, DWORD) override {}
  void EndApp(int) override {}
  bool PostToAppWindow(int, UINT, WPARAM, LPARAM) override { return true; }
};

// Keeps a copy of the last stored text, so that every byte the parser hands over is read.
class NullParams final : public IParamStore {
 public:
  void SetInt(std::string_view, int, bool) override {}
  void SetString(std::string_view name, std::string_view value, bool) override { last_.assign(name).append(value); }
  std::optional<std::string> GetString(std::string_view) override { return std::nullopt; }

 private:
  std::string last_;
};

}  // namespace vemo::mcu::testing
