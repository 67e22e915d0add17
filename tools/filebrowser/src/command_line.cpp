/*
 * Turns the arguments after the program name into an Options, stopping at the first one it cannot
 * read. The switches OR their bits into one flag word, so they combine in any order.
 */
#include "command_line.h"

#include <cstdlib>

namespace vemo::filebrowser {

const char kUsage[] =
    "usage: vemo-filebrowser [--open] [--audio] [--video] [--programs] [--single] [--flags N]\n"
    "  Opens the file browser (or with --open the open dialog) on the session's root and prints\n"
    "  every path the open dialog hands over, one per line.\n"
    "  --audio, --video      start on (browse) or show only (open) that page\n"
    "  --programs            open: the programs page, starting on the SD card\n"
    "  --single              one item at a time\n"
    "  --flags N             the flag word itself (decimal or 0x hexadecimal), added to the above\n";

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after --help, so a later unknown argument still makes the call fail.
      options.help = true;
    } else if (arg == "--open") {
      options.open = true;
    } else if (arg == "--audio") {
      options.flags |= 0x1;
    } else if (arg == "--video") {
      options.flags |= 0x2;
    } else if (arg == "--programs") {
      options.flags |= 0x20;
    } else if (arg == "--single") {
      options.flags |= 0x4000000;
    } else if (arg == "--flags" && i + 1 < args.size()) {
      const std::string& value = args[++i];
      char* end = nullptr;
      const unsigned long word = std::strtoul(value.c_str(), &end, 0);
      // Base 0 lets the prefix choose the notation, so 0x20 and 32 both set the bit of --programs.
      // An empty value needs its own test: strtoul stops at its terminator and would pass it as 0.
      if (value.empty() || *end != '\0' || word > 0xFFFFFFFFul) {
        error = "not a flag word: " + value;
        return std::nullopt;
      }
      options.flags |= static_cast<DWORD>(word);
    } else {
      error = "unknown argument: " + arg;
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace vemo::filebrowser
