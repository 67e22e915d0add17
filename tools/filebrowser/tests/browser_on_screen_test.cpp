// vemo-filebrowser under a private X server, driven by real clicks (XTest): the audio page, the
// photo page with its thumbnails, the storage overview, and USB disks plugged in and pulled out
// while it is open. Each screen is kept as a PNG in the build's artifacts and checked at the
// places the browser's layout gives.
#include <cairo.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <imaging/imaging.h>
#include <mfc/dialog.h>
#include <support/scoped_session.h>
#include <support/scripted_disks.h>
#include <support/xvfb.h>
#include <win/messages.h>
#include <win/queue.h>
#include <win/window.h>

#include <support/child_process.h>
#include <support/fresh_process.h>
#include <support/screen_wait.h>
#include <support/skin_home.h>
#include <support/visible_dialog.h>
#include <support/x_screen.h>
#include "browser_layout.h"
#include "page_filter.h"

namespace {

namespace fs = std::filesystem;
using vemo::test::ChildProcess;
using vemo::test::Shot;
using vemo::test::XScreen;
using namespace vemo::file;

constexpr auto kPatience = vemo::test::kScreenPatience;

// What the skin's colour words hold for the list and the type icons drawn by the browser.
constexpr COLORREF kAudioIconInk = RGB(220, 60, 140);

void WritePicture(const fs::path& path, double r, double g, double b) {
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 320, 240);
  cairo_t* cr = cairo_create(picture);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
  cairo_destroy(cr);
  vemo::imaging::WriteBmpFile(path, picture, vemo::imaging::BmpLayout::BottomUp24);
  cairo_surface_destroy(picture);
}

bool SameIn(const Shot& a, const Shot& b, const Box& box) {
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

int CountColour(const Shot& shot, const Box& box, COLORREF colour) {
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) count += shot.At(x, y) == colour ? 1 : 0;
  }
  return count;
}

class BrowserOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<vemo::test::Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    vemo::test::InstallBuiltSkin(SKIN_OUT_DIR, session_.HostPath("Vemo"));
    for (const char* song : {"Morning.mp3", "Drive.mp3", "Evening.wma", "Road trip.lst"}) {
      session_.WriteFile(fs::path("NAND Flash/Audio") / song, "x");
    }
    fs::create_directories(session_.HostPath("NAND Flash/Audio/Albums"));
    fs::create_directories(session_.HostPath("NAND Flash/Photo/Holidays"));
    WritePicture(session_.HostPath("NAND Flash/Photo/red.bmp"), 1, 0, 0);
    WritePicture(session_.HostPath("NAND Flash/Photo/green.bmp"), 0, 1, 0);
    session_.WriteFile("NAND Flash/Video/clip.avi", "x");

    screen_ = std::make_unique<XScreen>(server_->display());
    ASSERT_TRUE(screen_->Open());
    program_ = std::make_unique<ChildProcess>(
        FILEBROWSER_PROGRAM, std::vector<std::string>{"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11"});
    ASSERT_TRUE(program_->Started());
    const auto shown =
        vemo::test::WaitForWindow(*screen_, *program_, [] { return vemo::test::VisibleDialog(nullptr); });
    dialog_ = shown.hwnd;
    window_ = shown.window;
    ASSERT_NE(window_, 0u) << "the browser never reached the screen";
    ASSERT_TRUE(Settle());
  }

  void TearDown() override {
    if (!program_ || !program_->Started()) return;
    // From a fresh process: this one makes no window call (support/fresh_process.h).
    if (dialog_) vemo::test::InFreshProcess([this] { return PostMessage(dialog_, WM_CLOSE, 0, 0) != FALSE; });
    EXPECT_EQ(program_->WaitExit(kPatience), std::optional<int>(0)) << "the browser did not end cleanly";
    program_.reset();
    screen_.reset();
    server_.reset();
  }

  // Takes shots until two in a row agree (the listing and the thumbnails have arrived).
  bool Settle() {
    vemo::test::SettledShot settled = vemo::test::Settle(*screen_, {.pause = std::chrono::milliseconds(200)});
    if (settled.settled) shot_ = std::move(settled.shot);
    return settled.settled;
  }
  bool ClickAndSettle(POINT at) { return screen_->Click(at.x, at.y) && Settle(); }
  // Waits for the screen to change from the last settled shot and settle again.
  bool Changed() {
    vemo::test::SettledShot settled = vemo::test::SettleAfterChange(
        *screen_, shot_, {.limit = std::chrono::seconds(20), .pause = std::chrono::milliseconds(200)});
    if (settled.settled) shot_ = std::move(settled.shot);
    return settled.settled;
  }
  bool ClickAndChange(POINT at) { return screen_->Click(at.x, at.y) && Changed(); }
  static POINT Middle(const Box& box) { return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }
  static POINT TitleOf(int page) {
    return POINT{kTitleArea.left + page * kTitleWidth + kTitleWidth / 2, kTitleArea.top + 25};
  }
  void Keep(const char* name) { EXPECT_TRUE(shot_.SavePng(fs::path(ARTIFACT_DIR) / name)); }

  vemo::test::ScopedSession session_;
  std::unique_ptr<vemo::test::Xvfb> server_;
  std::unique_ptr<XScreen> screen_;
  std::unique_ptr<ChildProcess> program_;
  HWND dialog_ = nullptr;
  std::uint64_t window_ = 0;
  Shot shot_;
};

