#include "support/xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vemo::test {

namespace {

constexpr int kStartTries = 5;

}  // namespace

Xvfb::Xvfb(std::vector<std::string> extra) {
  // Servers that start side by side can reach for the same free number; the one that loses ends
  // without a number, and another try takes the next free one.
  for (int attempt = 0; attempt < kStartTries && display_.empty(); ++attempt) Start(extra);
}

void Xvfb::Start(const std::vector<std::string>& extra) {
  // Without GLX, which nothing of ours uses: loading the GL driver is most of the server's start.
  std::vector<std::string> args{"Xvfb",      "-displayfd", "3",         "-screen", "0",          "800x480x24",
                                "-nolisten", "tcp",        "-nolisten", "unix",    "-extension", "GLX"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], 3);  // dup2 clears close-on-exec on the copy
    execvp("Xvfb", argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) {
    display_ = ":" + number;
  } else if (pid_ > 0) {
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

Xvfb::~Xvfb() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace vemo::test
