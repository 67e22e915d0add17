// Listing one folder for the recursive operations (sizes, play lists, copy, delete). Entries are
// read on the host, so a name that is not valid UTF-8 keeps its bytes for the file calls while
// its shown path gets the replacement character.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vemo::file {

// Recursion stops below this depth; links to folders are never followed.
inline constexpr int kMaxFolderDepth = 32;
// Paths are held in 260-character fields.
inline constexpr std::size_t kMaxPathChars = 259;

struct FolderEntry {
  std::wstring path;           // the device path: folder + '\' + name
  std::filesystem::path host;  // the host path, with the name's own bytes
  bool folder = false;         // a real folder (not a link to one)
  bool link = false;           // a symbolic link (to anything)
  bool file = false;           // a regular file, or a link to one
  std::uint64_t size = 0;      // bytes, for files
};

// The entries of a folder in the file system's order (names compared without regard to case),
// without names that begin with '.' and without entries whose path would exceed kMaxPathChars.
// False when the folder cannot be listed.
bool ListFolder(const std::wstring& folder, const std::filesystem::path& hostFolder, std::vector<FolderEntry>& out);
// The same for a device path, resolved first.
bool ListFolder(const std::wstring& folder, std::vector<FolderEntry>& out);

// The name after the last backslash.
std::wstring LastComponent(const std::wstring& path);

}  // namespace vemo::file
