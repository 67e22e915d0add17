// Feeds arbitrary bytes through the reader's line collector and the line parser.
#include "manager/mcu_frames.h"
#include "manager/mcu_interfaces.h"
#include "manager/mcu_keywords.h"
#include "manager/mcu_parser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class NullCore final : public vemo::mcu::ICoreFacade {
 public:
  int SendAppMsg(int, LPARAM, DWORD) override { return 1; }
  bool IsAppRunning(int) override { return true; }
  DWORD GetAppStatus(int) override { return 1; }
  void SetAppStatus(int, DWORD) override {}
  void EndApp(int) override {}
  bool PostToAppWindow(int, UINT, WPARAM, LPARAM) override { return true; }
};

class NullParams final : public vemo::mcu::IParamStore {
 public:
  void SetInt(std::string_view, int, bool) override {}
  void SetString(std::string_view name, std::string_view value, bool) override { last_.assign(name).append(value); }
  std::optional<std::string> GetString(std::string_view) override { return std::nullopt; }

 private:
  std::string last_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static NullCore core;
  static NullParams params;
  vemo::mcu::CMcuLineParser parser(&core, &params, [] {});
  vemo::mcu::CMcuLineCollector collector;
  // The first byte picks the read size, so that lines are also cut at every possible place.
  const std::size_t chunk = size > 0 ? std::size_t(data[0] % 64) + 1 : 1;
  std::size_t offset = size > 0 ? 1 : 0;
  while (offset < size) {
    const auto space = collector.FreeSpace();
    const std::size_t n = std::min({chunk, size - offset, space.size()});
    std::copy_n(data + offset, n, space.data());
    offset += n;
    collector.Commit(n, [&](std::string_view line) {
      const DWORD code = parser.ParseMcuFrame(line);
      if (code != 0) (void)vemo::mcu::McuCodeToText(code);
    });
  }
  return 0;
}
