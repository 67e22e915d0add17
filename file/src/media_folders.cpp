/*
 * Looks up the media folder of a browser page in the parameter store and creates folders level by
 * level. The page number indexes one table of keys and defaults, so the table's order is the page
 * order. Looking a folder up does not create it; that takes a separate call to EnsureFolder.
 */
#include "media_folders.h"

#include <base/file.h>
#include <core/paramkeys.h>
#include <core/vemocore.h>

#include <array>

namespace vemo::file {
namespace {

struct MediaKey {
  const wchar_t* name;
  const wchar_t* fallback;
};

constexpr std::array<MediaKey, 4> kMediaKeys{{
    {PARAM_KEY_AUDIO_PATH, PARAM_DEFAULT_AUDIO_PATH},
    {PARAM_KEY_VIDEO_PATH, PARAM_DEFAULT_VIDEO_PATH},
    {PARAM_KEY_PHOTO_PATH, PARAM_DEFAULT_PHOTO_PATH},
    {PARAM_KEY_OTHER_PATH, PARAM_DEFAULT_OTHER_PATH},
}};

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::wstring GetMediaFolder(int page) {
  if (page < 0 || page >= static_cast<int>(kMediaKeys.size())) return {};
  wchar_t value[MAX_PATH] = {};
  const MediaKey& key = kMediaKeys[static_cast<std::size_t>(page)];
  CVemoCore::GetStrParam(key.name, value, MAX_PATH, key.fallback);
  // A value stored as an empty string gives the default too.
  return value[0] != L'\0' ? std::wstring(value) : std::wstring(key.fallback);
}

bool EnsureFolder(const std::wstring& folder) {
  if (folder.empty()) return false;
  if (IsFolder(folder)) return true;
  // The search starts at 1 to skip the leading backslash. CreateDirectoryW makes one level at a
  // time, so "\NAND Flash\Audio" needs "\NAND Flash" first.
  for (std::size_t at = folder.find(L'\\', 1); at != std::wstring::npos; at = folder.find(L'\\', at + 1)) {
    const std::wstring part = folder.substr(0, at);
    if (!IsFolder(part)) ::CreateDirectoryW(part.c_str(), nullptr);
  }
  ::CreateDirectoryW(folder.c_str(), nullptr);
  // Failed calls above are not reported; only the folder's presence now counts, whoever made it.
  return IsFolder(folder);
}

}  // namespace vemo::file
