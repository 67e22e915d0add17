// A box program started by a test with its arguments and extra environment variables, killed
// when the object goes if it still runs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vemo::file::testing {

class BoxProcess {
 public:
  // argv[0] is the program; `extra` holds "NAME=value" entries added to this process's environment.
  BoxProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extra);
  ~BoxProcess();
  BoxProcess(const BoxProcess&) = delete;
  BoxProcess& operator=(const BoxProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running();
  // The exit code once the process has ended within `limit`; nothing when it still runs or was
  // ended by a signal.
  std::optional<int> WaitExit(std::chrono::milliseconds limit);

 private:
  bool Reap(int options);

  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace vemo::file::testing
