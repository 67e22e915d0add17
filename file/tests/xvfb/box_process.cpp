/*
 * Spawns a program with a merged environment and follows it by its pid until its exit status is
 * collected. Running, WaitExit and the destructor go through Reap, which stores the status once
 * and sets ended_. After that the pid is not used again, since the system may give it to another
 * process.
 */
#include "box_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string_view>
#include <thread>

extern char** environ;

namespace vemo::file::testing {

BoxProcess::BoxProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extra) {
  // The extra entries replace variables of the same name.
  std::vector<std::string> env = extra;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    bool replaced = false;
    // Names are compared up to the '=', so "DISPLAY=:5" replaces the inherited DISPLAY.
    for (const std::string& added : extra) replaced = replaced || added.substr(0, added.find('=')) == name;
    if (!replaced) env.emplace_back(text);
  }
  std::vector<char*> envp;
  // These pointers lead into env's strings, so env must not change before the spawn.
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (std::string& arg : args) argp.push_back(arg.data());
  argp.push_back(nullptr);
  if (args.empty() || posix_spawn(&pid_, args[0].c_str(), nullptr, nullptr, argp.data(), envp.data()) != 0) pid_ = -1;
}

BoxProcess::~BoxProcess() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    // Waits without a time limit so that the killed child leaves no zombie.
    Reap(0);
  }
}

bool BoxProcess::Reap(int options) {
  if (ended_) return true;
  int status = 0;
  // Needs a positive pid: waitpid with -1 would collect any child of the test.
  if (waitpid(pid_, &status, options) != pid_) return false;
  ended_ = true;
  status_ = status;
  return true;
}

bool BoxProcess::Running() { return pid_ > 0 && !Reap(WNOHANG); }

std::optional<int> BoxProcess::WaitExit(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!ended_ || !WIFEXITED(status_)) return std::nullopt;
  return WEXITSTATUS(status_);
}

}  // namespace vemo::file::testing
