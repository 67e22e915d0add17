// Play-list files of the audio player: their bytes, lists in lists, names of saved lists, and
// saves that a crash cannot cut.
#include <media_engine/play_list_file.h>

#include "audio_fakes.h"
#include "media_maker.h"

#include <base/archive.h>
#include <base/strings.h>
#include <support/scoped_session.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using vemo::test::AudioWorld;

// Reads the raw bytes without any text conversion. A file that cannot be opened gives an empty
// vector, so a comparison with an expected list fails instead of throwing.
std::vector<std::byte> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::byte> bytes(chars.size());
  std::memcpy(bytes.data(), chars.data(), chars.size());
  return bytes;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class PlayListTest : public vemo::test::SessionTest {
 protected:
  // The source gets the world as its host, and the world needs the source back to deliver timers
  // and posts, so the second half of the link is made here in the body.
  PlayListTest() : folder_(session_.Root() / "Audio"), source_(world_, Wide(folder_).c_str()) {
    world_.source = &source_;
  }
  static std::wstring Wide(const std::filesystem::path& path) { return vemo::Utf8ToWide(path.string()); }
  CAudioEngine& Engine() { return source_.Engine(); }
  // Creates a real file, because AddFile leaves out paths that do not exist. The 600 bytes of x
  // carry no tags, so a track made here can only be titled from its file name.
  std::wstring Track(const std::string& name) {
    const auto path = session_.Root() / "music" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(600, 'x');
    return Wide(path);
  }
  // Builds the list string by string instead of calling EncodePlayList, so that a test can choose
  // the header and write fewer than three trailer values. The end marker separates the paths from
  // those numbers.
  std::wstring List(const std::string& name, const std::vector<std::wstring>& paths, const wchar_t* header,
                    std::vector<std::int32_t> values) {
    vemo::ArchiveWriter writer;
    writer.WriteString(header);
    for (const auto& path : paths) writer.WriteString(path);
    writer.WriteString(kAudioPlayListEnd);
    for (std::int32_t value : values) writer.WriteLong(value);
    const auto path = session_.Root() / "lists" / name;
    std::filesystem::create_directories(path.parent_path());
    WriteBytes(path, writer.Bytes());
    return Wide(path);
  }
  // Collects the engine's tracks in list order; GetTrack turning false past the last index ends
  // the loop.
  std::vector<std::wstring> Paths() {
    std::vector<std::wstring> paths;
    TRACK_INFO info;
    for (int i = 0; Engine().GetTrack(i, info); ++i) paths.emplace_back(info.path);
    return paths;
  }

  // The order matters: source_ is constructed from world_ and folder_, so both must be declared
  // before it, and they are destroyed after it.
  std::filesystem::path folder_;
  AudioWorld world_;
  CMediaSource source_;
};

TEST_F(PlayListTest, GoldenBytes) {
  Engine().AddFile(L"\\nope.mp3");  // missing: not added
  const auto a = Track("a.mp3");
  Engine().AddFile(a.c_str());
  const std::vector<std::byte> bytes = EncodePlayList({L"\\USB Disk\\a.mp3", L"b.wma"}, 1, 42, 3);
  // Each string is FF FE FF, a length in characters, then two bytes per character with the low
  // byte first. The header has 26 characters and so takes 4 + 52 = 56 bytes. With both paths, the
  // end marker and three 4-byte numbers the whole list is 56 + 34 + 14 + 38 + 12 = 154 bytes.
  std::vector<std::uint8_t> expected = {0xFF, 0xFE, 0xFF, 26};
  for (char c : std::string("Vemo Play List Version 1.3")) expected.insert(expected.end(), {std::uint8_t(c), 0});
  expected.insert(expected.end(), {0xFF, 0xFE, 0xFF, 15});
  for (char c : std::string("\\USB Disk\\a.mp3")) expected.insert(expected.end(), {std::uint8_t(c), 0});
  expected.insert(expected.end(), {0xFF, 0xFE, 0xFF, 5});
  for (char c : std::string("b.wma")) expected.insert(expected.end(), {std::uint8_t(c), 0});
  expected.insert(expected.end(), {0xFF, 0xFE, 0xFF, 17});
  for (char c : std::string("_end_of_playlist_")) expected.insert(expected.end(), {std::uint8_t(c), 0});
  expected.insert(expected.end(), {1, 0, 0, 0, 42, 0, 0, 0, 3, 0, 0, 0});
  ASSERT_EQ(bytes.size(), expected.size());
  EXPECT_EQ(std::memcmp(bytes.data(), expected.data(), expected.size()), 0);

  const auto saved = folder_ / "saved.list";
  ASSERT_TRUE(Engine().SavePlayList(Wide(saved).c_str(), 0, 7, 2));
  // Only the existing track is in the saved list, which also shows that the first AddFile added
  // nothing.
  EXPECT_EQ(ReadBytes(saved), EncodePlayList({a}, 0, 7, 2));
  Engine().Clear();
  EXPECT_FALSE(Engine().SavePlayList(Wide(saved).c_str(), 0, 0, 0)) << "an empty list writes nothing";
  EXPECT_EQ(ReadBytes(saved), EncodePlayList({a}, 0, 7, 2));
}

