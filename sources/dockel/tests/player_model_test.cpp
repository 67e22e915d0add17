// The player model against the simulated dock: the start-up sequence, track changes, modes, category
// loads and choosing a record, with the requests each of them sends.
#include "link_fixture.h"

namespace vemo::dockel {
namespace {

using docksim::Bytes;

TEST(PlayerIndexTest, PreviousAndNextWrapWithinThePlayList) {
  struct Case {
    std::uint32_t index, count, prev, next;
  };
  const Case cases[] = {
      {0, 12, 11, 1},
      {11, 12, 10, 0},
      {5, 12, 4, 6},
      {12, 12, 11, 0},  // beyond the end wraps too
      {0, 1, 0, 0},
      {0, 0, 0xFFFFFFFF, 1},
      {3, 0, 2, 4},  // no count: plain steps
      {0xFFFFFFFF, 0, 0xFFFFFFFE, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrevIndex(c.index, c.count), c.prev) << c.index << " of " << c.count;
    EXPECT_EQ(NextIndex(c.index, c.count), c.next) << c.index << " of " << c.count;
  }
}

TEST_F(LinkTest, AStoppedDockPlaysTheFirstRecordOfCategoryOne) {
  dock_.SetStopped();
  OpenAndLink();
  ASSERT_TRUE(WaitUntil([&] { return link_.GetState().playState == PLAY_STATE_PLAYING; }, 5s));
  const auto state = link_.GetState();
  EXPECT_EQ(state.recordName, L"Road Trip");
  EXPECT_EQ(state.title, L"Track 1");
  EXPECT_EQ(state.trackCount, 12u);
  EXPECT_EQ(state.lengthMs, 181'000u);
  EXPECT_TRUE(state.notifications);
  const auto status = dock_.Status();
  EXPECT_EQ(status.playingCategory, 1);
  EXPECT_EQ(status.playingRecord, 0);
  // The start-up: probe, count, index, toggle, status, modes, then the selection.
  const auto commands = Commands();
  const std::vector<std::uint16_t> head{0x0012, 0x0035, 0x001E, 0x0029, 0x001C, 0x002C, 0x002F,
                                        0x0016, 0x0018, 0x0017, 0x0028, 0x001A, 0x0035};
  ASSERT_GE(commands.size(), head.size());
  EXPECT_EQ(std::vector<std::uint16_t>(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(head.size())),
            head);
  EXPECT_EQ(ManagerGot(CORE_CMD_ACCESSORY_ON), 1u);
  EXPECT_GE(CountPosted(WM_PLAYER_REDRAW, kRedrawInfo), 1u);
}

TEST_F(LinkTest, APausedDockResumesAndNothingIsSelected) {
  dock_.SetPlaying(2, 4, 2, true);
  OpenAndLink();
  const auto state = link_.GetState();
  EXPECT_EQ(state.playState, PLAY_STATE_PLAYING);
  EXPECT_EQ(state.index, 2u);
  EXPECT_EQ(state.title, L"Track 3");
  EXPECT_EQ(state.album, L"Album");
  EXPECT_EQ(dock_.CountRequests(0x0017), 0u);
  EXPECT_EQ(dock_.CountRequests(0x0028), 0u);
  EXPECT_EQ(dock_.Status().state, docksim::PlayState::Playing);
}

TEST_F(LinkTest, PreviousAtTheFirstTrackGoesToTheLastAndNextWrapsBack) {
  dock_.SetPlaying(1, 0, 0, true);
  OpenAndLink();
  dock_.ClearFrames();
  link_.PrevTrack();
  ASSERT_FALSE(dock_.Requests().empty());
  EXPECT_EQ(dock_.Status().index, 11u);
  EXPECT_EQ(link_.GetState().index, 11u);
  EXPECT_EQ(link_.GetState().title, L"Track 12");
  link_.NextTrack();
  EXPECT_EQ(dock_.Status().index, 0u);
  EXPECT_EQ(link_.GetState().title, L"Track 1");
  // Every control sequence turns the notifications off first.
  const auto commands = Commands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front(), 0x0026);
}

TEST_F(LinkTest, ATrackOfAnHourAndMoreShowsNoLengthAndTextsMayBeMissing) {
  OpenAndLink();
  link_.SelectAndPlay(1, 3);  // "Long Play": a 65-minute symphony
  auto state = link_.GetState();
  EXPECT_EQ(state.recordName, L"Long Play");
  EXPECT_EQ(state.title, L"Symphony");
  EXPECT_EQ(state.lengthMs, 0u);
  link_.NextTrack();  // a track without artist or album
  state = link_.GetState();
  EXPECT_EQ(state.title, L"Short");
  EXPECT_EQ(state.artist, L"");
  EXPECT_EQ(state.album, L"");
  EXPECT_EQ(state.lengthMs, 90'000u);

  link_.SelectAndPlay(1, 1);  // Chinese names
  state = link_.GetState();
  EXPECT_EQ(state.recordName, L"\u591C\u665A");
  EXPECT_EQ(state.title, L"\u6708\u4EAE");
}

TEST_F(LinkTest, TheSameRecordTwiceSendsNothingTheSecondTime) {
  OpenAndLink();
  link_.SelectAndPlay(2, 1);
  EXPECT_EQ(dock_.Status().playingRecord, 1);
  dock_.ClearFrames();
  link_.SelectAndPlay(2, 1);
  EXPECT_TRUE(dock_.Requests().empty());
}

TEST_F(LinkTest, ACategoryLoadsOnceAndAPlayedRecordKeepsItsTrackCount) {
  OpenAndLink();
  dock_.ClearFrames();
  link_.LoadCategory(1);
  const DB_CATEGORY first = link_.GetCategory(1);
  ASSERT_TRUE(first.loaded);
  ASSERT_EQ(first.count, 4);
  ASSERT_EQ(first.records.size(), 4u);
  EXPECT_EQ(first.records[2].name, L"Empty List");
  // Record 0 was played at start-up, before its list was loaded: it is marked when chosen again.
  EXPECT_EQ(first.records[0].value, -1);
  EXPECT_EQ(first.records[2].value, -1);
  EXPECT_EQ(dock_.CountRequests(0x001A), 4u);

  dock_.ClearFrames();
  link_.LoadCategory(1);
  EXPECT_EQ(Commands(), (std::vector<std::uint16_t>{0x0016, 0x0018}));

  // A record is marked with its track count once chosen: 0 for one without tracks.
  link_.SelectAndPlay(1, 2);
  EXPECT_EQ(link_.GetCategory(1).records[2].value, 0);
  link_.SelectAndPlay(1, 0);
  EXPECT_EQ(link_.GetCategory(1).records[0].value, 12);
  link_.LoadCategory(7);  // no such category
  EXPECT_EQ(link_.GetCategory(7).count, 0);
}

TEST_F(LinkTest, ANameThatCannotBeReadLeavesTheCategoryToBeAskedAgain) {
  OpenAndLink();
  dock_.FailCommand(0x001A, 1);
  link_.LoadCategory(3);
  const DB_CATEGORY failed = link_.GetCategory(3);
  EXPECT_FALSE(failed.loaded);
  EXPECT_TRUE(failed.records.empty());
  link_.LoadCategory(3);
  EXPECT_TRUE(link_.GetCategory(3).loaded);
  EXPECT_EQ(link_.GetCategory(3).records.size(), 5u);
}

TEST_F(LinkTest, ShuffleAndRepeatAreSetAndReadBack) {
  OpenAndLink();
  dock_.ClearFrames();
  link_.SetShuffle(2);
  link_.SetRepeat(1);
  EXPECT_EQ(dock_.Status().shuffle, 2);
  EXPECT_EQ(dock_.Status().repeat, 1);
  EXPECT_EQ(link_.GetState().shuffle, 2);
  EXPECT_EQ(link_.GetState().repeat, 1);
  // While playing, the notifications come back on after each.
  EXPECT_TRUE(link_.GetState().notifications);
  EXPECT_EQ(dock_.CountRequests(0x002E), 1u);
  EXPECT_EQ(dock_.CountRequests(0x0031), 1u);
}

TEST_F(LinkTest, WhilePlayingTheDockReportsTimeAndTrackChanges) {
  dock_.SetNotifyPeriod(100ms);
  std::atomic<std::int64_t> now{0};
  dock_.SetClock([&] { return now.load(); });
  dock_.SetPlaying(1, 0, 0, true);
  OpenAndLink();
  ASSERT_TRUE(link_.GetState().notifications);
  const std::size_t times = CountPosted(WM_PLAYER_NOTIFY, 0);
  now = 120;
  ASSERT_TRUE(WaitUntil([&] { return CountPosted(WM_PLAYER_NOTIFY, 0) > times; }, 2s));
  EXPECT_EQ(link_.GetState().elapsedMs, 120u);
  now = 200'000;  // past the 181 s of the first track
  ASSERT_TRUE(WaitUntil([&] { return CountPosted(WM_PLAYER_NOTIFY, 1) > 0; }, 2s));
  // The dialog's answer to a track change.
  link_.DisableNotifications();
  link_.RefreshTrackInfo();
  link_.RefreshPlayStatus();
  EXPECT_EQ(link_.GetState().title, L"Track 2");
  EXPECT_TRUE(link_.GetState().notifications);
}

TEST_F(LinkTest, ControlsDoNothingBeforeTheLink) {
  dock_.SetSilent(true);
  link_.PlayPause();
  link_.NextTrack();
  link_.SetShuffle(1);
  EXPECT_TRUE(dock_.Requests().empty());
}

}  // namespace
}  // namespace vemo::dockel
