// A program started by a test: a child process with extra environment variables, ended
// when the object goes if it still runs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vemo::test {

class ChildProcess {
 public:
  // Starts program with this process's environment plus `extra` ("NAME=value" entries), with the
  // arguments given; its output and errors go to `output` when that names a file.
  ChildProcess(const std::string& program, const std::vector<std::string>& extra,
               const std::vector<std::string>& args = {}, const std::string& output = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // True while the process has not ended.
  bool Running();
  // The exit code once the process has ended within `limit`; nothing when it still runs or ended
  // by a signal.
  std::optional<int> WaitExit(std::chrono::milliseconds limit);
  // Holds the process still (every thread) until Continue, so that what is sent to it meanwhile
  // waits for it in one piece; false when it could not be stopped.
  bool Stop();
  bool Continue();

 private:
  bool Reap(int options);

  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace vemo::test
