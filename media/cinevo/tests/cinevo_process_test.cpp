// Cinevo as a real process in a private session and root, with videos GStreamer makes: the
// hand-over of lists, the media keys and, on a private X server, the video in its view, full
// screen and the bar. The test stands for Manager.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <support/app_message.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/screen_wait.h>
#include <support/shot_measures.h>
#include <support/skin_home.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <win/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "layout.h"
#include "media_maker.h"
#include "video_hand_over.h"

namespace vemo::cinevo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::Near;
using test::WaitFor;

class CinevoProcess : public test::SessionTest {
 protected:
  void SetUp() override { test::InstallBuiltSkin(SKIN_OUT_DIR, session_.HostPath("Vemo")); }

  std::wstring Video(const std::string& name, double seconds) {
    const fs::path host = session_.HostPath("Films/" + name);
    fs::create_directories(host.parent_path());
    EXPECT_TRUE(test::CopyMedia(test::MediaKind::VideoOnly, host, seconds)) << "GStreamer could not make a video";
    return L"\\Films\\" + std::wstring(name.begin(), name.end());
  }
  void HandOver(const std::vector<std::wstring>& paths) { testing::HandOver(session_, paths); }
  fs::path ListFile() const { return testing::HandOverFile(session_); }

  std::unique_ptr<test::ChildProcess> Start(std::vector<std::string> extra, const std::string& log = "cinevo.out") {
    extra.push_back("VEMO_AUDIO_SINK=fakesink sync=true");
    extra.push_back("VEMO_LOG=1");
    return std::make_unique<test::ChildProcess>(CINEVO_PROGRAM, extra, std::vector<std::string>{},
                                                (session_.Base() / log).string());
  }
  std::string Log(const std::string& name = "cinevo.out") const {
    std::ifstream in(session_.Base() / name);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  static unsigned long Status() { return CVemoCore::GetAppStatus(kAppId); }
  static HWND Window() { return CVemoCore::GetAppMainWnd(kAppId); }
  static void Send(unsigned long code) {
    EXPECT_TRUE(test::SendAppMsgFromFreshProcess(kAppId, 0, code)) << "code " << code << " was not posted";
  }
};

const std::vector<std::string> kHeadless{"VEMO_DISPLAY=headless", "VEMO_VIDEO_SINK=fakesink sync=true"};

TEST_F(CinevoProcess, ListsAreReadAndDeletedAndANewOneReplacesThePlayingOne) {
  HandOver({Video("short.mp4", 1.0)});
  auto player = Start(kHeadless);
  ASSERT_TRUE(WaitFor([] { return Status() == kStatusPlaying; }, 30s)) << Log();
  EXPECT_FALSE(fs::exists(ListFile()));
  // A list of one plays round; the program stays busy.
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(Status(), kStatusPlaying);

  // A second start only brings this one to the front.
  auto second = Start(kHeadless, "second.out");
  EXPECT_EQ(second->WaitExit(30s), std::optional<int>(0));

  // Code 27 while playing takes the new list a moment later and deletes its file.
  HandOver({Video("long.mp4", 20.0)});
  Send(CORE_CMD_MP4);
  EXPECT_TRUE(WaitFor([this] { return !fs::exists(ListFile()) && Log().find("long.mp4") != std::string::npos; }, 30s))
      << Log();
  EXPECT_TRUE(WaitFor([] { return Status() == kStatusPlaying; }, 30s)) << Log();

  // Pause and play through the media keys.
  Send(CORE_CMD_PAUSE);
  EXPECT_TRUE(WaitFor([] { return Status() == kStatusIdle; }, 10s));
  Send(CORE_CMD_PLAY);
  EXPECT_TRUE(WaitFor([] { return Status() == kStatusPlaying; }, 10s));

  Send(CORE_CMD_EXIT);
  EXPECT_EQ(player->WaitExit(30s), std::optional<int>(0)) << Log();
  EXPECT_EQ(Status(), 0u);
}

class CinevoOnX : public CinevoProcess {
 protected:
  void SetUp() override {
    CinevoProcess::SetUp();
    server_ = std::make_unique<test::Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    screen_ = std::make_unique<test::XScreen>(server_->display());
    ASSERT_TRUE(screen_->Open());
  }
  void TearDown() override {
    player_.reset();
    screen_.reset();
    server_.reset();
  }
  test::Shot SettleUntil(const std::string& step, const std::function<bool(const test::Shot&)>& done) {
    const auto end = std::chrono::steady_clock::now() + 30s;
    std::optional<test::Shot> last;
    while (std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(150ms);
      last = screen_->Capture(screen_->Root());
      if (last && done(*last)) return *last;
    }
    ADD_FAILURE() << "the screen never showed " << step << "\n" << Log();
    if (last) last->SavePng(fs::path(ARTIFACT_DIR) / ("cinevo_failed_" + step + ".png"));
    return last.value_or(test::Shot{});
  }

