/*
 * Collects a folder's regular files by extension and returns their sorted stems; a folder that
 * cannot be resolved or opened gives an empty list.
 */
#include "folder_names.h"

#include <base/vpath.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <system_error>

std::vector<std::wstring> SortedNamesWithExtension(const std::wstring& virtualFolder, const std::wstring& extension) {
  std::vector<std::wstring> names;
  const auto folder = vemo::ResolveVirtualPath(virtualFolder);
  if (!folder) return names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
    const std::wstring name = entry.path().filename().wstring();
    // A file named just ".wav" has no stem to list, and for shorter names the subtraction below
    // would wrap around.
    if (name.size() <= extension.size() || !entry.is_regular_file(error)) continue;
    std::wstring tail = name.substr(name.size() - extension.size());
    std::transform(tail.begin(), tail.end(), tail.begin(), [](wchar_t c) { return std::towlower(c); });
    if (tail == extension) names.push_back(name.substr(0, name.size() - extension.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}
