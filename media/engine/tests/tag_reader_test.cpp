// The tag readers over hand-made bytes and over files GStreamer makes, cross-checked with TagLib.
#include <media_engine/track_info.h>

#include "media_maker.h"

#include <base/strings.h>
#include <skins/vemo_skins.h>
#include <support/scoped_session.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#ifdef HAVE_TAGLIB
#include <taglib/asffile.h>
#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tstringlist.h>
#endif

namespace {

using vemo::test::AsfHeader;
using vemo::test::Id3v1Block;

// Gives each test a session folder to write into and the wide paths that GetTrackInfo takes.
class TagReaderTest : public vemo::test::SessionTest {
 protected:
  // The stream is a temporary, so the file is closed before the path is returned and can be read
  // at once. A name with a folder in it needs that folder to exist already.
  std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = session_.Root() / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  static std::wstring Wide(const std::filesystem::path& path) { return vemo::Utf8ToWide(path.string()); }
};

// Filler of one repeated byte, which can never spell "TAG" or an ASF id by chance.
std::vector<std::uint8_t> Audio(std::size_t size) { return std::vector<std::uint8_t>(size, 0x55); }

std::vector<std::uint8_t> Join(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Covers where the tag sits, how its fields end and what stands in for missing text.
TEST_F(TagReaderTest, Id3v1Table) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int result;
    const wchar_t* title;   // null: the file name
    const wchar_t* artist;  // null: text 139
  };
  // Exactly 30 characters, so the field is full and has no terminator to stop at.
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  // A lone tag is 128 bytes and is read, while 127 bytes of filler are refused. A long file
  // without a tag still succeeds under its file name. A field of nothing but spaces is expected
  // back as one space. The "nul_mid" string is given its length because the literal alone would
  // end at the NUL; text after that NUL is expected to be dropped.
  const Case cases[] = {
      {"only_tag.mp3", Id3v1Block("Whole", "Band"), 1, L"Whole", L"Band"},
      {"short.mp3", Audio(127), 0, nullptr, nullptr},
      {"full.mp3", Join(Audio(400), Id3v1Block(thirty, thirty)), 1, L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123",
       L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
      {"spaces.mp3", Join(Audio(400), Id3v1Block("Song", "Me", ' ')), 1, L"Song", L"Me"},
      {"lead.mp3", Join(Audio(400), Id3v1Block(" ", "X", ' ')), 1, L" ", L"X"},
      {"nul_mid.mp3", Join(Audio(400), Id3v1Block(std::string("Ab\0cd", 5), "")), 1, L"Ab", nullptr},
      {"notag.mp3", Audio(5000), 1, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = Write(c.name, c.bytes);
    TRACK_INFO info;
    ASSERT_EQ(GetTrackInfo(Wide(path).c_str(), info), c.result);
    // For a refused file only the result is checked.
    if (c.result == 0) continue;
    std::wstring title = c.title ? c.title : vemo::Utf8ToWide(path.stem().string());
    EXPECT_EQ(std::wstring(info.title), title);
    // An empty artist is replaced by the skin's text for an unknown one, so the expected value is
    // looked up rather than written out.
    EXPECT_EQ(std::wstring(info.artist), c.artist ? c.artist : CVemoSkins::GetString(IDS_UNKNOWN_ARTIST));
    EXPECT_EQ(info.type, AUDIO_TYPE_MP3);
  }
}

TEST_F(TagReaderTest, FileNameTitleDropsTheExtensionAndKeepsShortNames) {
  TRACK_INFO seven;
  ASSERT_EQ(GetTrackInfo(Wide(Write("Seventh.mp3", Audio(500))).c_str(), seven), 1);
  EXPECT_STREQ(seven.title, L"Seventh");
  TRACK_INFO wav;
  // A name of three letters with no dot must stay whole, which a blind cut of the last four
  // characters would break.
  ASSERT_EQ(GetTrackInfo(Wide(Write("abc", Audio(500))).c_str(), wav), 1);
  EXPECT_STREQ(wav.title, L"abc");
  TRACK_INFO missing;
  EXPECT_EQ(GetTrackInfo(Wide(session_.Root() / "gone.mp3").c_str(), missing), 0);
}

// What is no file under a music name is refused, a pipe without waiting for a writer; a stored
// virtual path finds its file whatever the case of its names.
TEST_F(TagReaderTest, OnlyFilesAreReadAndVirtualPathsMatchTheDisk) {
  // Folders with music extensions: the name alone must not be enough. This call also creates
  // Music, which the later writes need.
  std::filesystem::create_directories(session_.Root() / "Music" / "folder.mp3");
  std::filesystem::create_directories(session_.Root() / "Music" / "folder.wma");
  // Opening a pipe for reading normally blocks until a writer comes, and none ever does here, so a
  // reader that simply opened it would hang the test.
  ASSERT_EQ(::mkfifo((session_.Root() / "Music" / "pipe.wma").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((session_.Root() / "Music" / "pipe.mp3").c_str(), 0600), 0);
  Write("Music/Tagged.MP3", Join(Audio(400), Id3v1Block("Found", "Band")));
  Write("Music/Desc.wma", AsfHeader(u"Wma Found", u"Wma Band"));
  // Paths start at the session's root. The last row steps out of Music to a place where no such
  // file was written.
  const struct {
    const wchar_t* path;
    int result;
    const wchar_t* title;
  } cases[] = {
      {L"\\Music\\folder.mp3", 0, nullptr},    {L"\\Music\\folder.wma", 0, nullptr},
      {L"\\Music\\pipe.wma", 0, nullptr},      {L"\\Music\\pipe.mp3", 0, nullptr},
      {L"\\Music\\Tagged.MP3", 1, L"Found"},   {L"\\MUSIC\\tagged.mp3", 1, L"Found"},
      {L"\\music\\DESC.WMA", 1, L"Wma Found"}, {L"\\Music\\..\\Tagged.MP3", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(vemo::WideToUtf8(c.path));
    TRACK_INFO info;
    ASSERT_EQ(GetTrackInfo(c.path, info), c.result);
    if (c.title != nullptr) {
      EXPECT_STREQ(info.title, c.title);
    }
  }
}

// The count is four little-endian bytes at offset 24, after the id and the total size. The header
// must be at least 28 bytes long.
std::vector<std::uint8_t> WithObjectCount(std::vector<std::uint8_t> header, std::uint32_t count) {
  for (int i = 0; i < 4; ++i) header[24 + i] = static_cast<std::uint8_t>(count >> (8 * i));
  return header;
}

// Walks the header parser through damaged sizes, cuts and object counts. The good header is 122
// bytes: the unknown object fills 30 to 61 and the description 62 to 121.
TEST_F(TagReaderTest, AsfTable) {
  const std::u16string longTitle(200, u'x');
  const auto good = AsfHeader(u"Title", u"Author");
  auto tinySize = good;
  // The size follows the object's 16-byte id. Its low byte drops from 32 to 8 and the higher bytes
  // are already zero.
  tinySize[30 + 16] = 8;  // the first object's size: below its own 24 bytes
  auto otherId = good;
  otherId[0] ^= 0xFF;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int result;
    std::wstring title;
  };
  // Counts 0 and 1 end the walk before the description, which is a success with no title. The
  // largest count succeeds if the description is met first, but fails when the data, cut at 62
  // bytes, runs out after the unknown object. A cut at 29 is one byte short of the fixed header. A
  // title of 200 units is kept to 128.
  const Case cases[] = {
      {"good", good, 1, L"Title"},
      {"long title", AsfHeader(longTitle, u"A"), 1, std::wstring(128, L'x')},
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 20), 0, L""},
      {"header cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 29), 0, L""},
      {"size below 24", tinySize, 0, L""},
      {"not asf", otherId, 0, L""},
      {"count 0", WithObjectCount(good, 0), 1, L""},
      {"count 1: no description", WithObjectCount(good, 1), 1, L""},
      {"count 2^32-1", WithObjectCount(good, 0xFFFFFFFFu), 1, L"Title"},
      {"count 2^32-1 without description",
       WithObjectCount(std::vector<std::uint8_t>(good.begin(), good.begin() + 62), 0xFFFFFFFFu), 0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASF_CONTENT_DESCRIPTION record;
    // The pattern makes a stray write visible when a refused header is compared with the copy
    // taken before the call.
    std::memset(&record, 0xA5, sizeof record);
    const ASF_CONTENT_DESCRIPTION before = record;
    // Rows that succeed start from zeros instead, so a title the parser never fills reads as
    // empty.
    if (c.result == 1) std::memset(&record, 0, sizeof record);
    ASSERT_EQ(ParseAsfHeader(c.bytes.data(), c.bytes.size(), &record), c.result);
    if (c.result == 0) {
      EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << "the record is restored";
      continue;
    }
    std::wstring title;
    // Joins byte pairs, low byte first, until a zero pair; the bound covers a string that has no
    // terminator.
    for (int i = 0; i + 1 < 512 && (record.strings[0][i] | record.strings[0][i + 1]) != 0; i += 2) {
      title.push_back(static_cast<wchar_t>(record.strings[0][i] | (record.strings[0][i + 1] << 8)));
    }
    EXPECT_EQ(title, c.title);
  }
}

// The title shrinks from 200 to 61 characters and the artist from 50 to 31, both shorter than the
// 128 that the header parser keeps.
TEST_F(TagReaderTest, WmaTitleAndArtistAreCut) {
  const std::u16string title(200, u'T');
  const std::u16string author(50, u'A');
  const auto path = Write("long.wma", Join(AsfHeader(title, author), Audio(300)));
  TRACK_INFO info;
  ASSERT_EQ(GetTrackInfo(Wide(path).c_str(), info), 1);
  EXPECT_EQ(std::wstring(info.title), std::wstring(61, L'T'));
  EXPECT_EQ(std::wstring(info.artist), std::wstring(31, L'A'));
  EXPECT_EQ(info.type, AUDIO_TYPE_WMA);

  // Unlike an MP3 without a tag, a WMA file without an ASF header is refused.
  TRACK_INFO broken;
  const auto bad = Write("bad.wma", Audio(300));
  EXPECT_EQ(GetTrackInfo(Wide(bad).c_str(), broken), 0);
}

// First checks the table of pages, then reads one file under two languages to show that the page
// is chosen at reading time.
TEST_F(TagReaderTest, CodePageFollowsTheLanguage) {
  // Languages 0 and 3 have no page of their own here and get CP_ACP.
  const struct {
    int language;
    UINT codePage;
  } table[] = {{1, 936},   {2, 950},   {4, 1251},  {6, 1254}, {8, 1252},   {17, 1252},
               {14, 1256}, {15, 1256}, {16, 1255}, {18, 874}, {0, CP_ACP}, {3, CP_ACP}};
  for (const auto& row : table) EXPECT_EQ(LanguageCodePage(row.language), row.codePage) << row.language;

  // "中文" in code page 936, as a Chinese tag writer stores it.
  const std::string gbk = "\xD6\xD0\xCE\xC4";
  // Page 936 takes two bytes for each of these characters, so the title's four bytes make two and
  // the artist's two make one.
  const auto path = Write("gbk.mp3", Join(Audio(300), Id3v1Block(gbk, "\xC0\xEE")));
  CVemoSkins::SetLanguage(VEMO_LANG_CHINESE);
  TRACK_INFO chinese;
  ASSERT_EQ(GetTrackInfo(Wide(path).c_str(), chinese), 1);
  EXPECT_EQ(std::wstring(chinese.title), L"\u4E2D\u6587");
  EXPECT_EQ(std::wstring(chinese.artist), L"\u674E");

  // Only the language changes. Page 1251 takes one byte per letter, so the same title now gives
  // four.
  CVemoSkins::SetLanguage(VEMO_LANG_RUSSIAN);
  TRACK_INFO russian;
  ASSERT_EQ(GetTrackInfo(Wide(path).c_str(), russian), 1);
  EXPECT_EQ(std::wstring(russian.title), L"\u0426\u0420\u041E\u0414");  // the same bytes as 1251
}

// 8-bit titles as tag writers store them, read whole through the reader in the language's page or,
// without one, the system's page (65001 unless VEMO_ACP says otherwise).
TEST_F(TagReaderTest, EightBitTitlesReadWholeInTheirPage) {
  // A lone E9 is not valid UTF-8, so "Caf\xE9" must fall back to a single-byte page, while the
  // valid sequences in "utf8.mp3" must stay UTF-8. Bytes 80 and 96 tell page 1252 from Latin-1,
  // where they are control codes. In the Vietnamese row the letter and the following dot below are
  // expected as one composed character. "ade" is a separate literal because its letters would
  // otherwise extend the hex escape.
  const struct {
    const char* name;
    int language;
    const char* systemPage;  // VEMO_ACP; null: the default, UTF-8
    std::string title;
    std::wstring expected;
  } cases[] = {
      {"hebrew.mp3", VEMO_LANG_HEBREW, nullptr, "\xF9\xEC\xE5\xED", L"\u05E9\u05DC\u05D5\u05DD"},
      {"vietnamese.mp3", VEMO_LANG_VIETNAMESE, "1258", "Vi\xEA\xF2t", L"Vi\u1EC7t"},
      {"latin1.mp3", VEMO_LANG_ENGLISH, nullptr, "Caf\xE9", L"Caf\u00E9"},
      {"windows1252.mp3", VEMO_LANG_ENGLISH, nullptr,
       "\x80 5 \x96 Fa\xE7"
       "ade",
       L"\u20AC 5 \u2013 Fa\u00E7ade"},
      {"utf8.mp3", VEMO_LANG_ENGLISH, nullptr, "Caf\xC3\xA9 \xE4\xB8\xAD", L"Caf\u00E9 \u4E2D"},
      {"cyrillic_system.mp3", VEMO_LANG_ENGLISH, "1251", "\xCF\xF0\xE8", L"\u041F\u0440\u0438"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the read, since the page is needed while the tag is converted.
    if (c.systemPage) setenv("VEMO_ACP", c.systemPage, 1);
    CVemoSkins::SetLanguage(static_cast<VEMO_LANG>(c.language));
    const auto path = Write(c.name, Join(Audio(300), Id3v1Block(c.title, "x")));
    TRACK_INFO info;
    ASSERT_EQ(GetTrackInfo(Wide(path).c_str(), info), 1);
    EXPECT_EQ(std::wstring(info.title), c.expected);
    // Puts the default back for the next row whose page is null.
    unsetenv("VEMO_ACP");
  }
}

// A file from a tag writer that stores ID3 version 1 text in Latin-1, on a unit left on its
// default UTF-8 page: the titles show their accented letters, not "Caf" and a mark.
TEST_F(TagReaderTest, Latin1TagOfATagWriterReadsWholeUnderTheUtf8Page) {
  // The pipeline writes the version 1 tag and leaves version 2 out, so the title can come only
  // from the 8-bit fields.
  const auto mp3 = session_.Root() / "Cafe.mp3";
  ASSERT_TRUE(vemo::test::CopyMedia(vemo::test::MediaKind::Latin1Mp3, mp3, 0.5));
  // The checks below pin the page and the language, so that a pass cannot come from a setting that
  // already suits Latin-1.
  unsetenv("VEMO_ACP");
  ASSERT_EQ(GetACP(), CP_UTF8);
  ASSERT_EQ(CVemoSkins::GetLanguage(), VEMO_LANG_ENGLISH);
  TRACK_INFO info;
  ASSERT_EQ(GetTrackInfo(Wide(mp3).c_str(), info), 1);
  EXPECT_EQ(std::wstring(info.title), L"Caf\u00E9");
  EXPECT_EQ(std::wstring(info.artist), L"Zo\u00EB");
}

// Case does not matter, an unlisted extension counts as other, and so does a null path.
TEST(AudioFileTypeTest, ByExtension) {
  EXPECT_EQ(GetAudioFileType(L"\\a\\b.Mp3"), AUDIO_TYPE_MP3);
  EXPECT_EQ(GetAudioFileType(L"x.WMA"), AUDIO_TYPE_WMA);
  EXPECT_EQ(GetAudioFileType(L"x.wav"), AUDIO_TYPE_WAV);
  EXPECT_EQ(GetAudioFileType(L"x.lst"), AUDIO_TYPE_LIST);
  EXPECT_EQ(GetAudioFileType(L"x.ogg"), AUDIO_TYPE_OTHER);
  EXPECT_EQ(GetAudioFileType(nullptr), AUDIO_TYPE_OTHER);
}

#ifdef HAVE_TAGLIB
// ID3 text goes to our code page: TagLib hands the raw bytes back as Latin-1 and we convert them.
class RawBytes : public TagLib::ID3v1::StringHandler {
 public:
  // Latin-1 maps each byte to the character of the same number, so no byte is lost. Stripping
  // removes the padding.
  TagLib::String parse(const TagLib::ByteVector& data) const override {
    return TagLib::String(data, TagLib::String::Latin1).stripWhiteSpace();
  }
};

// Has both readers read the same files, so an error shared by our reader and our own byte builders
// would show.
TEST_F(TagReaderTest, GeneratedFilesAgreeWithTagLib) {
  const auto mp3 = session_.Root() / "made.mp3";
  const auto wma = session_.Root() / "made.wma";
  ASSERT_TRUE(vemo::test::CopyMedia(vemo::test::MediaKind::Mp3, mp3, 0.5));
  ASSERT_TRUE(vemo::test::CopyMedia(vemo::test::MediaKind::Wma, wma, 0.5));
  {
    // A version 1 tag must be the last 128 bytes, hence append mode. The block closes the stream
    // so that TagLib sees the tag on disk.
    std::ofstream out(mp3, std::ios::binary | std::ios::app);
    const auto block = Id3v1Block("Made Title", "Made Artist");
    out.write(reinterpret_cast<const char*>(block.data()), 128);
  }
  // TagLib keeps the pointer and does not own it, so the handler must outlive this test.
  static RawBytes handler;
  TagLib::ID3v1::Tag::setStringHandler(&handler);
  TagLib::MPEG::File mpeg(mp3.c_str());
  ASSERT_TRUE(mpeg.isValid());
  ASSERT_NE(mpeg.ID3v1Tag(), nullptr);
  TRACK_INFO ours;
  ASSERT_EQ(GetTrackInfo(Wide(mp3).c_str(), ours), 1);
  // Both sides are compared as UTF-8, which is what to8Bit(true) returns.
  EXPECT_EQ(vemo::WideToUtf8(ours.title), mpeg.ID3v1Tag()->title().to8Bit(true));
  EXPECT_EQ(vemo::WideToUtf8(ours.artist), mpeg.ID3v1Tag()->artist().to8Bit(true));

  TagLib::ASF::File asf(wma.c_str());
  ASSERT_TRUE(asf.isValid());
  TRACK_INFO fromAsf;
  ASSERT_EQ(GetTrackInfo(Wide(wma).c_str(), fromAsf), 1);
  EXPECT_EQ(vemo::WideToUtf8(fromAsf.title), asf.tag()->title().to8Bit(true));
  EXPECT_EQ(vemo::WideToUtf8(fromAsf.artist), asf.tag()->artist().to8Bit(true));
  // A fixed title as well, since two empty results would also agree.
  EXPECT_STREQ(fromAsf.title, L"Wma Title");
}
#endif

}  // namespace
