/*
 * Drives CSourceManager against a FakeCore that is passed as all three constructor arguments, so
 * ends, messages, MCU keywords, sleeps and timers land in one ordered text log. A test sets which
 * programs run and what status they report, calls the manager, then takes the log and compares it,
 * so the order of the steps is checked as well as their presence. The number in entries such as
 * "end 6" or "run 17" is the program's id. Timer expiry, MCU confirmations and retries do not
 * happen by themselves here: the tests deliver them by calling the manager.
 */
#include "manager/source_manager.h"

#include <core/core_cmd.h>
#include "mcu_fakes.h"

#include <gtest/gtest.h>

namespace vemo::mcu {
namespace {

using testing::FakeCore;
using Log = std::vector<std::string>;

class SourceManagerTest : public ::testing::Test {
 protected:
  // Taking the log also empties it, so a bare Take() discards what the set-up steps wrote and the
  // next comparison sees new entries only.
  Log Take() { return core.TakeLog(); }

  // Declared before sources because members are built in declaration order and the manager's
  // constructor receives it.
  FakeCore core;
  CSourceManager sources{core, core, core};
};

TEST_F(SourceManagerTest, SelectingAPlayerWhileRadioPlaysEndsRadioAndRetriesTheSelection) {
  // The retry selects the same program again once Radio has closed; it is not the key that names
  // the source (MP4 as a key opens the browser's video page instead of playing a handed-over list).
  const struct {
    int select;
    const char* retry;
  } players[] = {{APP_ID_AUDIO_PLAYER, "retry 1"}, {APP_ID_VIDEO_PLAYER, "retry 17"}, {APP_ID_PLAYER_DOCK, "retry 27"}};
  for (const auto& player : players) {
    SCOPED_TRACE(player.select);
    FakeCore fresh;
    fresh.running = {APP_ID_RADIO};
    // Radio still counts as running after "end 6", so the manager sleeps 200, gives up with result
    // 0 and asks for a retry.
    fresh.slowToClose = {APP_ID_RADIO};
    CSourceManager manager(fresh, fresh, fresh);
    EXPECT_EQ(manager.SelectMediaSource(player.select), 0);
    EXPECT_EQ(fresh.TakeLog(), (Log{"end 29", "end 30", "mcu vc", "end 6", "sleep 200", player.retry}));
    EXPECT_TRUE(fresh.posted.empty()) << "no MCU event is posted for the retry";

    fresh.running.erase(APP_ID_RADIO);  // Radio has closed when the retry arrives
    // An ASSERT, because front() on an empty queue in the next step would be undefined.
    ASSERT_EQ(fresh.retries.size(), 1u);
    EXPECT_EQ(manager.SelectMediaSource(fresh.retries.front()), 1);
    EXPECT_EQ(fresh.TakeLog().back(), "run " + std::to_string(player.select));
  }
}

TEST_F(SourceManagerTest, ARadioThatNeverClosesEndsTheRetriesAfterABoundedNumber) {
  core.running = {APP_ID_RADIO};
  core.slowToClose = {APP_ID_RADIO};
  core.retries.push_back(APP_ID_VIDEO_PLAYER);
  int passes = 0;
  // The limit of 100 makes the test fail instead of hanging if the manager kept asking for
  // retries.
  while (!core.retries.empty() && passes < 100) {
    const int id = core.retries.front();
    // Removed before the call, because the call may put the next retry into the same queue.
    core.retries.pop_front();
    EXPECT_EQ(sources.SelectMediaSource(id), 0);
    ++passes;
  }
  // The first pass is the entry the test queued itself. Each pass but the last queues one more,
  // which gives kMaxRadioRetries retries and one pass in addition.
  EXPECT_EQ(passes, CSourceManager::kMaxRadioRetries + 1);
  const Log log = Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "retry 17"), CSourceManager::kMaxRadioRetries);
  EXPECT_EQ(std::count(log.begin(), log.end(), "run 17"), 0);

  // A later selection starts counting afresh.
  sources.SelectMediaSource(APP_ID_VIDEO_PLAYER);
  // A count left over from the exhausted round would leave this queue empty.
  EXPECT_EQ(core.retries.size(), 1u);
}

