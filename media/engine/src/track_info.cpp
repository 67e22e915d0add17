// Entries of the audio player's list: type by extension, tags, and the file-name fallback.
#include <media_engine/track_info.h>

#include "tag_file.h"

#include <base/strings.h>
#include <base/vpath.h>
#include <file/file_system.h>
#include <skins/vemo_skins.h>

#include <sys/stat.h>

#include <cwchar>
#include <cwctype>
#include <string_view>

int GetAudioFileType(const wchar_t* path) {
  if (path == nullptr) return AUDIO_TYPE_OTHER;
  // The extension compared in upper case, as the file library's type test does; done here on the
  // four last characters because lists of thousands of files ask it for every entry.
  const std::size_t length = std::wcslen(path);
  if (length < 4) return AUDIO_TYPE_OTHER;
  wchar_t tail[5] = {};
  for (int i = 0; i < 4; ++i) tail[i] = static_cast<wchar_t>(std::towupper(path[length - 4 + i]));
  const std::wstring_view ending(tail, 4);
  if (ending == L".MP3") return AUDIO_TYPE_MP3;
  if (ending == L".WMA") return AUDIO_TYPE_WMA;
  if (ending == L".WAV") return AUDIO_TYPE_WAV;
  if (ending == L".LST") return AUDIO_TYPE_LIST;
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
  char16_t units[256];
  std::size_t count = 0;
  const std::uint8_t* bytes = record.strings[slot];
  for (int i = 0; i + 1 < 512; i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    units[count++] = unit;
  }
  // Surrogate pairs are joined by the UTF-16 conversion.
  return vemo::Utf16ToWide(std::u16string_view(units, count));
}

}  // namespace

TagContext TagContext::Current() {
  // The system's page is looked up once for the batch rather than for every text.
  UINT codePage = GetLanguageCodePage();
  if (codePage == CP_ACP) codePage = GetACP();
  return {codePage, CVemoSkins::GetString(IDS_UNKNOWN_ARTIST)};
}

int GetTrackInfo(const wchar_t* path, TRACK_INFO& info) { return GetTrackInfo(path, info, TagContext::Current()); }

int GetTrackInfo(const wchar_t* path, TRACK_INFO& info, const TagContext& context) {
  if (path == nullptr) return 0;
  vemo::CopyText(path, info.path, TRACK_PATH_CHARS);
  info.type = GetAudioFileType(path);
  // The tag readers open the file, which tells whether it exists.
  const bool tagged = info.type == AUDIO_TYPE_MP3 || info.type == AUDIO_TYPE_WMA;
  if (!tagged && !FileExists(path)) return 0;

  if (info.type == AUDIO_TYPE_MP3) {
    if (ReadID3v1(path, info, context.code_page) == 0) return 0;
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
    vemo::CopyText(context.unknown_artist, info.artist, TRACK_TEXT_CHARS);
  }
  return 1;
}

int ReadID3v1(const wchar_t* path, TRACK_INFO& info) { return ReadID3v1(path, info, GetLanguageCodePage()); }

int ReadID3v1(const wchar_t* path, TRACK_INFO& info, UINT codePage) {
  if (path == nullptr) return 0;
  TagFile file(path);
  if (!file.IsOpen()) return 0;
  const auto size = file.Size();
  if (!size || *size <= 127) return 0;
  std::uint8_t tail[128];
  if (!file.ReadAt(*size - 128, tail, sizeof tail)) return 0;
  if (tail[0] != 'T' || tail[1] != 'A' || tail[2] != 'G') return 1;
  return ParseID3v1(tail, sizeof tail, *size, info, codePage);
}

int ReadWmaTags(const wchar_t* path, ASF_CONTENT_DESCRIPTION* record) {
  if (path == nullptr || record == nullptr) return 0;
  TagFile file(path);
  if (!file.IsOpen()) return 0;
  FileByteSource source(file);
  return ParseAsf(source, record);
}
