// Sonelda as a real process: resume, close, hand-over while playing, the media keys, the removed
// disk and the single instance.
#include "sonelda_process_fixture.h"

namespace vemo::sonelda::testing {
namespace {

// Each test prepares tracks and, but for the last, a Last.list, starts the player, sends it codes
// and ends it with CORE_CMD_EXIT. Changes of status are polled for; a fixed sleep stands where
// nothing should change or where the status cannot show the change. The list written at close is
// the evidence for what the player held in memory, so it is read only after WaitExit has returned.
TEST_F(SoneldaProcess, ResumesTheLastListAndWritesItBackAtClose) {
  const std::vector<std::wstring> tracks{Track("Music/a.mp3"), Track("Music/b.mp3"), Track("Music/c.mp3")};
  // Index 1 counts from zero and means b.mp3, which the media record calls "Trk 2"; playing is to
  // start at second 4.
  WriteList(LastList(), tracks, 1, 4, PLAY_MODE_REPEAT_ONE);
  auto player = Start();
  ASSERT_TRUE(WaitFor([] { return Window() != nullptr; }, 30s)) << Log();
  ASSERT_TRUE(StatusBecomes(kStatusPlaying)) << Log();
  EXPECT_EQ(MediaText(), "Trk 2");

  // A second start only brings this one to the front.
  auto second = Start("second.out");
  EXPECT_EQ(second->WaitExit(30s), std::optional<int>(0));
  EXPECT_EQ(Status(), kStatusPlaying);

  // With the prepared list gone, the one read below can only have been written at close.
  fs::remove(LastList());
  Send(CORE_CMD_EXIT);
  ASSERT_EQ(player->WaitExit(30s), std::optional<int>(0)) << Log();
  EXPECT_EQ(Status(), 0u);
  const PlayListContent saved = ReadList(LastList());
  EXPECT_EQ(saved.version, 13);
  EXPECT_EQ(saved.paths, tracks);
  // Index, second and mode were all present in the file, so the values checked next were read and
  // are not defaults.
  EXPECT_EQ(saved.values_read, 3);
  EXPECT_EQ(saved.index, 1);
  EXPECT_GE(saved.seconds, 4) << "playing resumed at the saved second";
  // The upper bound is the length of the track; the lower one fails if a quick run started from
  // second 0.
  EXPECT_LE(saved.seconds, 30);
  EXPECT_EQ(saved.mode, PLAY_MODE_REPEAT_ONE);
}

TEST_F(SoneldaProcess, AListHandedOverWhilePlayingIsAddedWithoutInterruptingIt) {
  const std::vector<std::wstring> first{Track("Music/a.mp3"), Track("Music/b.mp3")};
  WriteList(LastList(), first, 1, 0, PLAY_MODE_SHUFFLE);
  auto player = Start();
  ASSERT_TRUE(StatusBecomes(kStatusPlaying, 30s)) << Log();
  ASSERT_EQ(MediaText(), "Trk 2");

  // The browser's list: new tracks with index, second and mode 0.
  const std::vector<std::wstring> added{Track("Other/x.mp3"), Track("Other/y.mp3")};
  // The file now names only x and y, so a and b can reach the saved list only from the player's
  // memory.
  WriteList(LastList(), added, 0, 0, 0);
  Send(CORE_CMD_MP3);
  // Neither status nor media text should change here, so there is nothing to poll for; the wait
  // gives a wrong restart time to show.
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(Status(), kStatusPlaying);
  EXPECT_EQ(MediaText(), "Trk 2") << "the track that played still plays";

  Send(CORE_CMD_EXIT);
  ASSERT_EQ(player->WaitExit(30s), std::optional<int>(0)) << Log();
  const PlayListContent saved = ReadList(LastList());
  // The order expected is a, b, x, y. Index 1 and shuffle must survive although the handed-over
  // file says 0 for both.
  std::vector<std::wstring> all = first;
  all.insert(all.end(), added.begin(), added.end());
  EXPECT_EQ(saved.paths, all);
  EXPECT_EQ(saved.index, 1);
  EXPECT_EQ(saved.mode, PLAY_MODE_SHUFFLE);
}

TEST_F(SoneldaProcess, PauseOnlyPausesAndPlayResumes) {
  WriteList(LastList(), {Track("Music/a.mp3")}, 0, 0, 0);
  auto player = Start();
  ASSERT_TRUE(StatusBecomes(kStatusPlaying, 30s)) << Log();
  Send(CORE_CMD_PAUSE);
  EXPECT_TRUE(StatusBecomes(kStatusIdle));
  Send(CORE_CMD_PAUSE);  // already paused: stays paused
  // The status is idle already, so polling for it would pass at once; a pause that wrongly toggled
  // shows only after a while.
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(Status(), kStatusIdle);
  Send(CORE_CMD_PLAY);
  EXPECT_TRUE(StatusBecomes(kStatusPlaying));
  // The same code sent while playing pauses, so PLAY toggles where PAUSE does not.
  Send(CORE_CMD_PLAY);
  EXPECT_TRUE(StatusBecomes(kStatusIdle));
  // Codes the player does not take change nothing.
  for (unsigned long code : {3ul, 94ul, 95ul}) Send(code);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Status(), kStatusIdle);
  // An idle status alone would not show that the process outlived those codes.
  EXPECT_TRUE(player->Running());
  Send(CORE_CMD_EXIT);
  EXPECT_EQ(player->WaitExit(30s), std::optional<int>(0));
}

TEST_F(SoneldaProcess, TracksOfARemovedDiskLeaveTwoSecondsAfterTheNotice) {
  const std::wstring local = Track("Music/a.mp3");
  const std::wstring onDisk = Track("USB Disk/Songs/u.mp3");
  // Index 0 makes the local track the one that plays, so the removed disk takes away a track that
  // is only listed.
  WriteList(LastList(), {local, onDisk}, 0, 0, 0);
  auto player = Start();
  ASSERT_TRUE(StatusBecomes(kStatusPlaying, 30s)) << Log();
  fs::remove_all(session_.HostPath("USB Disk"));
  Send(CORE_CMD_DISKS_CHANGED);
  // Longer than the two second delay: closing earlier could save the list with the removed track
  // still in it.
  std::this_thread::sleep_for(3s);
  Send(CORE_CMD_EXIT);
  ASSERT_EQ(player->WaitExit(30s), std::optional<int>(0)) << Log();
  EXPECT_EQ(ReadList(LastList()).paths, std::vector<std::wstring>{local});
}

TEST_F(SoneldaProcess, NothingToPlayLeavesItIdleAndWritesNoList) {
  auto player = Start();
  // There is no playing status to wait for, so the window marks the start; the second after it
  // leaves time for an unwanted start to show.
  ASSERT_TRUE(WaitFor([] { return Window() != nullptr; }, 30s)) << Log();
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Status(), kStatusIdle);
  // Searching from position 0 tests the beginning of the text only; an empty text, as for a record
  // never published, passes too.
  EXPECT_EQ(MediaText().rfind("Trk", 0), std::string::npos);
  Send(CORE_CMD_EXIT);
  ASSERT_EQ(player->WaitExit(30s), std::optional<int>(0)) << Log();
  EXPECT_FALSE(fs::exists(LastList()));
}

}  // namespace
}  // namespace vemo::sonelda::testing