TEST_F(SourceManagerTest, MediaSourceHandovers) {
  // The rows show two kinds of handover. Among Radio (6), changer (29) and cassette (30) the
  // running one gets a message: with 29 running, selecting 6 logs "msg 29 401 0" and then "run 6".
  // Otherwise the running sources are ended one by one, and 29 and 30 get an end request even when
  // they are not running, followed by "mcu vc".
  const struct {
    const char* name;
    std::set<int> running;
    std::map<int, DWORD> status;
    int select;
    // 1 when the program was started or raised, 0 for an id that is no source, which must also
    // leave the log empty.
    int result;
    Log log;
  } cases[] = {
      {"player already runs: only raised", {1}, {}, 1, 1, {"run 1"}},
      {"video player ends the others",
       {1, 27, 35},
       {},
       17,
       1,
       {"end 1", "mcu GA0", "end 27", "mcu o-", "end 35", "mcu o-", "end 29", "end 30", "mcu vc", "run 17"}},
      {"radio while the changer runs", {29}, {}, 6, 1, {"msg 29 401 0", "run 6"}},
      {"radio while the cassette runs", {30}, {}, 6, 1, {"msg 30 701 0", "run 6"}},
      {"radio from nothing", {}, {}, 6, 1, {"end 29", "end 30", "mcu vc", "run 6"}},
      {"changer while radio runs", {6}, {}, 29, 1, {"msg 6 512 0", "run 29"}},
      {"changer while the cassette runs", {30}, {}, 29, 1, {"msg 30 701 0", "run 29"}},
      {"cassette while radio runs", {6}, {}, 30, 1, {"msg 6 512 0", "run 30"}},
      {"cassette while the changer runs", {29}, {}, 30, 1, {"msg 29 401 0", "run 30"}},
      {"dock while the player runs", {1}, {}, 27, 1, {"end 1", "mcu GA0", "end 29", "end 30", "mcu vc", "run 27"}},
      {"satellite tuner", {27}, {}, 35, 1, {"end 27", "mcu o-", "end 29", "end 30", "mcu vc", "run 35"}},
      {"a program that is no source", {}, {}, 13, 0, {}},
  };
  for (const auto& c : cases) {
    FakeCore fresh;
    fresh.running = c.running;
    fresh.status = c.status;
    CSourceManager manager(fresh, fresh, fresh);
    EXPECT_EQ(manager.SelectMediaSource(c.select), c.result) << c.name;
    EXPECT_EQ(fresh.TakeLog(), c.log) << c.name;
  }
}

TEST_F(SourceManagerTest, RadioStartsEvenWhenItWaitsForAnotherRadio) {
  // Stelmar has Radio end first but is started anyway, with no retry code to post.
  core.running = {APP_ID_RADIO};
  // Radio stays open here too, and the 200 sleep still happens, but the result is 1 and "run 35"
  // follows at once where the players would log a retry.
  core.slowToClose = {APP_ID_RADIO};
  EXPECT_EQ(sources.SelectMediaSource(APP_ID_SATELLITE_TUNER), 1);
  EXPECT_EQ(Take(), (Log{"end 29", "end 30", "mcu vc", "end 6", "sleep 200", "run 35"}));
}

TEST_F(SourceManagerTest, VideoSelectionIsConfirmedByTheMcu) {
  core.running = {APP_ID_RADIO, APP_ID_CD_CHANGER};
  // Only Radio and the changer are running, yet all seven sources get an end request. Timer 301 is
  // armed before the keyword goes out, so the wait for the MCU is already limited when the request
  // is sent.
  sources.SelectVideoSource(1);
  EXPECT_EQ(Take(), (Log{"end 6", "end 17", "end 1", "end 27", "end 35", "end 30", "end 29", "mcu g-", "sleep 500",
                         "timer 301 5000", "mcu v0"}));
  EXPECT_EQ(sources.GetVideoState(), VideoState::Requested);
  sources.SelectVideoSource(1);  // the same source again: nothing
  EXPECT_TRUE(Take().empty());

  sources.OnVideoConfirmed(CORE_CMD_VIDEO_SEL_DVD);
  EXPECT_EQ(Take(), (Log{"video-input", "kill 301"}));
  EXPECT_EQ(sources.GetVideoState(), VideoState::Shown);

  // Source 0 leaves video. The timer is killed again although the confirmation has already done
  // so.
  sources.SelectVideoSource(0);
  EXPECT_EQ(Take(), (Log{"mcu PC", "msg 5 7 0", "kill 301"}));
  EXPECT_EQ(sources.GetVideoState(), VideoState::None);
  EXPECT_EQ(sources.VideoSource(), 0);

  // The keyword numbers do not follow the source numbers: 3 gives "v3" and 4 gives "v2".
  const struct {
    int source;
    const char* keyword;
  } inputs[] = {{2, "mcu v1"}, {3, "mcu v3"}, {4, "mcu v2"}};
  for (const auto& input : inputs) {
    // No confirmation comes in between, so a different source may replace a request that is still
    // open. The keyword is the last entry written, hence back().
    sources.SelectVideoSource(input.source);
    EXPECT_EQ(Take().back(), input.keyword);
  }
}

