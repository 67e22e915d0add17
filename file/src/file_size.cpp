// File search and sizes.
#include <base/file.h>
#include <base/vpath.h>
#include <fcntl.h>
#include <file/file_system.h>
#include <sys/stat.h>
#include <unistd.h>

#include "folder_walk.h"

namespace {

DWORD HostFileKb(const std::filesystem::path& host) {
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat info {};
  const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return ok ? static_cast<DWORD>(static_cast<std::uint64_t>(info.st_size) / 1024) : 0;
}

DWORD FolderKb(const std::wstring& folder, const std::filesystem::path& host, int depth) {
  std::vector<vemo::file::FolderEntry> entries;
  if (depth > vemo::file::kMaxFolderDepth || !vemo::file::ListFolder(folder, host, entries)) return 0;
  DWORD total = 0;
  for (const auto& entry : entries) {
    if (entry.folder) {
      total += FolderKb(entry.path, entry.host, depth + 1);
    } else if (entry.file) {
      total += HostFileKb(entry.host);
    }
  }
  return total;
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
  return folder ? FolderKb(path, *host, 1) : HostFileKb(*host);
}
