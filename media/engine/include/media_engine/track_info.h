// Tracks of the audio player: the entry of one file with its type, title and artist, and the tag
// readers that fill it (ID3 version 1 at the end of MP3 files, the content description in the
// header of WMA files).
#pragma once

#include <base/wintypes.h>

#include <cstdint>
#include <string>

inline constexpr int TRACK_PATH_CHARS = 260;
inline constexpr int TRACK_TEXT_CHARS = 128;
inline constexpr int TRACK_TITLE_MAX = 61;   // characters kept from a tag, terminator included
inline constexpr int TRACK_ARTIST_MAX = 31;  // characters kept from a tag, terminator included

inline constexpr int AUDIO_TYPE_OTHER = 0;
inline constexpr int AUDIO_TYPE_MP3 = 1;
inline constexpr int AUDIO_TYPE_WMA = 2;
inline constexpr int AUDIO_TYPE_WAV = 3;
inline constexpr int AUDIO_TYPE_LIST = 4;

// The text shown for a track whose artist is unknown.
inline constexpr int IDS_UNKNOWN_ARTIST = 139;

struct TRACK_INFO {
  wchar_t path[TRACK_PATH_CHARS] = {};
  wchar_t title[TRACK_TEXT_CHARS] = {};
  wchar_t artist[TRACK_TEXT_CHARS] = {};
  int type = AUDIO_TYPE_OTHER;
};

#pragma pack(push, 1)
struct ASF_CONTENT_DESCRIPTION {
  // Byte lengths as stored: title, author, copyright, description, rating.
  std::uint16_t lengths[5];
  // The first 256 bytes of each UTF-16LE string, zero-filled.
  std::uint8_t strings[5][512];
};
#pragma pack(pop)
static_assert(sizeof(ASF_CONTENT_DESCRIPTION) == 2570);

// ".MP3" 1, ".WMA" 2, ".WAV" 3, ".LST" 4, anything else or null 0 (extension in any case).
int GetAudioFileType(const wchar_t* path);

// Fills the entry for the path (virtual or host path): 1 when it may be added to the list.
int GetTrackInfo(const wchar_t* path, TRACK_INFO& info);

// What GetTrackInfo asks of the skin for every file, asked once for a batch of files.
struct TagContext {
  UINT code_page = 0;
  std::wstring unknown_artist;
  static TagContext Current();
};
int GetTrackInfo(const wchar_t* path, TRACK_INFO& info, const TagContext& context);
// 0 when the file cannot be read or is 127 bytes or less; 1 otherwise (with the tag's title and
// artist when the file ends with one).
int ReadID3v1(const wchar_t* path, TRACK_INFO& info);
int ReadID3v1(const wchar_t* path, TRACK_INFO& info, UINT codePage);
// 1 when the header was read to its end or to the description; 0 (record unchanged) on failure.
int ReadWmaTags(const wchar_t* path, ASF_CONTENT_DESCRIPTION* record);

// The same readers over bytes already in memory: the last 128 bytes of a file of `fileSize`
// bytes, and the header (as much of the file's start as is at hand).
// The tag text is read in the code page given.
int ParseID3v1(const std::uint8_t* tail, std::size_t tailSize, std::uint64_t fileSize, TRACK_INFO& info, UINT codePage);
int ParseAsfHeader(const std::uint8_t* bytes, std::size_t size, ASF_CONTENT_DESCRIPTION* record);

// The code page of 8-bit tag text for the user-interface language.
UINT GetLanguageCodePage();
UINT LanguageCodePage(int language);
// 8-bit NUL-terminated text to wide text in `out` (size in characters, terminator included);
// nothing for a null text, a null buffer or a size below 1. Under the UTF-8 page (65001), text
// that is not valid UTF-8 is read as Windows-1252.
void ConvertTagText(UINT codePage, const char* text, wchar_t* out, int outChars);