TEST_F(SourceManagerTest, AnUnconfirmedVideoSelectionTimesOutAndCanBeAskedForAgain) {
  sources.SelectVideoSource(2);
  Take();
  sources.OnVideoTimeout();
  EXPECT_EQ(sources.GetVideoState(), VideoState::None);
  // The source must fall back to 0, or the second request for 2 would count as a repeat and send
  // nothing.
  EXPECT_EQ(sources.VideoSource(), 0);
  EXPECT_EQ(Take(), Log{"kill 301"});
  sources.SelectVideoSource(2);
  EXPECT_EQ(Take().back(), "mcu v1");
  EXPECT_EQ(sources.GetVideoState(), VideoState::Requested);
}

TEST_F(SourceManagerTest, ACallDuringDvdLeavesVideoAndComesBackToIt) {
  core.running = {APP_ID_AUDIO_PLAYER, APP_ID_VIDEO_PLAYER, APP_ID_TELEPHONE};
  sources.SelectVideoSource(1);
  sources.OnVideoConfirmed(CORE_CMD_VIDEO_SEL_DVD);
  // Choosing DVD sent end requests to the players, so the running set and the status are written
  // again to have the audio player playing when the call begins.
  core.running = {APP_ID_TELEPHONE, APP_ID_AUDIO_PLAYER};
  core.status[APP_ID_AUDIO_PLAYER] = APP_STATUS_RUNNING | APP_STATUS_BUSY;  // playing
  Take();

  // Video is left first, with the same three entries as selecting source 0. Then the busy player
  // is paused with code 45, and the status of 12 changes last.
  sources.BeginPhoneCall();
  EXPECT_EQ(Take(), (Log{"mcu PC", "msg 5 7 0", "kill 301", "msg 1 45 0", "status 12 3"}));
  EXPECT_TRUE(sources.InCall());
  EXPECT_EQ(sources.SelectMediaSource(APP_ID_RADIO), 0);  // nothing changes during a call
  sources.SelectVideoSource(2);
  sources.ToggleAux();
  sources.BeginPhoneCall();
  EXPECT_TRUE(Take().empty());

  // The way back starts with the status of 12, then asks for DVD again with "mcu v0", and sends
  // the resume code 37 last.
  sources.EndPhoneCall();
  const Log log = Take();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "status 12 1");
  EXPECT_NE(std::find(log.begin(), log.end(), "mcu v0"), log.end());
  // Only the player this manager paused is resumed; Radio, Cinevo and the game get no PLAY.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find(" 37 ") != l.npos; }), 1);
  EXPECT_EQ(log.back(), "msg 1 37 0");
  sources.EndPhoneCall();
  EXPECT_TRUE(Take().empty());
}

TEST_F(SourceManagerTest, PlayersPausedByTheUserStayPausedAfterTheCall) {
  // The game is only running: an outside program never sets its busy bit.
  core.running = {APP_ID_AUDIO_PLAYER, APP_ID_VIDEO_PLAYER, APP_ID_GAME_11};
  // The audio player runs without the busy bit, so it gets neither 45 nor 37. The video player has
  // the bit and gets both. The game gets both because it runs at all.
  core.status = {{APP_ID_AUDIO_PLAYER, APP_STATUS_RUNNING},
                 {APP_ID_VIDEO_PLAYER, APP_STATUS_RUNNING | APP_STATUS_BUSY},
                 {APP_ID_GAME_11, APP_STATUS_RUNNING}};
  // With the display off, the call must switch it on, which puts "mcu p+" ahead of the pauses.
  sources.DisplayOff();
  Take();
  sources.BeginPhoneCall();
  EXPECT_EQ(Take(), (Log{"mcu p+", "msg 17 45 0", "msg 11 45 0", "status 12 3"}));
  sources.EndPhoneCall();
  EXPECT_EQ(Take(), (Log{"status 12 1", "msg 17 37 0", "msg 11 37 0"}));
}

