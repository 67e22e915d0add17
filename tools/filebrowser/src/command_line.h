// The command line of vemo-filebrowser.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <base/wintypes.h>

namespace vemo::filebrowser {

struct Options {
  bool open = false;  // the open dialog instead of the browser
  DWORD flags = 0;
  bool help = false;
};

// Nothing, with the reason in error, for an argument it does not know.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

extern const char kUsage[];

}  // namespace vemo::filebrowser
