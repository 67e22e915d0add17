/*
 * Turns the argument list into one StubOptions value or a reason for refusing it. A single pass
 * collects flags and values, with numbers going through a strict range check, and unknown words
 * are passed over. The app id is settled last, because the program name counts only when no --id
 * was seen. A refusal returns at once, so options read before it are lost.
 */
#include "stub_options.h"

#include <base/strings.h>
#include <core/app_programs.h>

#include <charconv>

namespace vemo::stubapp {
namespace {

// The whole text as a number in [low, high].
std::optional<int> NumberIn(const std::string& text, int low, int high) {
  int value = 0;
  const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so "12x" is caught by the end test
  // and empty text by the error code.
  if (result != std::errc{} || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

std::optional<StubOptions> ParseStubOptions(const std::vector<std::string>& args, std::string& error) {
  StubOptions options;
  bool idGiven = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--busy") {
      options.busy = true;
    } else if (arg == "--no-register") {
      options.noRegister = true;
    } else if (arg == "--exit-at-once") {
      options.exitAtOnce = true;
    } else if ((arg == "--id" || arg == "--log" || arg == "--register-after") && i + 1 < args.size()) {
      // Taking the value moves i past it, so it is never read as an option itself: after --log,
      // "--busy" is a path.
      const std::string& value = args[++i];
      if (arg == "--log") {
        options.logPath = value;
        continue;
      }
      if (arg == "--register-after") {
        const auto ms = NumberIn(value, 0, 60000);
        if (!ms) {
          error = "--register-after needs 0..60000 ms";
          return std::nullopt;
        }
        options.registerAfterMs = *ms;
        continue;
      }
      const auto id = NumberIn(value, 0, 39);
      if (!id) {
        error = "--id needs an app id 0..39";
        return std::nullopt;
      }
      options.id = *id;
      idGiven = true;
    } else {
      // Programs started by Manager may get a command line of their own; it is not ours to judge.
      continue;
    }
  }
  if (!idGiven && !args.empty()) {
    options.id = core::AppIdOfProgramName(Utf8ToWide(args[0]));
  }
  // Still negative when the name lookup gave no usable id.
  if (options.id < 0) {
    error = "no app id: name the program like one of the system's or give --id N";
    return std::nullopt;
  }
  return options;
}

}  // namespace vemo::stubapp
