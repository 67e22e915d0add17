// Sonelda on a private X server, driven by real taps: the list, the mode icons and the texts. The
// screenshots are kept in the build's artifacts folder.
#include <support/screen_wait.h>
#include <support/shot_measures.h>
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

// The ink of a list row from its right end: each run of columns that differ from the background,
// with the rows it covers.
struct InkRun {
  int left, right, top, bottom;
};
std::vector<InkRun> RunsFromTheRight(const Shot& shot, const test::Picture& background, const RECT& r,
                                     std::size_t most) {
  std::vector<InkRun> runs;
  bool inRun = false;
  for (int x = r.right - 1; x >= r.left; --x) {
    int top = r.bottom, bottom = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      if (!test::Near(shot.At(x, y), background.At(x, y), 40)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
    if (bottom == 0) {
      inRun = false;
      continue;
    }
    if (!inRun) {
      if (runs.size() == most) break;
      runs.push_back({x, x + 1, top, bottom});
    }
    runs.back().left = x;
    runs.back().top = std::min(runs.back().top, top);
    runs.back().bottom = std::max(runs.back().bottom, bottom);
    inRun = true;
  }
  return runs;
}

// A Latin and a Chinese title too long for their rows end in the same mark: three dots of the same
// size, height and spacing, not three full stops or a midline mark for the Chinese one.
TEST_F(SoneldaOnX, LongLatinAndChineseTitlesEndInTheSameEllipsis) {
  const std::vector<std::wstring> tracks{
      Track("Music/A very long track title that never fits its row.mp3"),
      Track("Music/\xe8\xbf\x99\xe6\x98\xaf\xe4\xb8\x80\xe9\xa6\x96\xe5\xbe\x88\xe9\x95\xbf\xe7\x9a\x84\xe6\xad\x8c"
            "\xe6\x9b\xb2\xe5\x90\x8d\xe5\xad\x97\xe4\xb8\x8d\xe8\x83\xbd\xe6\x98\xbe\xe7\xa4\xba.mp3")};
  WriteList(LastList(), tracks, 0, 0, 0);
  StartOnX();
  ASSERT_TRUE(StatusBecomes(kStatusPlaying, 30s)) << Log();
  const auto& background = Background();
  ASSERT_TRUE(background.has_value());
  const Shot shot = Settle();
  Keep(shot, "long_titles");
  const auto latin = RunsFromTheRight(shot, *background, CPlayListPanel::RowRect(0), 3);
  const auto chinese = RunsFromTheRight(shot, *background, CPlayListPanel::RowRect(1), 3);
  ASSERT_EQ(latin.size(), 3u);
  ASSERT_EQ(chinese.size(), 3u);
  const int rowOffset = CPlayListPanel::RowRect(1).top - CPlayListPanel::RowRect(0).top;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_LE(latin[i].bottom - latin[i].top, 8) << "the Latin title's end is not a dot";
    EXPECT_NEAR(chinese[i].right - chinese[i].left, latin[i].right - latin[i].left, 1) << "dot " << i;
    EXPECT_NEAR(chinese[i].bottom - rowOffset, latin[i].bottom, 1) << "dot " << i << " sits elsewhere";
  }
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_NEAR(chinese[i - 1].left - chinese[i].left, latin[i - 1].left - latin[i].left, 1) << "spacing " << i;
  }
  Send(CORE_CMD_EXIT);
  EXPECT_EQ(player_->WaitExit(30s), std::optional<int>(0)) << Log();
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
