// The video engine on real graphs with synced fake sinks: what LoadFile builds for each kind of
// file, how the list moves at each end of stream, and where the picture goes in its window.
#include <media_engine/graph_player.h>

#include "media_maker.h"

#include <base/strings.h>
#include <support/window_session.h>
#include <win/queue.h>
#include <win/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using vemo::test::MediaKind;

struct Posted {
  UINT message;
  std::wstring path;  // for WM_FILE_OPENED and WM_FILE_FAILED
};

// The notify window's log; the player under test answers WM_GRAPH_NOTIFY from it.
std::vector<Posted>* g_log = nullptr;
// A window procedure is a plain function, so it reaches the player through this pointer. While it
// is null, graph notifications are counted but not answered, and the list does not move on.
CGraphPlayer* g_player = nullptr;
// Never set back to zero, so a test that waits for a number of notifications relies on a fresh
// process.
int g_notifications = 0;

LRESULT NotifyProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GRAPH_NOTIFY:
      ++g_notifications;
      if (g_player != nullptr) g_player->HandleGraphEvents();
      return 0;
    case WM_PLAYLIST_END: g_log->push_back({message, L""}); return 0;
    // wparam carries a pointer to the path. The text is copied into the log at once, so an entry
    // does not depend on how long the sender keeps its string.
    case WM_FILE_OPENED:
    case WM_FILE_FAILED: g_log->push_back({message, reinterpret_cast<const wchar_t*>(wparam)}); return 0;
    default: return DefWindowProc(hwnd, message, wparam, lparam);
  }
}

class GraphPlayerTest : public vemo::test::WindowSessionTest {
 protected:
  // fakesink discards what it gets, but with sync=true it holds each buffer until its time. A file
  // of 0.4 seconds therefore takes about that long to reach its end, which the tests on list order
  // rely on.
  void SetUp() override {
    ::setenv("VEMO_AUDIO_SINK", "fakesink sync=true", 1);
    ::setenv("VEMO_VIDEO_SINK", "fakesink sync=true", 1);
    ::unsetenv("VEMO_MEDIA_MISSING");
  }
  void TearDown() override {
    ::unsetenv("VEMO_AUDIO_SINK");
    ::unsetenv("VEMO_VIDEO_SINK");
  }

  // A failed copy marks the test as failed but still returns the path, so the test carries on to
  // its own checks.
  std::wstring Media(MediaKind kind, const std::string& name, double seconds = 1.0) {
    const auto path = session_.Root() / name;
    EXPECT_TRUE(vemo::test::CopyMedia(kind, path, seconds)) << name;
    return vemo::Utf8ToWide(path.string());
  }
  // Plain text under a media name: the file exists and opens, yet no stream can be found in it.
  std::wstring Junk(const std::string& name) {
    const auto path = session_.Root() / name;
    std::ofstream(path) << "this is not a video\n";
    return vemo::Utf8ToWide(path.string());
  }
};