TEST_F(BrowserOnScreen, AudioPhotoAndOverviewPagesByClicks) {
  const COLORREF listBk = 0x00F4EAE4;  // the default skin's crSetupListBk
  Keep("filebrowser_audio.png");
  // The audio page: a light list with one audio icon per song and the bottom buttons below it.
  EXPECT_GT(CountColour(shot_, kList, listBk), kList.Width() * kList.Height() / 2);
  EXPECT_GE(CountColour(shot_, kList, kAudioIconInk), 3 * 20) << "three songs with their icons";
  EXPECT_EQ(CountColour(shot_, Box{kList.left, kOption.top - 40, kList.right, kList.bottom}, kAudioIconInk), 0)
      << "the icons are arranged from the top";

  // The photo page: each picture's thumbnail in its own colour, 64 x 48 of it.
  ASSERT_TRUE(ClickAndSettle(TitleOf(kPagePhoto)));
  Keep("filebrowser_photo.png");
  // (The scaled edges blend into the list's colour.)
  EXPECT_GE(CountColour(shot_, kList, RGB(255, 0, 0)), 62 * 46);
  EXPECT_LE(CountColour(shot_, kList, RGB(255, 0, 0)), 64 * 48);
  EXPECT_GE(CountColour(shot_, kList, RGB(0, 255, 0)), 62 * 46);
  EXPECT_LE(CountColour(shot_, kList, RGB(0, 255, 0)), 64 * 48);

  // The overview: the list gives way to the heading and five bars on the background.
  ASSERT_TRUE(ClickAndSettle(TitleOf(kPageOverview)));
  Keep("filebrowser_overview.png");
  EXPECT_EQ(CountColour(shot_, kList, listBk), 0) << "the list is hidden";
  for (const int y : {kBarUsedY, kBarFolderY[0], kBarFolderY[1], kBarFolderY[2], kBarFolderY[3]}) {
    const COLORREF inside = shot_.At(kBarLeft + kBarWidth - 3, y + 5);
    EXPECT_TRUE(inside == kBarEmpty || inside == kBarFilled) << "bar at " << y;
    EXPECT_EQ(shot_.At(kBarLeft + kBarWidth - 1, y + 5), kBarFrame) << "bar at " << y;
  }
  // The used space of a real disk is never nothing: its bar starts filled.
  EXPECT_EQ(shot_.At(kBarLeft + 10, kBarUsedY + 20), kBarFilled);
}

// USB disks come and go while the browser is open, as the disk watcher finds them: the USB button
// follows at once, and a disk pulled out while it is listed gives way to the internal storage.
TEST_F(BrowserOnScreen, DiskButtonsAndListingFollowDisksWhileOpen) {
  vemo::test::ScriptedMounts mounts(session_.Base() / "media", session_.Base() / "mountinfo");
  fs::create_directories(mounts.PointOf("one"));
  fs::create_directories(mounts.PointOf("two"));
  std::ofstream(mounts.PointOf("one") / "Plugged.mp3") << "x";
  for (const char* song : {"First.mp3", "Second.mp3"}) std::ofstream(mounts.PointOf("two") / song) << "x";
  vemo::DiskWatcher watcher(vemo::test::ScriptedDiskOptions(mounts, session_.Base() / "media"));
  ASSERT_TRUE(watcher.Start());

  const Box buttons{kLoc.left, kLoc.top, kSd.right, kSd.bottom};
  const Box listed{kList.left, kList.top, kList.right, kOption.top};  // the names, above the buttons
  const Shot noDisk = shot_;                                          // the internal storage listed, USB greyed out
  Keep("filebrowser_no_disk.png");

  mounts.Mount("one");
  ASSERT_TRUE(Changed()) << "the USB button did not follow the disk that came";
  Keep("filebrowser_usb_arrived.png");
  EXPECT_FALSE(SameIn(shot_, noDisk, kUsb)) << "USB still greyed out";
  EXPECT_TRUE(SameIn(shot_, noDisk, listed));
  const Shot oneDiskOnLocal = shot_;

  ASSERT_TRUE(ClickAndChange(Middle(kUsb)));  // disk one: its one song
  EXPECT_FALSE(SameIn(shot_, noDisk, listed));
  mounts.Mount("two");
  ASSERT_TRUE(Changed()) << "the USB caption did not count the second disk";
  ASSERT_TRUE(ClickAndChange(Middle(kUsb)));  // disk two
  Keep("filebrowser_usb_2_of_2.png");
  const Shot onSecond = shot_;

  // Pulled out while listed: back to the internal storage, USB enabled for disk one.
  mounts.Unmount("two");
  ASSERT_TRUE(Changed());
  Keep("filebrowser_usb_removed.png");
  EXPECT_TRUE(SameIn(shot_, noDisk, listed)) << "the listing of the disk pulled out stayed";
  EXPECT_TRUE(SameIn(shot_, oneDiskOnLocal, buttons)) << "Loc, USB and SD differ from one disk on Local";
  EXPECT_FALSE(SameIn(shot_, onSecond, listed));

  // The last disk goes: USB greyed out again, and a tap on it changes nothing.
  mounts.Unmount("one");
  ASSERT_TRUE(Changed());
  EXPECT_TRUE(SameIn(shot_, noDisk, buttons));
  ASSERT_TRUE(screen_->Click(Middle(kUsb).x, Middle(kUsb).y));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(SameIn(shot_, noDisk, listed));
  EXPECT_TRUE(SameIn(shot_, noDisk, buttons));
  watcher.Stop();
}

}  // namespace