  std::unique_ptr<test::Xvfb> server_;
  std::unique_ptr<test::XScreen> screen_;
  std::unique_ptr<test::ChildProcess> player_;
};

// The test video's colour.
constexpr COLORREF kVideoColour = RGB(0x20, 0x60, 0xC0);

TEST_F(CinevoOnX, TheVideoShowsFittedInTheViewAndATapMakesItFullScreen) {
  HandOver({Video("colour.mp4", 30.0)});
  player_ = Start({"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11"});
  ASSERT_TRUE(WaitFor([] { return Window() != nullptr && Status() == kStatusPlaying; }, 30s)) << Log();

  // 640 x 480 in the 800 x 394 view: 525 wide, centred, black at the sides.
  test::Shot shot = SettleUntil("fitted", [](const test::Shot& s) {
    return Near(s.At(145, 197), kVideoColour, 24) && Near(s.At(655, 197), kVideoColour, 24);
  });
  EXPECT_TRUE(shot.SavePng(fs::path(ARTIFACT_DIR) / "cinevo_playing.png"));
  EXPECT_TRUE(Near(shot.At(130, 197), RGB(0, 0, 0), 8));
  EXPECT_TRUE(Near(shot.At(670, 197), RGB(0, 0, 0), 8));

  // A tap on the video while it plays: full screen, the bar gone.
  const std::uint64_t window = screen_->WindowOf(Window());
  ASSERT_TRUE(screen_->Click(400, 197));
  shot = SettleUntil("full_screen", [](const test::Shot& s) { return Near(s.At(400, 450), kVideoColour, 24); });
  EXPECT_TRUE(shot.SavePng(fs::path(ARTIFACT_DIR) / "cinevo_full_screen.png"));
  ASSERT_TRUE(screen_->Key(window, "Return"));
  // The bar is back over the normal view (it hides again 3 s later, as the video still plays).
  shot = SettleUntil("bar", [](const test::Shot& s) { return !Near(s.At(400, 450), kVideoColour, 24); });
  EXPECT_TRUE(shot.SavePng(fs::path(ARTIFACT_DIR) / "cinevo_bar.png"));

  Send(CORE_CMD_EXIT);
  EXPECT_EQ(player_->WaitExit(30s), std::optional<int>(0)) << Log();
}

// Full screen and back, again and again: each size shows the picture in its own fit at once, and
// nothing of the other size's picture stays beside it. The picture of 640 x 480 spans x 87..713
// full screen and x 137..662 with the bar, so x 87..137 and 662..713 are bars with the bar shown.
TEST_F(CinevoOnX, AChangeOfSizeLeavesNoStripsOfTheOldPicture) {
  HandOver({Video("colour.mp4", 60.0)});
  player_ = Start({"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11"});
  ASSERT_TRUE(WaitFor([] { return Window() != nullptr && Status() == kStatusPlaying; }, 30s)) << Log();
  const auto video = [](const test::Shot& s, int x, int y) { return Near(s.At(x, y), kVideoColour, 24); };
  SettleUntil("fitted", [&](const test::Shot& s) { return video(s, 145, 197) && video(s, 655, 197); });
  const std::uint64_t window = screen_->WindowOf(Window());

  constexpr int kRounds = 6;
  int stripShots = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    // Full screen: the picture fills x 87..713 (within a second on a quiet machine; the bound only
    // has to tell a slow machine from a view that stays black until the next file).
    ASSERT_TRUE(screen_->Click(400, 197));
    const auto full = std::chrono::steady_clock::now();
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() - full < 10s) {
      const auto s = screen_->Capture(screen_->Root());
      shown = s && video(*s, 100, 240) && video(*s, 700, 240) && video(*s, 400, 450);
      if (!shown) std::this_thread::sleep_for(30ms);
    }
    EXPECT_TRUE(shown) << "the full-screen picture did not show within 10 s";

    // Back to the bar: every shot that shows the bar shows black beside the smaller picture.
    ASSERT_TRUE(screen_->Key(window, "Return"));
    const auto back = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - back < 1500ms) {
      const auto s = screen_->Capture(screen_->Root());
      if (!s || video(*s, 400, 450)) continue;  // the bar is not there yet
      if (video(*s, 112, 197) || video(*s, 687, 197) || video(*s, 112, 30) || video(*s, 687, 370)) {
        if (stripShots++ == 0) s->SavePng(fs::path(ARTIFACT_DIR) / "cinevo_strips.png");
      }
      std::this_thread::sleep_for(20ms);
    }
    const test::Shot bar = SettleUntil(
        "bar", [&](const test::Shot& s) { return !video(s, 400, 450) && video(s, 145, 197) && video(s, 655, 197); });
    if (round == 0) {
      EXPECT_TRUE(bar.SavePng(fs::path(ARTIFACT_DIR) / "cinevo_bar_after_full_screen.png"));
    }
    // The bar hides itself again 3 s after it showed while the video plays; wait it out.
    SettleUntil("full_again", [&](const test::Shot& s) { return video(s, 400, 450); });
    ASSERT_TRUE(screen_->Key(window, "Return"));
    SettleUntil("bar_again", [&](const test::Shot& s) { return !video(s, 400, 450); });
  }
  EXPECT_EQ(stripShots, 0) << "shots with the old picture beside the new one (see cinevo_strips.png)";

  Send(CORE_CMD_EXIT);
  EXPECT_EQ(player_->WaitExit(30s), std::optional<int>(0)) << Log();
}

}  // namespace
}  // namespace vemo::cinevo