TEST_F(PlayListTest, ReadingVersionsAndTrailers) {
  const auto a = Track("a.mp3");
  const auto b = Track("b.mp3");
  const auto c = Track("c.mp3");
  struct Case {
    const char* name;
    const wchar_t* header;
    std::vector<std::int32_t> values;
    int result, index, resume;
    PLAY_MODE mode;
  };
  // The trailer holds index, seconds and mode in that order. A 1.2 list gives only its index, and
  // so does a 1.3 list cut after 95: the index 2 is taken but the seconds are not. Values out of
  // range become 0 or the normal mode: index 9 is past three tracks, -4 is negative and 77 is no
  // mode.
  const Case cases[] = {
      {"1.3", kAudioPlayListHeader, {2, 95, 2}, 1, 2, 95, PLAY_MODE_REPEAT_ONE},
      {"1.3 other case", L"vemo play list VERSION 1.3", {1, 5, 1}, 1, 1, 5, PLAY_MODE_SCAN},
      {"1.2: index only", kAudioPlayListHeaderV12, {1}, 1, 1, 7, PLAY_MODE_NORMAL},
      {"1.3 cut trailer", kAudioPlayListHeader, {2, 95}, 1, 2, 7, PLAY_MODE_NORMAL},
      {"bad index and mode", kAudioPlayListHeader, {9, -4, 77}, 1, 0, 0, PLAY_MODE_NORMAL},
      {"other header", L"Some Other List", {1, 2, 3}, 0, 0, 7, PLAY_MODE_NORMAL},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Each row needs an empty engine of its own, since a list loaded on top of existing tracks
    // does not bring its place or mode.
    AudioWorld world;
    CMediaSource source(world, Wide(folder_).c_str());
    // A resume position of 7 marks the value as untouched: rows that expect 7 prove that loading
    // left it alone, while the bad trailer must replace it with 0.
    source.Engine().SetResumePosition(7);
    const auto list = List("l.lst", {a, b, c}, row.header, row.values);
    EXPECT_EQ(source.Engine().LoadPlayList(list.c_str()), row.result);
    EXPECT_EQ(source.Engine().GetCount(), row.result ? 3 : 0);
    EXPECT_EQ(source.Engine().GetIndex(), row.index);
    EXPECT_EQ(source.Engine().GetResumePosition(), row.resume);
    EXPECT_EQ(source.Engine().GetPlayMode(), row.mode);
  }
  EXPECT_EQ(Engine().LoadPlayList(Wide(session_.Root() / "none.lst").c_str()), 0);
}

TEST_F(PlayListTest, AppendingKeepsThePlaceAndTheMode) {
  const auto a = Track("a.mp3");
  const auto b = Track("b.mp3");
  Engine().AddFile(a.c_str());
  Engine().SetPlayMode(PLAY_MODE_SHUFFLE);
  // Of the three entries only b is new: the second does not exist and a is already in the list.
  // The trailer asks for index 1, 30 seconds and scan mode, and none of it may reach an engine
  // that already has tracks.
  const auto list = List("more.lst", {b, L"\\gone.mp3", a}, kAudioPlayListHeader, {1, 30, 1});
  EXPECT_EQ(Engine().LoadPlayList(list.c_str()), 1);
  EXPECT_EQ(Paths(), (std::vector<std::wstring>{a, b}));
  EXPECT_EQ(Engine().GetIndex(), 0);
  EXPECT_EQ(Engine().GetPlayMode(), PLAY_MODE_SHUFFLE);
  EXPECT_EQ(Engine().GetResumePosition(), 0);
}

