// Sonelda on a private X server, driven by real taps: the list, the mode icons and the texts. The
// screenshots are kept in the build's artifacts folder.
#include <support/screen_wait.h>
#include <support/skin_picture.h>
#include <support/x_screen.h>
#include <support/xvfb.h>

#include "play_list_panel.h"
#include "sonelda_process_fixture.h"

namespace vemo::sonelda::testing {
namespace {

using test::Shot;

class SoneldaOnX : public SoneldaProcess {
 protected:
  void SetUp() override {
    SoneldaProcess::SetUp();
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

  void StartOnX() {
    player_ = Start("sonelda.out", {"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11"});
    // Whether it shows is asked of the X server, not of the window layer: that would bind this
    // process to the first test's session.
    window_ = test::WaitForWindow(*screen_, *player_, [this] {
                const HWND hwnd = Window();
                return hwnd && screen_->Viewable(screen_->WindowOf(hwnd)) ? hwnd : nullptr;
              }).window;
    ASSERT_NE(window_, 0u) << Log();
  }

  Shot Settle() { return test::Settle(*screen_, {.limit = 30s, .pause = 200ms}).shot; }
  void Keep(const Shot& shot, const std::string& name) {
    EXPECT_TRUE(shot.SavePng(fs::path(ARTIFACT_DIR) / ("sonelda_" + name + ".png")));
  }

  // The skin's background as this process reads it. Read once: the skin library stays with the
  // first root it read from, and every test installs the same default skin.
  const std::optional<test::Picture>& Background() {
    static const std::optional<test::Picture> picture = [this] {
      ::setenv("VEMO_ROOT", session_.Root().c_str(), 1);
      return test::LoadSkinPicture(L"MP3");
    }();
    return picture;
  }

  std::unique_ptr<test::Xvfb> server_;
  std::unique_ptr<test::XScreen> screen_;
  std::unique_ptr<test::ChildProcess> player_;
  std::uint64_t window_ = 0;
};

// How many pixels of the rectangle differ from the skin's background picture.
int DrawnOver(const Shot& shot, const test::Picture& background, const RECT& r) {
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) count += shot.At(x, y) != background.At(x, y) ? 1 : 0;
  }
  return count;
}

TEST_F(SoneldaOnX, ListRowsTapsAndTheRepeatIcon) {
  std::vector<std::wstring> tracks;
  for (char c = 'a'; c <= 'h'; ++c) tracks.push_back(Track(std::string("Music/") + c + ".mp3"));
  WriteList(LastList(), tracks, 0, 0, 0);
  StartOnX();
  ASSERT_TRUE(StatusBecomes(kStatusPlaying, 30s)) << Log();
  const auto& background = Background();
  ASSERT_TRUE(background.has_value());

  Shot shot = Settle();
  Keep(shot, "playing");
  // Six rows of titles, the clock, the time and the repeat icon's place still bare.
  for (int row = 0; row < kListRows; ++row) EXPECT_GT(DrawnOver(shot, *background, CPlayListPanel::RowRect(row)), 30);
  EXPECT_GT(DrawnOver(shot, *background, kClockRect), 30);
  const RECT repeat{kRepeatIcon.x, kRepeatIcon.y, kRepeatIcon.x + 30, kRepeatIcon.y + 30};
  EXPECT_EQ(DrawnOver(shot, *background, repeat), 0);

  // Code 46: repeat one, its icon at (20, 150).
  Send(CORE_CMD_CIRCLE);
  std::this_thread::sleep_for(300ms);
  shot = Settle();
  EXPECT_GT(DrawnOver(shot, *background, repeat), 20);

  // A tap on the fourth row plays its track.
  const RECT row3 = CPlayListPanel::RowRect(3);
  ASSERT_TRUE(screen_->Tap(window_, row3.left + 40, (row3.top + row3.bottom) / 2));
  EXPECT_TRUE(WaitFor([] { return MediaText() == "Trk 4"; }, 10s)) << MediaText();
  Keep(Settle(), "row_tapped");

  Send(CORE_CMD_EXIT);
  EXPECT_EQ(player_->WaitExit(30s), std::optional<int>(0)) << Log();
  EXPECT_EQ(ReadList(LastList()).index, 3);
}

// A track that ends before the start debounce has passed (a third of a second of MP3) still hands
// over to the next one: the screen moves on to the second track and its time runs.
TEST_F(SoneldaOnX, ATrackShorterThanTheStartDebounceMovesOnToTheNext) {
  Track("NAND Flash/Audio/a_short.mp3", 0.3);
  Track("NAND Flash/Audio/b_long.mp3", 30);
  StartOnX();
  const auto& background = Background();
  ASSERT_TRUE(background.has_value());
  EXPECT_TRUE(WaitFor([] { return MediaText() == "Trk 2"; }, 15s)) << MediaText() << "\n" << Log();
  ASSERT_TRUE(StatusBecomes(kStatusPlaying, 15s)) << Log();
  const RECT time = kValueRows[2];
  const Shot shot = test::SettleUntil(*screen_, [&](const Shot& s) { return DrawnOver(s, *background, time) > 30; },
                                      {.limit = 15s, .pause = 200ms})
                        .shot;
  Keep(shot, "short_track_moved_on");
  EXPECT_GT(DrawnOver(shot, *background, time), 30) << "the second track's time is shown";

  Send(CORE_CMD_EXIT);
  EXPECT_EQ(player_->WaitExit(30s), std::optional<int>(0)) << Log();
  EXPECT_EQ(ReadList(LastList()).index, 1);
}

TEST_F(SoneldaOnX, NoListAndNoFilesShowsTheNothingFoundText) {
  StartOnX();
  const auto& background = Background();
  ASSERT_TRUE(background.has_value());
  std::this_thread::sleep_for(500ms);
  const Shot shot = Settle();
  Keep(shot, "nothing");
  EXPECT_GT(DrawnOver(shot, *background, kListMessageRect), 50);
  EXPECT_EQ(Status(), kStatusIdle);
}

}  // namespace
}  // namespace vemo::sonelda::testing
