/*
 * Decides by file type whether a browser page lists a path, and as which type. The type comes from
 * CFileSystem::GetFileType, and each page keeps its own types and answers -1 for the rest. Only
 * the programs page may also look at the file on disk.
 */
#include "page_filter.h"

#include <base/vpath.h>
#include <file/file_system.h>
#include <sys/stat.h>

#include <string_view>

namespace vemo::file {
namespace {

// Only the last path component counts: "\a.b\run" has no extension, while ".profile" has one.
bool HasExtension(std::wstring_view path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  const std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
  return name.find(L'.') != std::wstring_view::npos;
}

// A regular file that its owner may run: what a program looks like on this system.
bool IsExecutableFile(const wchar_t* path) {
  const auto host = ResolveAnyPath(path);
  struct stat info {};
  return host && ::stat(host->c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR) != 0;
}

}  // namespace

int GetPageFileType(int page, const wchar_t* path) {
  if (path == nullptr) return -1;
  const int type = CFileSystem::GetFileType(path, 0, FILETYPE_UNKNOWN);
  switch (page) {
    case kPageAudio: return type == FILETYPE_AUDIO || type == FILETYPE_PLAYLIST ? type : -1;
    case kPageVideo: return type == FILETYPE_VIDEO ? type : -1;
    case kPagePhoto: return type == FILETYPE_PICTURE ? type : -1;
    case kPageOther: {
      if (type == FILETYPE_AUDIO || type == FILETYPE_VIDEO || type == FILETYPE_PICTURE || type == FILETYPE_PLAYLIST) {
        return -1;
      }
      // The answer of this second lookup, made with FILETYPE_DOCUMENT, is returned instead of the
      // first type.
      const int other = CFileSystem::GetFileType(path, FILETYPE_DOCUMENT, FILETYPE_UNKNOWN);
      return other == FILETYPE_UNKNOWN ? -1 : other;
    }
    // The name is tested first, so stat runs only for names without a dot.
    case kPagePrograms:
      if (type == FILETYPE_PROGRAM) return type;
      return !HasExtension(path) && IsExecutableFile(path) ? FILETYPE_PROGRAM : -1;
    default: return FILETYPE_PLAYLIST;
  }
}

}  // namespace vemo::file