TEST_F(PlayListTest, ListsInListsEndEvenWhenTheyIncludeEachOther) {
  const auto x = Track("x.mp3");
  const auto y = Track("y.mp3");
  const auto z = Track("z.mp3");
  // Both names are worked out before either file exists, because each list has to contain the path
  // of the other as well as its own.
  const std::wstring listA = Wide(session_.Root() / "lists" / "a.lst");
  const std::wstring listB = Wide(session_.Root() / "lists" / "b.lst");
  List("a.lst", {x, listB, listA}, kAudioPlayListHeader, {0, 0, 0});
  List("b.lst", {y, listA, listB, z}, kAudioPlayListHeader, {0, 0, 0});
  EXPECT_EQ(Engine().LoadPlayList(listA.c_str()), 1);
  // Nested lists are expanded where they stand: x, then y from the second list, whose links back
  // add nothing, then z after them.
  EXPECT_EQ(Paths(), (std::vector<std::wstring>{x, y, z}));

  // A chain deeper than the bound is read to the bound.
  Engine().Clear();
  // Every list in the chain holds one track and a link to the next. The first list is read at
  // depth 0, so a bound of N lets N + 1 lists through and the track count equals the number of
  // lists read. The extra five make the chain longer than that.
  const int chain = kMaxPlayListDepth + 5;
  for (int i = 0; i < chain; ++i) {
    const std::wstring next =
        Wide(session_.Root() / "lists" / std::string("c").append(std::to_string(i + 1)).append(".lst"));
    List(std::string("c").append(std::to_string(i)).append(".lst"),
         {Track(std::string("c").append(std::to_string(i)).append(".mp3")), next}, kAudioPlayListHeader, {0, 0, 0});
  }
  EXPECT_EQ(Engine().LoadPlayList(Wide(session_.Root() / "lists" / "c0.lst").c_str()), 1);
  EXPECT_EQ(Engine().GetCount(), kMaxPlayListDepth + 1);
}

TEST_F(PlayListTest, DuplicatesAreFoundWithoutRegardToCase) {
  const auto a = Track("Song.mp3");
  Engine().AddFile(a.c_str());
  std::wstring upper = a;
  // The last eight characters are exactly "Song.mp3", so the folder part keeps its case and only
  // the file name differs.
  upper.replace(upper.size() - 8, 8, L"SONG.MP3");
  Engine().AddFile(upper.c_str());
  Engine().AddFile(a.c_str());
  EXPECT_EQ(Engine().GetCount(), 1);
  Engine().AddFile(L"readme.txt");
  EXPECT_EQ(Engine().GetCount(), 1);
}

TEST_F(PlayListTest, SavedListNamesComeFromTheTitles) {
  Engine().AddFile(Track("TwelveLetter.mp3").c_str());
  Engine().AddFile(Track("Q.mp3").c_str());
  Engine().AddFile(Track("Four.mp3").c_str());
  const std::wstring first = Engine().SavePlayListAs();
  const std::wstring folder = Wide(folder_);
  // A title gives at most eight characters: TwelveLetter becomes TwelveLe, while Q and Four stay
  // whole. With "List_" and two separators that is 5 + 8 + 1 + 1 + 1 + 4 = 20 characters.
  EXPECT_EQ(first, folder + L"/List_TwelveLe_Q_Four.lst");
  EXPECT_EQ(std::wstring(L"List_TwelveLe_Q_Four").size(), 20u);
  // Saving the same tracks again must not overwrite the earlier file, so a counter goes before the
  // extension.
  EXPECT_EQ(Engine().SavePlayListAs(), folder + L"/List_TwelveLe_Q_Four(1).lst");
  EXPECT_EQ(Engine().SavePlayListAs(), folder + L"/List_TwelveLe_Q_Four(2).lst");
  ASSERT_EQ(world_.shown.size(), 3u);
  // The fake host answers GetText with "text " and the id, so this pins the string id of the title
  // as well as the full path shown as the text.
  EXPECT_EQ(world_.shown[0], std::make_pair(std::wstring(L"text 144"), first));
  const auto saved = ReadBytes(folder_ / "List_TwelveLe_Q_Four.lst");
  const PlayListContent content = ParsePlayList(saved);
  EXPECT_EQ(content.paths.size(), 3u);
  EXPECT_EQ(content.values_read, 3);
  EXPECT_EQ(content.index + content.seconds + content.mode, 0);
}

