// A stand-in for Manager (app 0) that logs every code a program sends it: the stub program of the
// tools started with a log file of its own. Header-only: a test that includes it links Core.
#pragma once

#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <support/app_message.h>
#include <support/child_process.h>
#include <support/screen_wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vemo::test {

class StubManager {
 public:
  // stub_program: the stub's executable; log: where it writes one line per code.
  StubManager(const std::string& stub_program, std::filesystem::path log) : log_(std::move(log)) {
    process_ = std::make_unique<ChildProcess>(stub_program, std::vector<std::string>{},
                                              std::vector<std::string>{"--id", "0", "--log", log_.string()});
    if (process_->Started()) {
      WaitFor([] { return CVemoCore::GetAppMainWnd(APP_ID_MANAGER) != nullptr; }, std::chrono::seconds(10));
    }
  }
  ~StubManager() {
    if (process_->Running()) SendAppMsgFromFreshProcess(APP_ID_MANAGER, 0, CORE_CMD_EXIT);
    process_->WaitExit(std::chrono::seconds(10));
  }
  StubManager(const StubManager&) = delete;
  StubManager& operator=(const StubManager&) = delete;

  bool Ready() const { return CVemoCore::GetAppMainWnd(APP_ID_MANAGER) != nullptr; }

  // The codes received so far with their lParams, in order.
  std::vector<std::pair<unsigned long, long>> Commands() const {
    std::vector<std::pair<unsigned long, long>> commands;
    std::ifstream in(log_);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      long long at = 0;
      unsigned long code = 0;
      long lParam = 0;
      if (fields >> at >> code >> lParam) commands.emplace_back(code, lParam);
    }
    return commands;
  }
  // The codes received so far, in order.
  std::vector<unsigned long> Codes() const {
    std::vector<unsigned long> codes;
    for (const auto& command : Commands()) codes.push_back(command.first);
    return codes;
  }
  std::size_t Count(unsigned long code) const {
    const auto codes = Codes();
    return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
  }
  // The codes received after the first `skip` ones.
  std::vector<unsigned long> CodesAfter(std::size_t skip) const {
    auto codes = Codes();
    codes.erase(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(std::min(skip, codes.size())));
    return codes;
  }
  // Waits until `code` has come at least `times` times.
  bool WaitForCount(unsigned long code, std::size_t times,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    return WaitFor([&] { return Count(code) >= times; }, limit);
  }

 private:
  std::filesystem::path log_;
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace vemo::test
