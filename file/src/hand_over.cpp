// Play lists and path files for the players and viewers, and the outside opener for the rest.
#include "hand_over.h"

#include <base/archive.h>
#include <base/atomic_file.h>
#include <base/vpath.h>
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <file/file_system.h>
#include <mfc/format.h>
#include <skins/vemo_skins.h>

#include "folder_walk.h"
#include "media_folders.h"
#include "opener.h"
#include "play_list_format.h"

namespace vemo::file {
namespace {

// Every file of the type below the folder, in the file system's order, descending into each
// subfolder where it is met.
void AddFolder(const std::wstring& folder, const std::filesystem::path& host, int type, int depth,
               std::vector<std::wstring>& paths) {
  std::vector<FolderEntry> entries;
  if (depth > kMaxFolderDepth || !ListFolder(folder, host, entries)) return;
  for (const FolderEntry& entry : entries) {
    if (entry.folder) {
      AddFolder(entry.path, entry.host, type, depth + 1, paths);
    } else if (entry.file && CFileSystem::IsFileType(entry.path.c_str(), type)) {
      paths.push_back(entry.path);
    }
  }
}

// Photo.path or Note.path in the profile folder: one archive string.
bool WritePathFile(const wchar_t* name, const wchar_t* path) {
  wchar_t target[MAX_PATH] = {};
  CVemoCore::GetPath(target, MAX_PATH, name, 0);
  if (target[0] == L'\0') return false;
  return SaveVirtualFileAtomically(target, EncodePathFile(path));
}

}  // namespace

int WritePlayList(int page, std::span<const FILE_ITEM* const> selected) {
  if (selected.empty() || (page != FILETYPE_AUDIO && page != FILETYPE_VIDEO)) return 0;
  const std::wstring folder = GetMediaFolder(page);
  if (!EnsureFolder(folder)) return 0;

  std::vector<std::wstring> paths;
  for (const FILE_ITEM* item : selected) {
    if (item == nullptr) continue;
    if (item->nType != FILETYPE_FOLDER) {
      paths.emplace_back(item->szPath);
      continue;
    }
    if (const auto host = ResolveAnyPath(item->szPath)) AddFolder(item->szPath, *host, page, 1, paths);
  }

  const std::wstring target = folder + (page == FILETYPE_AUDIO ? L"\\Last.list" : L"\\Video.list");
  // A list that could not be saved whole is not handed over: the player would read a cut file.
  if (!SaveVirtualFileAtomically(target, EncodePlayList(paths))) return 0;
  if (paths.empty()) return 0;
  CVemoCore::SendAppMsg(0, 0, page == FILETYPE_AUDIO ? CORE_CMD_MP3 : CORE_CMD_MP4);
  return static_cast<int>(paths.size());
}

int LaunchFile(const wchar_t* path, int type) {
  if (path == nullptr) return 0;
  if (type == FILETYPE_PICTURE || type == FILETYPE_TEXT) {
    const bool picture = type == FILETYPE_PICTURE;
    if (!WritePathFile(picture ? L"Photo.path" : L"Note.path", path)) return 0;
    CVemoCore::SendAppMsg(0, 0, picture ? CORE_CMD_PHOTO_READY : CORE_CMD_NOTE_READY);
    return 1;
  }
  const auto host = ResolveAnyPath(path);
  if (host && StartOpener(*host)) return 1;
  const std::wstring text = mfc::Format(std::wstring_view(GetString(84)), path);
  CFileSystem::ShowInfoDlg(GetString(83), text.c_str());
  return 0;
}

}  // namespace vemo::file
