// The audio engine on a fake clock: the start delay and debounce, the play modes, resume, and
// what the engine tells Manager.
#include "audio_fakes.h"
#include "media_maker.h"

#include <base/strings.h>
#include <support/scoped_session.h>
#include <win/messages.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

using vemo::test::AudioWorld;

// Each test gets a fresh session folder, fake world and source. Tests that loop over cases build a
// world and source of their own for each, so clocks and recorded starts do not carry over.
class AudioEngineTest : public vemo::test::SessionTest {
 protected:
  AudioEngineTest()
      : folder_(vemo::Utf8ToWide((session_.Root() / "Audio").string())), source_(world_, folder_.c_str()) {
    world_.source = &source_;
  }
  CAudioEngine& Engine() { return source_.Engine(); }

  // A track file the tag reader accepts and the fake graph plays for `seconds`.
  std::wstring Track(const std::string& name, double seconds) { return Track(world_, name, seconds); }
  // The 600 filler bytes hold no "TAG" mark, so an MP3 gets its title from the file name; a .wma
  // gets a header with empty texts for the same result. The length is stored under the same wide
  // path that is passed to AddFile, and a path without a length does not render.
  std::wstring Track(AudioWorld& world, const std::string& name, double seconds) {
    const auto path = session_.Root() / "music" / name;
    std::filesystem::create_directories(path.parent_path());
    std::vector<std::uint8_t> bytes(600, 0x33);
    if (name.ends_with(".wma")) bytes = vemo::test::AsfHeader(u"", u"");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::wstring wide = vemo::Utf8ToWide(path.string());
    world.lengths[wide] = seconds;
    return wide;
  }
  // Adds tracks, switches to files mode and starts the first.
  void Start(const std::vector<std::wstring>& paths) {
    for (const auto& path : paths) Engine().AddFile(path.c_str());
    source_.SetFilesMode();
    ASSERT_EQ(source_.Select(0), 1);
    // Just past the 500 ms start delay, so the first track has been playing for about 10 ms when a
    // test goes on.
    world_.Run(510);
    ASSERT_EQ(Engine().GetState(), ENGINE_PLAYING);
  }

  // The order of these members matters: source_ is built from folder_ and world_, and is destroyed
  // before them.
  std::wstring folder_;
  AudioWorld world_;
  CMediaSource source_;
};

TEST_F(AudioEngineTest, NextIsIgnoredRightAfterAStart) {
  struct Case {
    const char* first;
    DWORD after;
    bool taken;
  };
  // Each pair brackets the debounce: between 400 and 600 ms for .mp3, between 900 and 1100 ms for
  // .wma.
  const Case cases[] = {{"a.mp3", 400, false}, {"a.mp3", 600, true}, {"a.wma", 900, false}, {"a.wma", 1100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " +" + std::to_string(c.after));
    AudioWorld world;
    CMediaSource source(world, folder_.c_str());
    world.source = &source;
    source.Engine().AddFile(Track(world, c.first, 60).c_str());
    source.Engine().AddFile(Track(world, "b.mp3", 60).c_str());
    source.SetFilesMode();
    source.Select(0);
    world.Run(500);
    ASSERT_EQ(world.starts.size(), 1u);
    // The wait is counted from the recorded start of the graph, so time already run since then is
    // taken off.
    world.Run(c.after - (world.now - world.starts[0].at));
    source.Next(1);
    // Longer than the 500 ms start delay, so a press that was accepted shows up as a second start.
    world.Run(600);
    EXPECT_EQ(source.GetIndex(), c.taken ? 1 : 0);
    EXPECT_EQ(world.starts.size(), c.taken ? 2u : 1u);
  }
}