// Windows of the child process: an 800x394 video view and the notify window.
struct Windows {
  HWND video = nullptr;
  HWND notify = nullptr;
  std::vector<Posted> log;
  Windows() {
    WNDCLASS wc;
    wc.lpfnWndProc = NotifyProc;
    wc.lpszClassName = L"GraphPlayerTest";
    RegisterClass(&wc);
    notify = CreateWindow(L"GraphPlayerTest", L"notify", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    video = CreateWindow(L"GraphPlayerTest", L"video", WS_POPUP | WS_VISIBLE, 0, 0, 800, 394, nullptr, nullptr, nullptr,
                         nullptr);
    // Set after both windows exist. Messages sent during creation go to DefWindowProc and do not
    // touch the log.
    g_log = &log;
  }
  // The tests declare Windows before the player, so the player is destroyed first. Clearing both
  // pointers here keeps the window procedure from using objects that are gone.
  ~Windows() {
    g_player = nullptr;
    g_log = nullptr;
  }
  // Handles messages until `done` holds or the time runs out.
  template <typename Done>
  bool Pump(std::chrono::milliseconds budget, Done done) {
    const auto end = std::chrono::steady_clock::now() + budget;
    while (std::chrono::steady_clock::now() < end) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      // Tested after the queue is drained, so the condition sees the effect of every message
      // handled so far.
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look, because the condition may have come true during the final sleep.
    return done();
  }
  // The condition never holds, so this handles messages for the whole time given.
  void Pump(std::chrono::milliseconds time) {
    Pump(time, [] { return false; });
  }
  int Count(UINT message) const {
    int n = 0;
    for (const auto& entry : log) n += entry.message == message ? 1 : 0;
    return n;
  }
};

TEST_F(GraphPlayerTest, LoadFileBuildsTheGraphTheFileNeeds) {
  struct Case {
    const char* name;
    MediaKind kind;
    bool junk;
    const char* missing;
    HRESULT result;
    bool video, equalizer, audio;
  };
  // Each row names a filter to leave out, or none. Losing the equaliser still plays the sound
  // without it, while losing the reader or a needed renderer fails the load with E_POINTER. Junk
  // content fails with E_FAIL instead, so the two causes can be told apart.
  const Case cases[] = {
      {"mp4 audio+video", MediaKind::Mp4, false, "", S_OK, true, false, true},
      {"wmv audio+video", MediaKind::Wmv, false, "", S_OK, true, false, true},
      {"mp3 through the equaliser", MediaKind::Mp3, false, "", S_OK, false, true, true},
      {"mp3 without equaliser", MediaKind::Mp3, false, "Audio EQ", S_OK, false, false, true},
      {"video only", MediaKind::VideoOnly, false, "", S_OK, true, false, false},
      {"no reader", MediaKind::Mp3, false, "File Reader", E_POINTER, false, false, false},
      {"no audio renderer", MediaKind::Mp3, false, "Audio Render", E_POINTER, false, false, false},
      {"no video renderer", MediaKind::Mp4, false, "Video Render", E_POINTER, false, false, false},
      {"unreadable", MediaKind::Mp3, true, "", E_FAIL, false, false, false},
  };
  std::vector<std::wstring> paths;
  for (const Case& c : cases) {
    // The name depends only on whether the kind is Mp3, so the Wmv row is stored with an .mp4
    // ending.
    const std::string name = std::string(c.name) + (c.kind == MediaKind::Mp3 ? ".mp3" : ".mp4");
    paths.push_back(c.junk ? Junk(name) : Media(c.kind, name, 1.0));
  }
  InChild([&] {
    Windows windows;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(c.name);
      ::setenv("VEMO_MEDIA_MISSING", c.missing, 1);
      // Created after the variable for the left-out filter is set, and new for each row. g_player
      // stays null here, so an end of stream reached while waiting for sound does not restart the
      // file.
      CGraphPlayer player;
      player.SetWindows(windows.video, windows.notify);
      windows.log.clear();
      EXPECT_EQ(player.SetPlayList(std::vector<std::wstring>{paths[i]}), c.result);
      // The result message arrives through the queue, so it must be pumped before the log is
      // checked.
      windows.Pump(std::chrono::milliseconds(20));
      if (c.result != S_OK) {
        ASSERT_EQ(windows.Count(WM_FILE_FAILED), 1);
        EXPECT_EQ(windows.log[0].path, paths[i]);
        continue;
      }
      ASSERT_NE(player.Graph(), nullptr);
      EXPECT_EQ(player.Graph()->HasFilter(L"Video Render"), c.video);
      EXPECT_EQ(player.Graph()->HasFilter(L"Audio EQ"), c.equalizer);
      EXPECT_EQ(player.Graph()->HasFilter(L"Audio Render"), c.audio);
      // The states checked in this row are 2 after loading, 1 after Pause and 0 after Stop.
      // Loading alone has to start playback.
      EXPECT_EQ(player.GetState(), 2);
      // The duration is in whole seconds, 1 for the file of 1.0 seconds.
      EXPECT_EQ(player.GetDuration(), 1);
      if (c.audio) {
        // Sound reaches the sink.
        EXPECT_TRUE(
            windows.Pump(std::chrono::seconds(2), [&] { return player.Graph()->FirstAudioBufferTime().has_value(); }));
      }
      ASSERT_EQ(windows.Count(WM_FILE_OPENED), 1);
      EXPECT_EQ(windows.log[0].path, paths[i]);
      EXPECT_EQ(player.Pause(), S_OK);
      EXPECT_EQ(player.GetState(), 1);
      EXPECT_EQ(player.Stop(), S_OK);
      EXPECT_EQ(player.GetState(), 0);
      // Stop also goes back to the beginning, whatever had been played before.
      EXPECT_EQ(player.GetPosition(), 0);
    }
    ::unsetenv("VEMO_MEDIA_MISSING");
  });
}

