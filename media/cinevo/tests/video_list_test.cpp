/*
 * Builds play lists in memory as archive strings, reads them back with ReadVideoPlayList and
 * compares the paths returned for whole, cut and foreign lists. VideoFileTitle is then checked on
 * plain path strings. No test touches a file.
 */
#include "cinevo/video_list.h"

#include <base/archive.h>

#include <gtest/gtest.h>

namespace vemo::cinevo {
namespace {

std::vector<std::byte> Strings(std::initializer_list<std::wstring> texts) {
  ArchiveWriter writer;
  for (const auto& text : texts) writer.WriteString(text);
  return writer.Take();
}

TEST(VideoList, PathsUpToTheEndMarkerWithAnyCase) {
  auto bytes =
      Strings({L"vemo play list VERSION 1.3", L"\\V\\a|b.mp4", L"\\V\\c.wmv", L"_END_of_playlist_", L"\\V\\x"});
  // The long follows the end marker and one further path, so the test also shows that nothing
  // behind the marker is returned as a path.
  ArchiveWriter trailer;
  trailer.WriteLong(1);
  const auto& t = trailer.Bytes();
  bytes.insert(bytes.end(), t.begin(), t.end());
  // A '|' in a name stays inside its path.
  EXPECT_EQ(ReadVideoPlayList(bytes), (std::vector<std::wstring>{L"\\V\\a|b.mp4", L"\\V\\c.wmv"}));
}

TEST(VideoList, CutOrForeignListsGiveWhatCouldBeRead) {
  EXPECT_TRUE(ReadVideoPlayList(Strings({L"Vemo Play List Version 1.2", L"\\V\\a.mp4"})).empty());
  EXPECT_TRUE(ReadVideoPlayList({}).empty());
  auto cut = Strings({L"Vemo Play List Version 1.3", L"\\V\\a.mp4", L"\\V\\b.mp4"});
  // Three bytes fewer cut into the last string only: b.mp4 is lost, while the complete a.mp4
  // before it is kept.
  cut.erase(cut.end() - 3, cut.end());
  EXPECT_EQ(ReadVideoPlayList(cut), std::vector<std::wstring>{L"\\V\\a.mp4"});
  EXPECT_TRUE(ReadVideoPlayList(Strings({L"Vemo Play List Version 1.3", L"_end_of_playlist_"})).empty());
}

TEST(VideoList, TitleIsTheNameAfterTheLastSeparator) {
  EXPECT_EQ(VideoFileTitle(L"\\USB Disk\\Films\\trip.mp4"), L"trip.mp4");
  EXPECT_EQ(VideoFileTitle(L"/mnt/x/clip.wmv"), L"clip.wmv");
  EXPECT_EQ(VideoFileTitle(L"a\\b/c.mp4"), L"c.mp4");
  EXPECT_EQ(VideoFileTitle(L"clip.mp4"), L"clip.mp4");
  EXPECT_EQ(VideoFileTitle(nullptr), L"No Video File");
}

}  // namespace
}  // namespace vemo::cinevo
