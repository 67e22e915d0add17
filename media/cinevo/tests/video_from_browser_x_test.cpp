// The real Manager on a private X server with Radio playing: a video double-tapped in the file
// browser's video page starts Cinevo with that video at the first double tap, Radio ending first.
#include <core/core_cmd.h>
#include <support/screen_wait.h>
#include <support/x_screen.h>
#include <support/xvfb.h>

#include "manager_process_fixture.h"
#include "media_maker.h"

#include <array>

namespace vemo::manager {
namespace {

using test::Shot;

// The icon of the first entry of the browser's list, at the top left of the list (which starts at
// (20, 70)).
constexpr POINT kFirstItem{82, 92};
constexpr RECT kList{20, 70, 780, 460};

class VideoFromBrowserOnX : public ManagerProcessTest {
 protected:
  void SetUp() override {
    ManagerProcessTest::SetUp();
    server_ = std::make_unique<test::Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    screen_ = std::make_unique<test::XScreen>(server_->display());
    ASSERT_TRUE(screen_->Open());
    for (const auto& [name, value] : std::array<std::pair<const char*, std::string>, 4>{{
             {"DISPLAY", server_->display()},
             {"VEMO_DISPLAY", "x11"},
             {"VEMO_AUDIO_SINK", "fakesink sync=true"},
             {"VEMO_VIDEO_SINK", "fakesink sync=true"},
         }}) {
      ::setenv(name, value.c_str(), 1);
    }
    // Cinevo where Manager starts it from (a link, so that it finds its libraries).
    const fs::path cinevo = session_.HostPath("Vemo/Player/Cinevo");
    fs::create_directories(cinevo.parent_path());
    fs::create_symlink(CINEVO_PROGRAM, cinevo);
  }
  void TearDown() override {
    manager_.reset();
    screen_.reset();
    server_.reset();
    for (const char* name : {"DISPLAY", "VEMO_DISPLAY", "VEMO_AUDIO_SINK", "VEMO_VIDEO_SINK"}) ::unsetenv(name);
    ManagerProcessTest::TearDown();
  }
  void Keep(const Shot& shot, const std::string& name) {
    EXPECT_TRUE(shot.SavePng(fs::path(ARTIFACT_DIR) / ("cinevo_from_browser_" + name + ".png")));
  }

  std::unique_ptr<test::Xvfb> server_;
  std::unique_ptr<test::XScreen> screen_;
  std::unique_ptr<Child> manager_;
};

TEST_F(VideoFromBrowserOnX, AVideoDoubleTappedWhileRadioPlaysStartsThePlayerAtOnce) {
  const fs::path video = session_.HostPath("NAND Flash/Video/film.mp4");
  fs::create_directories(video.parent_path());
  ASSERT_TRUE(test::CopyMedia(test::MediaKind::VideoOnly, video, 20.0));
  manager_ = StartManager();

  // Radio plays as the source.
  mcu_.SendKey("RADIO");
  ASSERT_TRUE(WaitUntil([] { return RadioRegistered(); }, 15s)) << ReadAll(Log("manager.log"));

  // The MP4 key opens the browser's video page, which lists the video.
  const Shot home = test::Settle(*screen_, {.limit = 20s}).shot;
  mcu_.SendKey("MP4");
  const Shot browser = test::SettleUntil(*screen_,
                                         [&](const Shot& shot) {
                                           int changed = 0;
                                           for (int y = kList.top; y < kList.bottom; y += 4) {
                                             for (int x = kList.left; x < kList.right; x += 4) {
                                               changed += shot.At(x, y) != home.At(x, y) ? 1 : 0;
                                             }
                                           }
                                           return changed > 2000;
                                         },
                                         {.limit = 20s})
                           .shot;
  Keep(browser, "browser");

  // One double tap on the video.
  ASSERT_TRUE(screen_->Click(kFirstItem.x, kFirstItem.y));
  ASSERT_TRUE(screen_->Click(kFirstItem.x, kFirstItem.y));
  EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_VIDEO_PLAYER) == 3; }, 20s))
      << "the video player plays the list handed over\n"
      << ReadAll(Log("manager.log"));
  EXPECT_FALSE(RadioRegistered()) << "Radio was ended for the video";
  EXPECT_FALSE(fs::exists(session_.HostPath("NAND Flash/Video/Video.list"))) << "the player read the list";
  Keep(test::Settle(*screen_, {.limit = 20s}).shot, "playing");

  CVemoCore::SendAppMsg(APP_ID_VIDEO_PLAYER, 0, CORE_CMD_EXIT);
  EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_VIDEO_PLAYER) == 0; }, 30s));
}

}  // namespace
}  // namespace vemo::manager
