// The benchmarks of the game screens run in a private session with the default skin, on the
// headless display, with an application object as a game program has one. Header-only.
#pragma once

#include <mfc/winapp.h>
#include <support/scoped_session.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace vemo::games::testing {

class BenchSession {
 public:
  BenchSession() {
    ::setenv("VEMO_DISPLAY", "headless", 1);
    namespace fs = std::filesystem;
    const fs::path home = session_.HostPath("Vemo");
    fs::create_directories(home);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
  }

 private:
  vemo::test::ScopedSession session_;
  CWinApp app_{L"game bench"};
};

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace vemo::games::testing