TEST_F(AudioEngineTest, ATrackShorterThanTheDebounceStillEnds) {
  // The end of a track comes before the debounce has passed; it moves on (or starts the track
  // again in repeat-one) all the same.
  struct Case {
    const char* first;
    double seconds;
    PLAY_MODE mode;
    int index_after;  // the track playing once the first has ended
    int starts;       // graphs started by then
  };
  // Lengths of 0.3 s and 0.8 s end inside the .mp3 and .wma debounce. Shuffle has a fixed outcome
  // here because with two tracks the pick can only be the other one. Repeat-one reuses its graph,
  // hence a single start.
  const Case cases[] = {
      {"short.mp3", 0.3, PLAY_MODE_NORMAL, 1, 2},
      {"short.wma", 0.8, PLAY_MODE_NORMAL, 1, 2},
      {"short.mp3", 0.3, PLAY_MODE_SHUFFLE, 1, 2},
      {"short.mp3", 0.3, PLAY_MODE_REPEAT_ONE, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " mode " + std::to_string(c.mode));
    AudioWorld world;
    CMediaSource source(world, folder_.c_str());
    world.source = &source;
    source.Engine().AddFile(Track(world, c.first, c.seconds).c_str());
    source.Engine().AddFile(Track(world, "long.mp3", 60).c_str());
    source.SetFilesMode();
    source.Engine().SetPlayMode(c.mode);
    source.Select(0);
    world.Run(500 + 1800, true);
    EXPECT_EQ(source.GetIndex(), c.index_after);
    EXPECT_EQ(world.starts.size(), static_cast<std::size_t>(c.starts));
    EXPECT_EQ(source.GetState(), 1) << "playing";
    if (c.mode == PLAY_MODE_REPEAT_ONE) {
      EXPECT_GE(std::count(world.calls.begin(), world.calls.end(), L"seek 0"), 2) << "started again, twice";
    }
  }
}

TEST_F(AudioEngineTest, RapidPressesBuildOneGraphForTheLastTrack) {
  std::vector<std::wstring> tracks;
  for (int i = 0; i < 5; ++i) tracks.push_back(Track(std::string("t").append(std::to_string(i)).append(".mp3"), 60));
  Start(tracks);
  // Takes the first track well past its debounce, so that the first press is accepted.
  world_.Run(3000);
  const int graphs = world_.graphs;
  // The presses come 200 ms apart, each inside the start delay of the one before. The index moves
  // from 0 to 3 at once, while the delay begins again with each press.
  source_.Next(1);
  world_.Run(200);
  source_.Next(1);
  world_.Run(200);
  source_.Next(1);
  const DWORD third = world_.now;
  EXPECT_EQ(source_.GetDuration(), -1) << "a start is pending";
  EXPECT_EQ(source_.GetPosition(), 0);
  world_.Run(1000);
  EXPECT_EQ(world_.graphs, graphs + 1);
  ASSERT_EQ(world_.starts.size(), 2u);
  EXPECT_EQ(world_.starts[1].index, 3);
  // Counting from the first press would give a start 400 ms earlier.
  EXPECT_EQ(world_.starts[1].at, third + 500);
  EXPECT_EQ(source_.GetDuration(), 60);
}

// A lone track is looped on its existing graph, without a WM_PLAY_NEXT. At 3 s it also stays below
// the position at which GetPosition would post that message in scan mode.
TEST_F(AudioEngineTest, OneTrackLoopsWhateverTheMode) {
  for (PLAY_MODE mode : {PLAY_MODE_NORMAL, PLAY_MODE_SHUFFLE, PLAY_MODE_SCAN}) {
    SCOPED_TRACE(mode);
    AudioWorld world;
    CMediaSource source(world, folder_.c_str());
    world.source = &source;
    source.Engine().AddFile(Track(world, "only.mp3", 3).c_str());
    source.SetFilesMode();
    source.Engine().SetPlayMode(mode);
    source.Select(0);
    world.Run(7600);
    EXPECT_EQ(world.graphs, 1);
    EXPECT_EQ(world.Count(WM_PLAY_NEXT), 0);
    EXPECT_EQ(source.GetState(), 1);
    EXPECT_EQ(source.GetPosition(), 1) << "second time round, 1 s into the track";
  }
}

TEST_F(AudioEngineTest, ShuffleOnTwoTracksAlternates) {
  Start({Track("a.mp3", 2), Track("b.mp3", 2)});
  Engine().SetPlayMode(PLAY_MODE_SHUFFLE);
  // A turn takes 2 s of playing and 500 ms of start delay, plus the wait until the end is noticed,
  // so 12 s leaves room for the five starts required below.
  world_.Run(12000);
  ASSERT_GE(world_.starts.size(), 5u);
  for (std::size_t i = 1; i < world_.starts.size(); ++i) {
    EXPECT_NE(world_.starts[i].index, world_.starts[i - 1].index) << i;
  }
}