TEST_F(SourceManagerTest, TheOutsideGameIsPausedForACallWhileItRunsAndResumedOnlyThen) {
  const struct {
    std::set<int> running;  // when the call begins
    Log begin;
    Log end;
  } cases[] = {
      {{APP_ID_GAME_11}, {"msg 11 45 0", "status 12 3"}, {"status 12 1", "msg 11 37 0"}},
      {{}, {"status 12 3"}, {"status 12 1"}},
  };
  // Both rows use the same manager, so the second also shows that the game paused in the first
  // call is not resumed again after the next one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.running.size());
    core.running = c.running;
    core.status.clear();
    Take();
    sources.BeginPhoneCall();
    EXPECT_EQ(Take(), c.begin);
    sources.EndPhoneCall();
    EXPECT_EQ(Take(), c.end);
  }
}

TEST_F(SourceManagerTest, AuxiliaryInputAndBluetoothMusic) {
  sources.ToggleAux();
  EXPECT_EQ(Take(), (Log{"end 29", "end 30", "mcu vc", "mcu a+"}));
  EXPECT_TRUE(sources.AuxOn());
  sources.ToggleAux();
  EXPECT_EQ(Take(), Log{"mcu a-"});

  sources.BtMusicOn();
  EXPECT_TRUE(sources.BtMusicPlaying());
  Take();
  sources.BtMusicOn();
  EXPECT_TRUE(Take().empty());
  sources.ToggleAux();  // another source: Telephone is told to stop the music
  EXPECT_EQ(Take(), (Log{"msg 12 1202 0", "end 29", "end 30", "mcu vc", "mcu a+"}));
  EXPECT_FALSE(sources.BtMusicPlaying());

  // The auxiliary input is still on from the toggle above, which is why "mcu a-" appears between
  // the end requests and "mcu vc".
  sources.SelectMediaSource(APP_ID_RADIO);  // AuxOff on the way
  EXPECT_EQ(Take(), (Log{"end 29", "end 30", "mcu a-", "mcu vc", "run 6"}));

  sources.BtMusicOn();
  sources.BtMusicOff();  // Telephone stopped it itself: nothing to tell
  Take();
  sources.StopBtMusic();
  EXPECT_TRUE(Take().empty());
}

TEST_F(SourceManagerTest, DisplayMark) {
  sources.WakeDisplay();
  EXPECT_TRUE(Take().empty());
  sources.DisplayOff();
  EXPECT_EQ(Take(), Log{"mcu p-"});
  sources.WakeDisplay();
  EXPECT_EQ(Take(), Log{"mcu p+"});
  // Only the mark changes and no "p-" is sent, so the log taken next holds just the "p+".
  sources.SetDisplayMark(true);  // "p-" from the MCU
  sources.WakeDisplay();
  EXPECT_EQ(Take(), Log{"mcu p+"});
}

TEST_F(SourceManagerTest, ModeCyclesThroughTheSources) {
  // With 6 and 1 both running the next source is the same as for 6 alone, so Radio decides before
  // the player. With nothing running the cycle starts at Radio.
  const struct {
    std::set<int> running;
    DWORD next;
  } cases[] = {
      {{6, 1}, CORE_CMD_MP3}, {{6}, CORE_CMD_MP3},  {{1}, CORE_CMD_PLAYER_DOCK},
      {{27}, CORE_CMD_DVD},   {{}, CORE_CMD_RADIO}, {{29}, CORE_CMD_RADIO},
  };
  for (const auto& c : cases) {
    core.running = c.running;
    sources.CycleMode();
    ASSERT_FALSE(core.posted.empty());
    EXPECT_EQ(core.posted.back(), c.next);
  }
}

}  // namespace
}  // namespace vemo::mcu
