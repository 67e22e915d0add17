// The session of an X11 display test: its runtime folder and the environment that points the
// window core at a private X server.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <support/xvfb.h>
#include <win/backend.h>
#include <win/headless.h>

// The session of one test: a private runtime folder and the X11 display on the given server.
class Session {
 public:
  explicit Session(const vemo::test::Xvfb& server) : Session(server.display()) {}
  explicit Session(const std::string& display)
      : runtime_(std::filesystem::temp_directory_path() / ("vemo-x11-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(runtime_);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("VEMO_SESSION", "x11-test", 1);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("VEMO_DISPLAY", "x11", 1);
  }
  // The display goes back to headless while the server still runs, so that the next test of the
  // same program starts from a clean display.
  ~Session() {
    vemo::win::InstallBackend(std::make_unique<vemo::win::HeadlessBackend>());
    std::filesystem::remove_all(runtime_);
  }

 private:
  std::filesystem::path runtime_;
};
