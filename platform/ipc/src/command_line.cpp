/*
 * Splitting and joining share one quoting rule: a double quote only switches whether blanks
 * separate, and it never ends an argument by itself.
 */
#include <ipc/process.h>

namespace vemo {

namespace {
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
}  // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine) {
  std::vector<std::wstring> arguments;
  std::size_t i = 0;
  for (;;) {
    while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
    if (i >= commandLine.size()) break;
    std::wstring argument;
    bool quoted = false;
    // For `a"b c"d ""` this gives `ab cd` and then an empty argument; an unclosed quote runs to
    // the end of the line.
    for (; i < commandLine.size() && (quoted || !IsBlank(commandLine[i])); ++i) {
      if (commandLine[i] == L'"') {
        quoted = !quoted;
      } else {
        argument.push_back(commandLine[i]);  // backslashes are path separators, never escapes
      }
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

std::wstring JoinCommandLine(const std::vector<std::wstring>& arguments) {
  std::wstring line;
  for (const auto& argument : arguments) {
    if (!line.empty()) line.push_back(L' ');
    // These blanks must match IsBlank, or splitting would break the argument apart.
    const bool quote = argument.empty() || argument.find_first_of(L" \t\r\n") != std::wstring::npos;
    if (quote) line.push_back(L'"');
    line += argument;
    if (quote) line.push_back(L'"');
  }
  return line;
}

}  // namespace vemo
