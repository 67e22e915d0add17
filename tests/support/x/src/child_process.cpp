/*
 * Starts one child process with posix_spawn and follows it until its end has been collected. The
 * kernel hands out an end once, so Reap and Stop store it in ended_ and status_, and later calls
 * answer from those fields. A failed start leaves pid_ at -1, which Running, Stop and Continue
 * test before they wait or send a signal.
 */
#include <support/child_process.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>
#include <thread>

extern char** environ;

namespace vemo::test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& extra,
                           const std::vector<std::string>& args, const std::string& output) {
  // The extra entries replace variables of the same name.
  std::vector<std::string> env = extra;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    bool replaced = false;
    // Whole names are compared: an extra "LANG=C" drops the inherited "LANG=de" but keeps
    // "LANGUAGE=de".
    for (const std::string& added : extra) replaced = replaced || added.substr(0, added.find('=')) == name;
    if (!replaced) env.emplace_back(text);
  }
  std::vector<char*> envp;
  // These pointers lead into env's own strings, so env must not change from here until the spawn.
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Comes after the open, so that standard error shares the file now on descriptor 1.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    // Blocks until the killed child is collected, so no zombie stays behind.
    Reap(0);
  }
}

bool ChildProcess::Reap(int options) {
  if (ended_) return true;
  int status = 0;
  const pid_t got = waitpid(pid_, &status, options);
  // With WNOHANG, waitpid gives 0 while the child still runs.
  if (got != pid_) return false;
  ended_ = true;
  status_ = status;
  return true;
}

bool ChildProcess::Running() { return pid_ > 0 && !Reap(WNOHANG); }

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // An end by signal has no exit code and gives nothing, as running past the limit does.
  if (!ended_ || !WIFEXITED(status_)) return std::nullopt;
  return WEXITSTATUS(status_);
}

bool ChildProcess::Stop() {
  if (pid_ <= 0 || ended_ || kill(pid_, SIGSTOP) != 0) return false;
  // Stopped once the kernel says so; an end reported instead is kept as the end.
  int status = 0;
  if (waitpid(pid_, &status, WUNTRACED) != pid_) return false;
  if (WIFSTOPPED(status)) return true;
  ended_ = true;
  status_ = status;
  return false;
}

bool ChildProcess::Continue() { return pid_ > 0 && !ended_ && kill(pid_, SIGCONT) == 0; }

}  // namespace vemo::test
