// Classification of files by extension.
#include <file/file_system.h>

#include <array>
#include <cwctype>
#include <string_view>

namespace {

// The extensions of each type, upper case with the dot; a type has at most 16.
constexpr std::array<std::array<const wchar_t*, 16>, FILETYPE_COUNT> kExtensions{{
    {L".MP3", L".WMA", L".WAV"},
    {L".AVI", L".WMV", L".MPG", L".MPEG", L".MPEG2", L".MPV", L".MP4", L".RMVB", L".RM", L".MOV", L".3GP"},
    {L".JPG", L".JPEG", L".BMP", L".GIF", L".PNG"},
    {L".DOC", L".RTF"},
    {L".TXT", L".TEXT"},
    {L".PPT", L".PPS"},
    {L".XLS"},
    {L".PDF"},
    {L".LST"},
    {},
    {L".EXE"},
    {},
}};

// Only the end of a path is compared, and no extension is longer than this.
constexpr std::size_t kLongestExtension = 6;

// The path's last characters in upper case, enough for every extension.
std::wstring UpperTail(std::wstring_view path, std::size_t length) {
  if (path.size() > length) path.remove_prefix(path.size() - length);
  std::wstring upper(path);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return upper;
}

bool EndsWith(std::wstring_view text, std::wstring_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool MatchesType(std::wstring_view upperTail, int type) {
  for (const wchar_t* extension : kExtensions[static_cast<std::size_t>(type)]) {
    if (extension == nullptr) break;
    if (EndsWith(upperTail, extension)) return true;
  }
  return false;
}

}  // namespace

int CFileSystem::IsFileType(const wchar_t* path, const wchar_t* extension) {
  if (path == nullptr || extension == nullptr) return 0;
  const std::wstring_view wanted(extension);
  return EndsWith(UpperTail(path, wanted.size()), wanted) ? 1 : 0;
}

int CFileSystem::IsFileType(const wchar_t* path, int type) {
  if (path == nullptr || type < 0 || type >= FILETYPE_COUNT) return 0;
  return MatchesType(UpperTail(path, kLongestExtension), type) ? 1 : 0;
}

int CFileSystem::GetFileType(const wchar_t* path, int first, int last) {
  if (path == nullptr) return FILETYPE_UNKNOWN;
  if (first < 0) first = 0;
  if (last < 0 || last > FILETYPE_UNKNOWN) last = FILETYPE_UNKNOWN;
  const std::wstring tail = UpperTail(path, kLongestExtension);
  for (int type = first; type <= last; ++type) {
    if (MatchesType(tail, type)) return type;
  }
  return FILETYPE_UNKNOWN;
}
