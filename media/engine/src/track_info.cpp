// Entries of the audio player's list: type by extension, tags, and the file-name fallback.
#include <media_engine/track_info.h>

#include "tag_file.h"

#include <base/strings.h>
#include <base/vpath.h>
#include <file/file_system.h>
#include <skins/vemo_skins.h>

#include <sys/stat.h>

#include <cwchar>
#include <string_view>

int GetAudioFileType(const wchar_t* path) {
  if (path == nullptr) return AUDIO_TYPE_OTHER;
  if (CFileSystem::IsFileType(path, L".MP3")) return AUDIO_TYPE_MP3;
  if (CFileSystem::IsFileType(path, L".WMA")) return AUDIO_TYPE_WMA;
  if (CFileSystem::IsFileType(path, L".WAV")) return AUDIO_TYPE_WAV;
  if (CFileSystem::IsFileType(path, L".LST")) return AUDIO_TYPE_LIST;
  return AUDIO_TYPE_OTHER;
}

namespace {

bool FileExists(const wchar_t* path) {
  const std::wstring_view text(path);
  // A pattern is matched by the file system's search; a plain path is one stat.
  if (text.find_first_of(L"*?") != std::wstring_view::npos) return CFileSystem::FindFile(path) != 0;
  const auto host = vemo::ResolveAnyPath(text);
  struct stat status {};
  return host && ::stat(host->c_str(), &status) == 0;
}

// Copies at most `count` characters of the wide text (which ends at its first NUL) into out.
void CopyAtMost(const wchar_t* text, std::size_t available, std::size_t count, wchar_t* out, std::size_t capacity) {
  std::size_t length = 0;
  while (length < available && length < count && text[length] != L'\0') ++length;
  vemo::CopyText(std::wstring_view(text, length), out, capacity);
}

std::wstring SlotText(const ASF_CONTENT_DESCRIPTION& record, int slot) {
  std::wstring text;
  const std::uint8_t* bytes = record.strings[slot];
  for (int i = 0; i + 1 < 512; i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(static_cast<wchar_t>(unit));
  }
  // Surrogate pairs are joined by the UTF-16 conversion.
  std::u16string units(text.begin(), text.end());
  return vemo::Utf16ToWide(units);
}

}  // namespace

int GetTrackInfo(const wchar_t* path, TRACK_INFO& info) {
  if (path == nullptr) return 0;
  vemo::CopyText(path, info.path, TRACK_PATH_CHARS);
  info.type = GetAudioFileType(path);
  if (!FileExists(path)) return 0;

  if (info.type == AUDIO_TYPE_MP3) {
    if (ReadID3v1(path, info) == 0) return 0;
  } else if (info.type == AUDIO_TYPE_WMA) {
    ASF_CONTENT_DESCRIPTION record{};
    if (ReadWmaTags(path, &record) == 0) return 0;
    const std::wstring title = SlotText(record, 0);
    const std::wstring author = SlotText(record, 1);
    CopyAtMost(title.c_str(), title.size(), TRACK_TITLE_MAX, info.title, TRACK_TEXT_CHARS);
    CopyAtMost(author.c_str(), author.size(), TRACK_ARTIST_MAX, info.artist, TRACK_TEXT_CHARS);
  }

  if (info.title[0] == L'\0') {
    const std::wstring_view text(path);
    const std::size_t slash = text.find_last_of(L"\\/");
    std::wstring_view name = slash == std::wstring_view::npos ? text : text.substr(slash + 1);
    if (name.size() > TRACK_TITLE_MAX) name = name.substr(0, TRACK_TITLE_MAX);
    if (name.size() > 3) name.remove_suffix(4);
    vemo::CopyText(name, info.title, TRACK_TEXT_CHARS);
  }
  if (info.artist[0] == L'\0') {
    vemo::CopyText(CVemoSkins::GetString(IDS_UNKNOWN_ARTIST), info.artist, TRACK_TEXT_CHARS);
  }
  return 1;
}

int ReadID3v1(const wchar_t* path, TRACK_INFO& info) {
  if (path == nullptr) return 0;
  TagFile file(path);
  if (!file.IsOpen()) return 0;
  const std::uint64_t size = file.Size();
  if (size <= 127) return 0;
  std::uint8_t tail[128];
  if (!file.ReadAt(size - 128, tail, sizeof tail)) return 0;
  return ParseID3v1(tail, sizeof tail, size, info);
}

int ReadWmaTags(const wchar_t* path, ASF_CONTENT_DESCRIPTION* record) {
  if (path == nullptr || record == nullptr) return 0;
  TagFile file(path);
  if (!file.IsOpen()) return 0;
  FileByteSource source(file);
  return ParseAsf(source, record);
}