TEST_F(GraphPlayerTest, OneEntryLoopsAndNextDoesNothing) {
  const std::wstring path = Media(MediaKind::Mp3, "one.mp3", 0.5);
  InChild([&] {
    Windows windows;
    CGraphPlayer player;
    g_player = &player;
    player.SetWindows(windows.video, windows.notify);
    ASSERT_EQ(player.SetPlayList(path.c_str()), S_OK);
    // With a single entry there is nowhere to step to. S_FALSE says so without being a failure,
    // and the file plays on.
    EXPECT_EQ(player.Next(), S_FALSE);
    EXPECT_EQ(player.Prev(), S_FALSE);
    // Two ends of the stream: the file started over each time.
    EXPECT_TRUE(windows.Pump(std::chrono::seconds(4), [] { return g_notifications >= 2; }));
    // Starting over is neither the end of the list nor a new load, so the only opened message is
    // still the first one.
    EXPECT_EQ(windows.Count(WM_PLAYLIST_END), 0);
    EXPECT_EQ(windows.Count(WM_FILE_OPENED), 1);
    EXPECT_EQ(player.GetState(), 2);
  });
}

TEST_F(GraphPlayerTest, ThreeEntriesCycleAndStepOverFailures) {
  const std::wstring a = Media(MediaKind::Mp3, "a.mp3", 0.4);
  const std::wstring b = Media(MediaKind::VideoOnly, "b.mp4", 0.4);
  const std::wstring c = Media(MediaKind::Mp3, "c.mp3", 0.4);
  const std::wstring bad = Junk("bad.mp3");
  InChild([&] {
    Windows windows;
    CGraphPlayer player;
    g_player = &player;
    player.SetWindows(windows.video, windows.notify);
    // The string form of SetPlayList separates its entries with a bar.
    ASSERT_EQ(player.SetPlayList((a + L"|" + b + L"|" + c).c_str()), S_OK);
    EXPECT_EQ(player.GetCount(), 3);
    // The first load and three ends of stream make four opened messages, about 1.2 seconds at 0.4
    // seconds a file. The fourth must be the first file again.
    ASSERT_TRUE(windows.Pump(std::chrono::seconds(6), [&] { return windows.Count(WM_FILE_OPENED) >= 4; }));
    const std::wstring expected[] = {a, b, c, a};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(windows.log[static_cast<std::size_t>(i)].path, expected[i]);

    // A list whose first entry fails: Next still moves on.
    windows.log.clear();
    // The result is that of the first entry, but the list is kept despite the failure, so Next can
    // go from the bad file to a.
    EXPECT_EQ(player.SetPlayList(std::vector<std::wstring>{bad, a}), E_FAIL);
    EXPECT_EQ(player.Next(), S_OK);
    EXPECT_EQ(player.GetCurrentFile(), std::wstring(a));
  });
}