TEST_F(AudioEngineTest, ScanPlaysAboutEightSecondsOfEachTrackOnce) {
  Start({Track("a.mp3", 60), Track("b.mp3", 60), Track("c.mp3", 60)});
  Engine().SetPlayMode(PLAY_MODE_SCAN);
  // Three turns of at most 9.3 s end by about 28 s. The remaining time would bring a fifth start
  // if scan were still on, while the 60 s track cannot end by itself.
  world_.Run(40000, true);
  ASSERT_GE(world_.starts.size(), 4u);
  EXPECT_EQ(world_.starts[1].index, 1);
  EXPECT_EQ(world_.starts[2].index, 2);
  EXPECT_EQ(world_.starts[3].index, 0);
  // From start to start: past 7 s of position (at the 700 ms poll) and the 500 ms start delay.
  for (std::size_t i = 1; i < 4; ++i) {
    // Whole seconds exceed 7 once 8 s have played. Up to 700 ms of polling and 500 ms of delay
    // make 9.2 s, just inside the upper limit.
    const DWORD played = world_.starts[i].at - world_.starts[i - 1].at;
    EXPECT_GE(played, 8000u);
    EXPECT_LE(played, 9300u);
  }
  EXPECT_EQ(world_.starts.size(), 4u) << "scan switched itself off after one pass";
  // The wrap to index 0 posts the scan command, and choosing the active mode again returns to
  // normal.
  EXPECT_EQ(Engine().GetPlayMode(), PLAY_MODE_NORMAL);
}

TEST_F(AudioEngineTest, RepeatOneRestartsAtTheEndButTheButtonMovesOn) {
  Start({Track("a.mp3", 2), Track("b.mp3", 2)});
  Engine().SetPlayMode(PLAY_MODE_REPEAT_ONE);
  // Long enough for the 2 s track to end twice; both times it is sought back to 0 on the same
  // graph.
  world_.Run(5000);
  EXPECT_EQ(Engine().GetIndex(), 0);
  EXPECT_EQ(world_.graphs, 1);
  EXPECT_GE(std::count(world_.calls.begin(), world_.calls.end(), L"seek 0"), 2);
  source_.Next(1);
  world_.Run(600);
  EXPECT_EQ(Engine().GetIndex(), 1);
}

// Choosing another mode replaces the current one, while choosing the same one again goes back to
// normal. Next relies on that to end a scan.
TEST_F(AudioEngineTest, SetPlayModeTogglesAndNeedsTracks) {
  Engine().SetPlayMode(PLAY_MODE_SHUFFLE);
  EXPECT_EQ(Engine().GetPlayMode(), PLAY_MODE_NORMAL) << "an empty list changes nothing";
  Engine().AddFile(Track("a.mp3", 5).c_str());
  Engine().SetPlayMode(PLAY_MODE_SHUFFLE);
  EXPECT_EQ(Engine().GetPlayMode(), PLAY_MODE_SHUFFLE);
  Engine().SetPlayMode(PLAY_MODE_SCAN);
  EXPECT_EQ(Engine().GetPlayMode(), PLAY_MODE_SCAN);
  Engine().SetPlayMode(PLAY_MODE_SCAN);
  EXPECT_EQ(Engine().GetPlayMode(), PLAY_MODE_NORMAL);
}

TEST_F(AudioEngineTest, ResumeSeeksBeforePlaying) {
  const auto a = Track("a.mp3", 300);
  Engine().AddFile(a.c_str());
  Engine().SetResumePosition(42);
  source_.SetFilesMode();
  source_.Select(0);
  // Cleared after Select, so the list compared below begins with the delayed start itself.
  world_.calls.clear();
  // The 500 ms delay leaves 1.1 s of playing, which takes the position from 42 to 43.
  world_.Run(1600);
  const std::vector<std::wstring> expected = {L"render", L"run", L"pause", L"seek 42", L"run"};
  EXPECT_EQ(std::vector<std::wstring>(world_.calls.begin(), world_.calls.begin() + 5), expected);
  // The resume position is used up by this start, so later tracks begin at 0.
  EXPECT_EQ(Engine().GetResumePosition(), 0);
  EXPECT_EQ(source_.GetPosition(), 43);
}

