// The tag formats themselves, over bytes: the ID3 version 1 block and the ASF header objects.
#include <media_engine/track_info.h>

#include "tag_file.h"

#include <base/strings.h>
#include <skins/vemo_skins.h>

#include <cstring>
#include <string>

namespace {

// The two identifiers differ in their first byte alone, 0x30 against 0x33, so a comparison has to
// include it.
constexpr std::uint8_t kAsfHeaderId[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                           0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr std::uint8_t kAsfContentDescriptionId[16] = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                                       0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr std::size_t kSlotBytes = 256;

// Assembled from the last byte down, so the result does not depend on the host's byte order: 01 02
// followed by six zeros gives 513.
std::uint64_t Little64(const std::uint8_t* bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

std::uint32_t Little32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// A 30-byte ID3 field: up to its first NUL, trailing spaces removed (the first byte stays).
std::string Id3Field(const std::uint8_t* field) {
  std::size_t length = 0;
  while (length < 30 && field[length] != 0) ++length;
  while (length > 1 && field[length - 1] == ' ') --length;
  return std::string(reinterpret_cast<const char*>(field), length);
}

// The five 16-bit lengths come first, then the five strings back to back in the same order. A
// false return can leave the record half filled; ParseAsf restores it.
bool ReadDescription(ByteSource& source, ASF_CONTENT_DESCRIPTION& record) {
  std::uint8_t lengths[10];
  if (source.Read(lengths, sizeof lengths) != sizeof lengths) return false;
  for (int i = 0; i < 5; ++i) {
    record.lengths[i] = static_cast<std::uint16_t>(lengths[2 * i] | (lengths[2 * i + 1] << 8));
  }
  for (int i = 0; i < 5; ++i) {
    const std::size_t length = record.lengths[i];
    const std::size_t kept = length > kSlotBytes ? kSlotBytes : length;
    if (source.Read(record.strings[i], kept) != kept) return false;
    // The rest of a long string must be passed over or the next one would start in its middle: a
    // length of 300 keeps 256 bytes and skips 44. The record still holds 300 as the length.
    if (length > kept) source.Skip(length - kept);
  }
  return true;
}

}  // namespace

// Numbers without a case give CP_ACP, which DecodeTagText replaces with the system's actual page.
UINT LanguageCodePage(int language) {
  switch (language) {
    case 1: return 936;
    case 2: return 950;
    case 4: return 1251;
    case 6: return 1254;
    case 8:
    case 17: return 1252;
    case 14:
    case 15: return 1256;
    case 16: return 1255;
    case 18: return 874;
    default: return CP_ACP;
  }
}

UINT GetLanguageCodePage() { return LanguageCodePage(CVemoSkins::GetLanguage()); }

namespace {

constexpr UINT kWesternPage = 1252;

bool DecodeTagText(UINT codePage, std::string_view bytes, std::wstring& wide) {
  // Resolved first, because the UTF-8 test below compares real page numbers and would miss a
  // system page of UTF-8 hidden behind CP_ACP.
  if (codePage == CP_ACP || codePage == CP_OEMCP) codePage = GetACP();
  // Tag writers store 8-bit text in Latin-1 or Windows-1252 far more often than in UTF-8: under a
  // UTF-8 page, text that is not UTF-8 is read as Windows-1252 instead of showing marks.
  if (codePage == CP_UTF8 && !vemo::IsValidUtf8(bytes)) codePage = kWesternPage;
  return vemo::DecodeCodePage(codePage, bytes, wide);
}

}  // namespace

void ConvertTagText(UINT codePage, const char* text, wchar_t* out, int outChars) {
  if (text == nullptr || out == nullptr || outChars < 1) return;
  const std::string_view bytes(text);
  std::wstring wide;
  // If the requested page cannot decode the text, the system's page gets a second try.
  if (!DecodeTagText(codePage, bytes, wide)) DecodeTagText(CP_ACP, bytes, wide);
  vemo::CopyText(wide, out, static_cast<std::size_t>(outChars));
}

// A return of 0 means there was no usable tail. A file without a tag still returns 1 with the
// texts untouched, which lets GetTrackInfo fall back to the file name.
int ParseID3v1(const std::uint8_t* tail, std::size_t tailSize, std::uint64_t fileSize, TRACK_INFO& info,
               UINT codePage) {
  if (tail == nullptr || fileSize <= 127 || tailSize < 128) return 0;
  // The tag is the last 128 bytes, so a longer tail works too: in one of 600 bytes it starts at
  // 472.
  const std::uint8_t* tag = tail + tailSize - 128;
  if (tag[0] != 'T' || tag[1] != 'A' || tag[2] != 'G') return 1;
  const std::string title = Id3Field(tag + 3);
  const std::string artist = Id3Field(tag + 33);
  ConvertTagText(codePage, title.c_str(), info.title, TRACK_TITLE_MAX);
  ConvertTagText(codePage, artist.c_str(), info.artist, TRACK_ARTIST_MAX);
  return 1;
}

// Walks the header's objects until the content description turns up. Running through all of them
// without finding one also counts as success and leaves the record as it was.
int ParseAsf(ByteSource& source, ASF_CONTENT_DESCRIPTION* record) {
  if (record == nullptr) return 0;
  // ReadDescription writes straight into the caller's record, so a failure part way needs this
  // copy to undo it.
  const ASF_CONTENT_DESCRIPTION saved = *record;
  auto fail = [&] {
    *record = saved;
    return 0;
  };
  std::uint8_t header[30];
  if (source.Read(header, sizeof header) != sizeof header) return fail();
  if (std::memcmp(header, kAsfHeaderId, 16) != 0) return fail();
  // The count follows the 16-byte identifier and the 8-byte size.
  const std::uint32_t count = Little32(header + 24);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t object[24];
    if (source.Read(object, sizeof object) != sizeof object) return fail();
    const std::uint64_t size = Little64(object + 16);
    if (std::memcmp(object, kAsfContentDescriptionId, 16) == 0) {
      if (!ReadDescription(source, *record)) return fail();
      return 1;
    }
    // A size below the object's own header would read the same bytes again and again.
    const std::uint32_t low = static_cast<std::uint32_t>(size);
    if (low < 24) return fail();
    // The size includes the 24 bytes already read: an object of 100 bytes leaves 76 to skip.
    // Skipping beyond the end shows up as a short read on the next object.
    source.Skip(low - 24u);
  }
  return 1;
}

int ParseAsfHeader(const std::uint8_t* bytes, std::size_t size, ASF_CONTENT_DESCRIPTION* record) {
  if (bytes == nullptr && size != 0) return 0;
  MemoryByteSource source(bytes, size);
  return ParseAsf(source, record);
}
