// The browser's buttons and their results: the single browser and its closing, USB disks and their
// captions, the open dialog's choices, playing a double-tapped song, and the storage overview.
#include <file/file_system.h>

#include "browser_fixture.h"
#include "free_space.h"

namespace vemo::file::testing {
namespace {

// The middle of the fifth page title: four whole titles lie to its left, which matches
// kPageOverview being 4.
constexpr POINT kOverviewTitle{kTitleArea.left + 4 * kTitleWidth + kTitleWidth / 2, kTitleArea.top + 25};

TEST_F(BrowserTest, ASecondBrowseCallOnlyRaisesTheOpenBrowserAndCloseEndsIt) {
  Touch("NAND Flash/Audio/a.mp3");
  Touch("NAND Flash/Video/v.avi");
  Run(
      [] {
        EXPECT_EQ(CFileSystem::ShowBrowserDlg(BROWSER_AUDIO), 1);
        return 0;
      },
      [](Driver& d) {
        ASSERT_TRUE(d.WaitForNames({L"a.mp3"}));
        // Asks for another page while the audio page is open. The call still returns 1, but v.avi
        // must not appear.
        EXPECT_EQ(CFileSystem::ShowBrowserDlg(BROWSER_VIDEO), 1);
        // Something that should not happen cannot be waited for, so a wrong page change gets a
        // moment to show itself.
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(d.Names(), std::vector<std::wstring>{L"a.mp3"}) << "the open browser changed its page";
        EXPECT_EQ(Driver::FindBrowser(), d.dialog());
        EXPECT_EQ(CFileSystem::ShowBrowserDlg(BROWSER_CLOSE), 0);
        // The window is polled for, so the test does not depend on it being gone when the close
        // call returns.
        EXPECT_TRUE(Driver::WaitFor([] { return Driver::FindBrowser() == nullptr; }));
      });
}

TEST_F(BrowserTest, CloseWithNoBrowserOpenReturnsZero) {
  InChild([] { EXPECT_EQ(CFileSystem::ShowBrowserDlg(BROWSER_CLOSE), 0); });
}

// USB disks 1 and 3: the button steps through the present disks and its counter gives the disk's
// place among them.
TEST_F(BrowserTest, TheUsbButtonStepsThroughPresentDisks) {
  Touch("NAND Flash/Audio/local.mp3");
  Touch("USB Disk/one.mp3");
  // Disk 2 is left out on purpose: disk 3 must be counted as "2/2", which tells its place from its
  // number.
  Touch("USB Disk3/three.mp3");
  Run([] { return CFileSystem::ShowBrowserDlg(BROWSER_AUDIO); },
      [](Driver& d) {
        const std::wstring usb = CVemoSkins::GetString(100);
        ASSERT_TRUE(d.WaitForNames({L"local.mp3"}));
        // The counter already shows the first USB disk while the internal storage is listed.
        EXPECT_EQ(d.Caption(kIdUsb), usb + L" 1/2");
        EXPECT_FALSE(d.Enabled(kIdSd)) << "no SD card is present";
        struct Step {
          const Box& button;
          std::wstring shown;
          std::wstring caption;
        };
        // Each step starts from the state the one before left behind, so the order matters. The
        // third returns to the internal storage and expects the counter to stay at 2/2; the fourth
        // expects the next tap to start again at disk 1.
        const Step steps[] = {
            {kUsb, L"one.mp3", usb + L" 1/2"},
            {kUsb, L"three.mp3", usb + L" 2/2"},
            {kLoc, L"local.mp3", usb + L" 2/2"},
            {kUsb, L"one.mp3", usb + L" 1/2"},  // after disk 3, from the internal storage: disk 1
        };
        for (const Step& step : steps) {
          Driver::TapBox(step.button);
          EXPECT_TRUE(d.WaitForNames({step.shown})) << WideToUtf8(step.shown);
          // The caption is waited for separately from the list, so the test does not rely on which
          // of them changes first.
          EXPECT_TRUE(Driver::WaitFor([&] { return d.Caption(kIdUsb) == step.caption; }))
              << WideToUtf8(d.Caption(kIdUsb)) << " instead of " << WideToUtf8(step.caption);
        }
      });
}

TEST_F(BrowserTest, WithOneUsbDiskAlreadyShownTheUsbButtonChangesNothing) {
  Touch("USB Disk/one.mp3");
  Touch("NAND Flash/Audio/local.mp3");
  Run([] { return CFileSystem::ShowBrowserDlg(BROWSER_AUDIO); },
      [this](Driver& d) {
        ASSERT_TRUE(d.WaitForNames({L"local.mp3"}));
        Driver::TapBox(kUsb);
        ASSERT_TRUE(d.WaitForNames({L"one.mp3"}));
        // With a single disk the caption is the bare text, without a counter.
        EXPECT_EQ(d.Caption(kIdUsb), std::wstring(CVemoSkins::GetString(100)));
        // A new file is not listed: the list was not read again.
        Touch("USB Disk/two.mp3");
        Driver::TapBox(kUsb);
        // Had the tap read the disk again, two.mp3 would turn up within this pause.
        std::this_thread::sleep_for(150ms);
        EXPECT_EQ(d.Names(), std::vector<std::wstring>{L"one.mp3"});
      });
}

// Choose is passed as a plain function and cannot capture anything, so its results go into
// globals. The lock guards them because both the callback and the test bodies use them.
std::mutex g_chosenLock;
std::vector<std::wstring> g_chosen;
int Choose(const wchar_t* path) {
  std::lock_guard hold(g_chosenLock);
  g_chosen.emplace_back(path);
  return 0;
}

TEST_F(BrowserTest, TheOpenDialogEntersOneFolderAndHandsOverAMixedChoice) {
  Touch("NAND Flash/Audio/Albums/inside.mp3");
  Touch("NAND Flash/Audio/song.mp3");
  Run(
      [] {
        EXPECT_EQ(CFileSystem::ShowOpenDlg(BROWSER_AUDIO, Choose), 1);
        std::lock_guard hold(g_chosenLock);
        // The folder is handed over as itself: inside.mp3 is not in the result, and the folder
        // comes before the song.
        EXPECT_EQ(g_chosen,
                  (std::vector<std::wstring>{L"\\NAND Flash\\Audio\\Albums", L"\\NAND Flash\\Audio\\song.mp3"}));
        return 0;
      },
      [](Driver& d) {
        ASSERT_TRUE(d.WaitForNames({L"Albums", L"song.mp3"}));
        // Item 0 is the folder Albums, as the names awaited above show.
        d.Select(0);
        Driver::TapBox(kOption);
        ASSERT_TRUE(d.WaitForNames({L"inside.mp3"})) << "one chosen folder is entered";
        {
          // Entering a folder must not call Choose. The inner braces release the lock before the
          // next taps; Choose needs the same lock when the choice is made.
          std::lock_guard hold(g_chosenLock);
          EXPECT_TRUE(g_chosen.empty());
        }
        Driver::TapBox(kUp);
        ASSERT_TRUE(d.WaitForNames({L"Albums", L"song.mp3"}));
        Driver::TapBox(kAll);
        // The key follows only when both items are selected; with the folder alone the dialog
        // could enter it instead of ending.
        ASSERT_TRUE(Driver::WaitFor([&] { return d.Selected() == 2; }));
        Driver::KeyUp(VK_RETURN);
        EXPECT_TRUE(Driver::WaitFor([] { return Driver::FindBrowser() == nullptr; })) << "the choice ends the dialog";
      });
}

TEST_F(BrowserTest, ADoubleTapPlaysTheSongThroughManager) {
  Touch("NAND Flash/Audio/song.mp3");
  const fs::path list = session_.HostPath("NAND Flash/Audio/Last.list");
  Run(
      [] {
        CManagerStandIn manager;
        EXPECT_TRUE(manager.Make());
        const int shown = CFileSystem::ShowBrowserDlg(BROWSER_AUDIO);
        // Messages still queued when the browser returns are dispatched here, before the codes are
        // checked. Exactly one code is expected, so the two taps must lead to one hand-over.
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
        EXPECT_EQ(manager.Codes(), std::vector<WPARAM>{22});
        return shown;
      },
      [&list](Driver& d) {
        ASSERT_TRUE(d.WaitForNames({L"song.mp3"}));
        d.TapItem(0);
        d.TapItem(0);
        // The play list is the visible sign that the double tap worked; the driver waits for it
        // before it finishes.
        EXPECT_TRUE(Driver::WaitFor([&] { return fs::exists(list); }));
      });
}

// The overview of the internal storage through a fake disk: the used bar's length and colours.
struct OverviewCase {
  // usedPixels is the expected length of the filled part, counted from kBarLeft.
  std::uint64_t totalGb;
  std::uint64_t freeGb;
  int usedPixels;
};

class OverviewTest : public BrowserTest, public ::testing::WithParamInterface<OverviewCase> {};

TEST_P(OverviewTest, TheUsedBarIsAsLongAsTheUsedShare) {
  const OverviewCase c = GetParam();
  Folder("NAND Flash/Audio");
  Run(
      [c] {
        // Replaces the disk query before the browser opens, so the figures come from the case and
        // not from the real disk. The shift by 30 turns GB into bytes.
        SetDiskSpaceQueryForTest([c](const wchar_t*, DiskSpace& space) {
          space.totalBytes = c.totalGb << 30;
          space.freeBytes = c.freeGb << 30;
          return true;
        });
        return CFileSystem::ShowBrowserDlg(BROWSER_AUDIO);
      },
      [c](Driver& d) {
        Driver::Tap(kOverviewTitle);
        const int y = kBarUsedY + 8;  // above the percentage
        // The first column after the filled part. The probes lie 4 pixels before it and 3 after
        // it, clear of the bevel and the border line at the end.
        const int end = kBarLeft + c.usedPixels;
        EXPECT_TRUE(Driver::WaitFor([&] { return d.Pixel(end + 3, y) == kBarEmpty; }));
        EXPECT_EQ(d.Pixel(end - 4, y), kBarFilled);
        EXPECT_EQ(d.Pixel(end + 3, y), kBarEmpty);
        // The overview page hides the list and the buttons that work on it.
        EXPECT_FALSE(d.Visible(kIdList));
        EXPECT_FALSE(d.Visible(kIdOption));
        EXPECT_FALSE(d.Visible(kIdAll));
        EXPECT_FALSE(d.Visible(kIdUp));
      });
}

// The expected lengths rest on a bar 400 pixels wide: 2 of 3 GB used gives 266.67, cut to 266; 48
// of 64 gives 300; 4 of 16 gives 100.
INSTANTIATE_TEST_SUITE_P(Sizes, OverviewTest,
                         ::testing::Values(OverviewCase{3, 1, 266}, OverviewCase{64, 16, 300},
                                           OverviewCase{16, 12, 100}));

}  // namespace
}  // namespace vemo::file::testing