TEST_F(GraphPlayerTest, AListThatFailsThroughEndsAfterOnePass) {
  const std::wstring good = Media(MediaKind::Mp3, "good.mp3", 0.4);
  const std::wstring bad1 = Junk("bad1.mp3");
  const std::wstring bad2 = Junk("bad2.mp3");
  InChild([&] {
    Windows windows;
    CGraphPlayer player;
    g_player = &player;
    player.SetWindows(windows.video, windows.notify);
    ASSERT_EQ(player.SetPlayList(std::vector<std::wstring>{good, bad1, bad2}), S_OK);
    // The playing file goes away: at its end no entry of the list can play.
    std::filesystem::remove(vemo::WideToUtf8(good));
    ASSERT_TRUE(windows.Pump(std::chrono::seconds(4), [&] { return windows.Count(WM_PLAYLIST_END) > 0; }));
    // Time for a second pass to show itself, should the player wrongly start one.
    windows.Pump(std::chrono::milliseconds(300));
    // At the end of good the player tries bad1, bad2 and then good itself, which is now gone:
    // three failures, one for each entry. The search must stop there instead of going round again.
    EXPECT_EQ(windows.Count(WM_FILE_FAILED), 3);
    EXPECT_EQ(windows.Count(WM_PLAYLIST_END), 1);
  });
}

TEST(FitVideoPlaceTest, KeepsTheAspectRatioCentred) {
  struct Case {
    long W, H, w, h;
    int inset;
    VideoPlace place;
  };
  // The first row fills the height: 394 * 640 / 480 is 525 after rounding down, and (800 - 525) /
  // 2 leaves 137 on the left. An inset of 2 moves left and top by 2 and takes 2 off width and
  // height. The 1280x544 picture fills the width instead: 800 * 544 / 1280 is 340, with 27 above
  // it.
  const Case cases[] = {
      {800, 394, 640, 480, 0, {137, 0, 525, 394}}, {800, 394, 640, 480, 2, {139, 2, 523, 392}},
      {790, 470, 640, 480, 0, {82, 0, 626, 470}},  {800, 394, 1280, 544, 0, {0, 27, 800, 340}},
      {800, 480, 800, 480, 0, {0, 0, 800, 480}},   {800, 394, 176, 144, 0, {159, 0, 481, 394}},
  };
  for (const Case& c : cases) {
    VideoPlace place;
    ASSERT_TRUE(FitVideoPlace(c.W, c.H, c.w, c.h, c.inset, place));
    EXPECT_EQ(place.left, c.place.left);
    EXPECT_EQ(place.top, c.place.top);
    EXPECT_EQ(place.width, c.place.width);
    EXPECT_EQ(place.height, c.place.height);
  }
  VideoPlace none;
  // A picture without width has no aspect ratio, so no place can be worked out.
  EXPECT_FALSE(FitVideoPlace(800, 394, 0, 480, 0, none));
}

TEST_F(GraphPlayerTest, SuccessiveFitsAlternateTheInset) {
  const std::wstring path = Media(MediaKind::VideoOnly, "fit.mp4", 1.0);
  InChild([&] {
    Windows windows;
    CGraphPlayer player;
    player.SetWindows(windows.video, windows.notify);
    ASSERT_EQ(player.SetPlayList(path.c_str()), S_OK);
    long left = 0, top = 0, width = 0, height = 0;
    const auto* graph = player.Graph();
    ASSERT_EQ(graph->GetWindowPosition(&left, &top, &width, &height), S_OK);
    // Loading has already fitted the picture once with no inset, the same numbers as the first row
    // of the table above.
    EXPECT_EQ((std::vector<long>{left, top, width, height}), (std::vector<long>{137, 0, 525, 394}));
    ASSERT_EQ(player.FitVideoWindow(), S_OK);
    graph->GetWindowPosition(&left, &top, &width, &height);
    // The second fit uses the inset of 2 and the third drops it again, so two fits in a row never
    // ask for the same rectangle.
    EXPECT_EQ((std::vector<long>{left, top, width, height}), (std::vector<long>{139, 2, 523, 392}));
    ASSERT_EQ(player.FitVideoWindow(), S_OK);
    graph->GetWindowPosition(&left, &top, &width, &height);
    EXPECT_EQ((std::vector<long>{left, top, width, height}), (std::vector<long>{137, 0, 525, 394}));
  });
}

}  // namespace
