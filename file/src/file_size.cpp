// File search and sizes.
#include <base/file.h>
#include <base/strings.h>
#include <base/vpath.h>
#include <dirent.h>
#include <fcntl.h>
#include <file/file_system.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "folder_walk.h"

namespace {

// A file counts only when it could be opened for reading; access() asks the same question of the
// permissions without opening it, so a listing costs a stat and an access per file.
bool Readable(int dirFd, const char* name) { return ::faccessat(dirFd, name, R_OK, 0) == 0; }

// The length of the name in the device path.
std::size_t WideLength(std::string_view name) {
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? name.size() : vemo::Utf8ToWide(name).size();
}

DWORD KbOf(const struct stat& info) { return static_cast<DWORD>(static_cast<std::uint64_t>(info.st_size) / 1024); }

DWORD HostFileKb(const std::filesystem::path& host) {
  struct stat info {};
  if (::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return Readable(AT_FDCWD, host.c_str()) ? KbOf(info) : 0;
}

// The same entries as ListFolder (no names beginning with '.' or holding a backslash, no device
// path over kMaxPathChars, links to folders not followed), summed in the host's order since the
// sum does not depend on it. `pathLength` is the device path's length, without a trailing '\'.
DWORD FolderKb(int folderFd, std::size_t pathLength, int depth) {
  if (depth > vemo::file::kMaxFolderDepth) {
    ::close(folderFd);
    return 0;
  }
  DIR* dir = ::fdopendir(folderFd);
  if (dir == nullptr) {
    ::close(folderFd);
    return 0;
  }
  DWORD total = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view raw(entry->d_name);
    if (raw.empty() || raw.front() == '.' || raw.find('\\') != std::string_view::npos) continue;
    const std::size_t length = pathLength + 1 + WideLength(raw);
    if (length > vemo::file::kMaxPathChars) continue;
    struct stat info {};
    if (::fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      const int sub = ::openat(dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (sub >= 0) total += FolderKb(sub, length, depth + 1);
      continue;
    }
    // A link to a file is sized as that file.
    if (S_ISLNK(info.st_mode) && ::fstatat(dirfd(dir), entry->d_name, &info, 0) != 0) continue;
    if (S_ISREG(info.st_mode) && Readable(dirfd(dir), entry->d_name)) total += KbOf(info);
  }
  ::closedir(dir);
  return total;
}

DWORD FolderKb(const std::wstring& folder, const std::filesystem::path& host) {
  const int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t length = folder.size();
  if (length > 0 && folder.back() == L'\\') --length;
  return FolderKb(fd, length, 1);
}

}  // namespace

int CFileSystem::FindFile(const wchar_t* path) {
  if (path == nullptr) return 0;
  WIN32_FIND_DATAW data;
  HANDLE search = ::FindFirstFileW(path, &data);
  if (search == INVALID_HANDLE_VALUE) return 0;
  ::FindClose(search);
  return 1;
}

DWORD CFileSystem::GetFileSize(const wchar_t* path, int folder) {
  if (path == nullptr) return 0;
  const auto host = vemo::ResolveAnyPath(path);
  if (!host) return 0;
  return folder ? FolderKb(path, *host) : HostFileKb(*host);
}
