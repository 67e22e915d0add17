/*
 * Turns a program file name into its app id by dropping folder and extension, then comparing
 * without case, the system's own programs first.
 */
#include <core/app_programs.h>

#include <base/strings.h>

namespace vemo::core {

int AppIdOfProgramName(std::wstring_view fileName) {
  const auto slash = fileName.find_last_of(L"\\/");
  if (slash != std::wstring_view::npos) fileName.remove_prefix(slash + 1);
  // A bare ".exe" is not shortened, so it matches no program.
  if (fileName.size() > 4 && EqualsNoCase(fileName.substr(fileName.size() - 4), L".exe")) fileName.remove_suffix(4);
  if (fileName.empty()) return -1;
  for (const APP_PROGRAM& program : APP_OWN_PROGRAMS) {
    if (EqualsNoCase(program.name, fileName)) return program.id;
  }
  for (const APP_PROGRAM& program : APP_OTHER_PROGRAMS) {
    if (EqualsNoCase(program.name, fileName)) return program.id;
  }
  return -1;
}

}  // namespace vemo::core
