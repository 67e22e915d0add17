// The command line of vemo-stubapp.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vemo::stubapp {

struct StubOptions {
  int id = -1;
  std::string logPath;  // empty: stdout
  bool busy = false;
  bool noRegister = false;
  bool exitAtOnce = false;
  int registerAfterMs = 0;  // a program slow to start: the window comes this late
};

// The options of argv[1..]; the id comes from --id or else from the program's file name. nullopt
// (with a reason in `error`) when they cannot be used.
std::optional<StubOptions> ParseStubOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace vemo::stubapp
