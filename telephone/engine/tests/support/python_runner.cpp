/*
 * Starts the interpreter directly with one pipe to its standard input and one from its standard
 * output. RunPython writes the whole input, closes that end so the script sees the end of file,
 * reads until the child closes its output, and then takes the result from the exit status.
 * PythonHasModule is the same run with a one-line import.
 */
#include "support/python_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

extern char** environ;

namespace {
constexpr char kPython[] = "/usr/bin/python3";
}

std::string Unhex(const std::string& hex) {
  std::string out;
  // A last single digit is ignored; characters that are not hex make std::stoi throw.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

bool RunPython(const std::string& script, const std::vector<std::string>& args, const std::string& input,
               std::string& output) {
  if (::access(kPython, X_OK) != 0) return false;
  int in[2], out[2];
  // Close-on-exec keeps the parent's pipe ends out of the child, which would otherwise hold its
  // own input open and never see it end. The dup2 copies on 0 and 1 stay open.
  if (::pipe2(in, O_CLOEXEC) != 0) return false;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The pointers borrow from script and args, which must live until the spawn returns.
  std::vector<char*> argv{const_cast<char*>(kPython), const_cast<char*>("-c"), const_cast<char*>(script.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, kPython, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(in[1]);
    ::close(out[0]);
    return false;
  }
  // The inputs are small: written whole before the output is read.
  std::signal(SIGPIPE, SIG_IGN);
  for (std::size_t done = 0; done < input.size();) {
    const ssize_t n = ::write(in[1], input.data() + done, input.size() - done);
    // A script may exit without reading its input; the exit status then decides the result.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(in[1]);
  char chunk[4096];
  // Appends, so text already in output is kept.
  for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) output.append(chunk, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PythonHasModule(const std::string& module) {
  std::string ignored;
  return RunPython("import " + module, {}, "", ignored);
}