TEST_F(PlayListTest, SavedListNamesAreCleanedAndFailuresReported) {
  // Titles come from tags and may hold anything; the name must stay inside the audio folder.
  const auto wma = session_.Root() / "music" / "odd.wma";
  std::filesystem::create_directories(wma.parent_path());
  // Nine characters, of which the name keeps eight. The backslash, slash, colon and star each
  // become an underscore, which gives ".._x_y__", and the question mark falls past the limit.
  // Without a separator left in it, the leading ".." is only part of a file name.
  const auto header = vemo::test::AsfHeader(u"..\\x/y:*?", u"");
  std::ofstream(wma, std::ios::binary)
      .write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  Engine().AddFile(Wide(wma).c_str());
  ASSERT_EQ(Engine().GetCount(), 1);
  EXPECT_EQ(Engine().SavePlayListAs(), Wide(folder_) + L"/List_.._x_y__.lst");
  EXPECT_TRUE(std::filesystem::exists(folder_ / "List_.._x_y__.lst"));

  // A folder that cannot be written: nothing saved and nothing shown as saved.
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Permission bits do not stop a privileged user such as root, so the check runs only where the
  // folder really refuses writes. The count of 1 is the message from the successful save above.
  if (::access(folder_.c_str(), W_OK) != 0) {
    EXPECT_EQ(Engine().SavePlayListAs(), L"");
    EXPECT_EQ(world_.shown.size(), 1u);
  }
  // Write access has to come back, or the files in the folder could not be removed afterwards.
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
}

TEST_F(PlayListTest, ASaveKilledMidwayLeavesTheOldOrTheNewList) {
  std::vector<std::wstring> many;
  // 400 entries make the file long enough that a kill has a fair chance of landing inside a save.
  for (int i = 0; i < 400; ++i) many.push_back(Track(std::string("t").append(std::to_string(i)).append(".mp3")));
  const auto target = folder_ / "Last.list";
  const std::vector<std::byte> oldBytes = EncodePlayList(many, 1, 1, 0);
  const std::vector<std::byte> newBytes = EncodePlayList(many, 2, 2, 0);
  WriteBytes(target, oldBytes);
  for (const auto& path : many) Engine().AddFile(path.c_str());
  for (int round = 0; round < 20; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child alternates between exactly the two contents prepared above: an even i saves
      // index and seconds 1, an odd i saves 2. The loop has no exit, so the child never runs on
      // into the rest of the test.
      for (int i = 0;; ++i) Engine().SavePlayList(Wide(target).c_str(), 1 + i % 2, 1 + i % 2, 0);
    }
    // The delay grows from 300 to 2143 microseconds over the 20 rounds, so the kill hits a
    // different point of a save each time.
    std::this_thread::sleep_for(std::chrono::microseconds(300 + 97 * round));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Read only after waitpid, when the child is gone and can no longer change the file. A partial
    // or mixed list would equal neither content.
    const auto now = ReadBytes(target);
    EXPECT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": " << now.size() << " bytes";
  }
  // The killed savers' temporaries go with the next save.
  ASSERT_TRUE(Engine().SavePlayList(Wide(target).c_str(), 1, 1, 0));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(PlayListTest, FolderScanTakesMp3AndWmaBelowAndEndsOnLinkLoops) {
  const auto root = session_.Root() / "usb";
  std::filesystem::create_directories(root / "a" / "b");
  std::filesystem::create_directories(root / ".hidden");
  // Covers the choices of the scan: an upper-case extension counts, a hidden folder is skipped,
  // and wav, lst and txt files are passed over.
  for (const auto& name : {"1.mp3", "a/2.MP3", "a/b/3.mp3", ".hidden/4.mp3", "a/5.wav", "a/6.lst", "a/7.txt"}) {
    std::ofstream(root / name) << std::string(300, 'x');
  }
  const auto header = vemo::test::AsfHeader(u"W", u"");
  std::ofstream(root / "a" / "8.wma", std::ios::binary)
      .write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  std::ofstream(root / "9.wma") << "not asf";  // refused by its tag reader
  std::filesystem::create_directory_symlink(root, root / "a" / "b" / "loop");

  // A folder that does not exist must leave the source out of files mode; only the successful load
  // below switches it on.
  EXPECT_EQ(source_.LoadFolder(Wide(session_.Root() / "empty-none").c_str()), 0);
  EXPECT_FALSE(source_.IsFilesMode());
  ASSERT_EQ(source_.LoadFolder(Wide(root).c_str()), 1);
  EXPECT_TRUE(source_.IsFilesMode());
  std::vector<std::wstring> names;
  // Cuts everything up to and including "/usb/", five characters, so the names do not depend on
  // where the session's root lies.
  for (const auto& path : Paths()) names.push_back(path.substr(path.find(L"/usb/") + 5));
  // Each folder once, in name order; the link back up is not followed round.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"1.mp3", L"a/2.MP3", L"a/8.wma", L"a/b/3.mp3"}));

  // Files that went away leave the list; the index keeps its number.
  std::filesystem::remove(root / "a" / "b" / "3.mp3");
  Engine().RemoveMissing();
  for (const auto& path : Paths()) EXPECT_EQ(path.find(L"3.mp3"), std::wstring::npos);
}