// GetPosition does more than report: it runs a graph that has stalled while the engine counts as
// playing. During a drag the pause is intended, so the same call must leave the graph alone.
TEST_F(AudioEngineTest, APausedGraphIsRunAgainExceptDuringADrag) {
  Start({Track("a.mp3", 100)});
  world_.Run(2000);
  world_.graph->Pause();  // stalled underneath while the engine plays
  source_.GetPosition();
  EXPECT_EQ(world_.calls.back(), L"run");

  // The track lasts 100 s, so percent and seconds are the same number in the checks that follow.
  source_.Seek(0, 50);  // a drag begins: the graph is held paused
  EXPECT_TRUE(Engine().IsDragging());
  world_.calls.clear();
  EXPECT_EQ(source_.GetPosition(), 50);
  EXPECT_TRUE(world_.calls.empty()) << "no run while the slider is held";
  source_.Seek(1, 60);
  EXPECT_FALSE(Engine().IsDragging());
  EXPECT_EQ(world_.calls.back(), L"run");
  world_.Run(1000);
  EXPECT_EQ(source_.GetPosition(), 61);
}

TEST_F(AudioEngineTest, AListThatCannotPlayStopsAfterOnePass) {
  const auto a = Track("a.mp3", 10);
  const auto b = Track("b.mp3", 10);
  Engine().AddFile(a.c_str());
  Engine().AddFile(b.c_str());
  world_.lengths.clear();  // neither renders
  source_.SetFilesMode();
  source_.Select(0);
  world_.Run(5000);
  // One attempt for each track, then the engine gives up; a timer left over would keep trying the
  // list for ever.
  EXPECT_EQ(std::count(world_.calls.begin(), world_.calls.end(), L"render"), 2);
  EXPECT_TRUE(world_.timers.empty());
  EXPECT_EQ(source_.GetState(), 2);
}

TEST_F(AudioEngineTest, TextsAndTheMediaRecord) {
  EXPECT_EQ(source_.GetIndex(), -1) << "idle";
  Start({Track("one.mp3", 10), Track("two.wma", 10)});
  std::wstring title, artist, info;
  ASSERT_EQ(source_.GetTrackTexts(title, artist, info), 1);
  EXPECT_EQ(title, L"one");
  EXPECT_EQ(info, L"MP3  1/2");
  // Passes the 500 ms debounce of the .mp3, without which the press below would be ignored.
  world_.Run(600);
  source_.Next(1);
  world_.Run(600);
  source_.GetTrackTexts(title, artist, info);
  EXPECT_EQ(info, L"WMA  2/2");

  const auto bytes = [](const MEDIA_INFO& record) {
    const auto* p = reinterpret_cast<const unsigned char*>(&record);
    return std::vector<unsigned char>(p, p + sizeof record);
  };
  // The record is 26 bytes with the label at 0 and the type at 17. The whole of it is compared, so
  // the unused bytes must be zero as well.
  std::vector<unsigned char> trk2(26, 0);
  std::memcpy(trk2.data(), "Trk 2", 5);
  std::memcpy(trk2.data() + 17, "WMA", 3);
  EXPECT_EQ(world_.published.back(), trk2);
  EXPECT_EQ(bytes(CAudioEngine::MakeMediaInfo(1, 2, AUDIO_TYPE_WMA)), trk2);
  // With no tracks the label changes and the type reads "MP3", even though AUDIO_TYPE_OTHER was
  // passed.
  std::vector<unsigned char> none(26, 0);
  std::memcpy(none.data(), "No files", 8);
  std::memcpy(none.data() + 17, "MP3", 3);
  EXPECT_EQ(bytes(CAudioEngine::MakeMediaInfo(0, 0, AUDIO_TYPE_OTHER)), none);
  // Index 11 is shown as track 12. With tracks in the list, AUDIO_TYPE_OTHER leaves the type field
  // empty.
  std::vector<unsigned char> other(26, 0);
  std::memcpy(other.data(), "Trk 12", 6);
  EXPECT_EQ(bytes(CAudioEngine::MakeMediaInfo(11, 20, AUDIO_TYPE_OTHER)), other);
}

}  // namespace
