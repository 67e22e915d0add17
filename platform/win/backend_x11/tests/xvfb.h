// A private X server for a test program, its display number read from -displayfd.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <win/backend.h>
#include <win/headless.h>

class Xvfb {
 public:
  // extra: more server options, e.g. {"-extension", "MIT-SHM"} to take shared memory away.
  explicit Xvfb(const std::vector<std::string>& extra = {}) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    std::vector<std::string> args{"Xvfb", "-displayfd", "3", "-screen", "0", "800x480x24",
                                  "-nolisten", "tcp", "-nolisten", "unix"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 3);
      execvp("Xvfb", argv.data());
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The session of one test: a private runtime folder and the X11 display on the given server.
class Session {
 public:
  explicit Session(const Xvfb& server)
      : runtime_(std::filesystem::temp_directory_path() / ("vemo-x11-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(runtime_);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("VEMO_SESSION", "x11-test", 1);
    setenv("DISPLAY", server.display().c_str(), 1);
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