TEST_F(PlayListTest, TheLastListKeepsThePlaceThePositionAndTheMode) {
  const auto a = Track("a.mp3");
  const auto b = Track("b.mp3");
  // The fake graph renders only paths with a length, and 100 seconds keep the track from ending
  // before the save.
  world_.lengths[a] = 100;
  world_.lengths[b] = 100;
  Engine().AddFile(a.c_str());
  Engine().AddFile(b.c_str());
  source_.SetFilesMode();
  source_.Select(1);
  // Select leaves the start to a timer, which fires within these 510 ms. The next 33000 ms then
  // put the position between 33 and 33.51 seconds, saved as 33.
  world_.Run(510);
  world_.Run(33000);
  Engine().SetPlayMode(PLAY_MODE_REPEAT_ONE);
  ASSERT_TRUE(Engine().SaveLastList());
  EXPECT_EQ(ReadBytes(folder_ / "Last.list"), EncodePlayList({a, b}, 1, 33, PLAY_MODE_REPEAT_ONE));

  // A second world and source on the same folder act as a restart: Last.list on disk is all they
  // share with the first pair.
  AudioWorld later;
  CMediaSource restarted(later, Wide(folder_).c_str());
  EXPECT_EQ(restarted.Engine().LoadLastList(), 1);
  EXPECT_EQ(restarted.Engine().GetIndex(), 1);
  EXPECT_EQ(restarted.Engine().GetResumePosition(), 33);
  EXPECT_EQ(restarted.Engine().GetPlayMode(), PLAY_MODE_REPEAT_ONE);
}

TEST(PlayListParseTest, DamagedFilesKeepWhatWasRead) {
  std::vector<std::byte> bytes = EncodePlayList({L"a.mp3", L"b.mp3"}, 1, 2, 3);
  // Tries every shorter length, from nothing up to one byte less than the whole. The last four
  // bytes are the third number, so no cut can yield all three values, and the parser must return
  // rather than fail on each of them.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    const PlayListContent content = ParsePlayList(std::span(bytes.data(), cut));
    EXPECT_LE(content.paths.size(), 2u);
    EXPECT_LT(content.values_read, 3);
  }
  const PlayListContent whole = ParsePlayList(bytes);
  EXPECT_EQ(whole.version, 13);
  EXPECT_EQ(whole.values_read, 3);
  EXPECT_EQ(whole.mode, 3);
}

}  // namespace
