// The browser's listing: what each page and mode lists, the hidden navigation folders, names that
// are not valid UTF-8, thumbnails, and a page change in the middle of a long listing.
#include <gdi/surface.h>
#include <imaging/imaging.h>

#include <array>

#include <file/file_system.h>

#include "browser_fixture.h"
#include "encoders.h"

namespace vemo::file::testing {
namespace {

const std::wstring kBad = std::wstring(1, L'\xFFFD') + L"\xFFFD.mp3";  // how "\xFF\xFE.mp3" reads

class ListingTest : public BrowserTest {
 protected:
  // The audio folder of the internal storage, with a little of everything.
  void SetUp() override {
    for (const char* name : {"b.wma", "a.mp3", "list.lst", "notes.txt", ".hidden.mp3", "\xFF\xFE.mp3"}) {
      Touch(fs::path("NAND Flash/Audio") / name);
    }
    for (const char* name : {"Maps", "MAPS2", "Music"}) Folder(fs::path("NAND Flash/Audio") / name);
  }
};

TEST_F(ListingTest, BrowsingHidesNavigationFoldersAndListsEveryAudioName) {
  Run([] { return CFileSystem::ShowBrowserDlg(BROWSER_AUDIO); },
      [](Driver& d) {
        EXPECT_TRUE(d.WaitForNames({L"a.mp3", L"b.wma", L"list.lst", L"MAPS2", L"Music", kBad}))
            << "listed instead: " << WideToUtf8([&] {
                 std::wstring all;
                 for (const auto& n : d.Names()) all += n + L" | ";
                 return all;
               }());
        // The icons are the types: audio, play list, folder.
        EXPECT_EQ(d.Image(d.IndexOf(L"a.mp3")), FILETYPE_AUDIO);
        EXPECT_EQ(d.Image(d.IndexOf(L"list.lst")), FILETYPE_PLAYLIST);
        EXPECT_EQ(d.Image(d.IndexOf(L"MAPS2")), FILETYPE_FOLDER);
        // Nothing is selected yet, so Option waits for a selection.
        EXPECT_FALSE(d.Enabled(kIdOption));
        d.TapItem(d.IndexOf(L"a.mp3"));
        EXPECT_TRUE(Driver::WaitFor([&] { return d.Enabled(kIdOption); }));
      });
}

int IgnorePath(const wchar_t*) { return 0; }

TEST_F(ListingTest, TheOpenDialogShowsNavigationFoldersToo) {
  Run([] { return CFileSystem::ShowOpenDlg(BROWSER_AUDIO, IgnorePath); },
      [](Driver& d) {
        EXPECT_TRUE(d.WaitForNames({L"a.mp3", L"b.wma", L"list.lst", L"Maps", L"MAPS2", L"Music", kBad}));
        EXPECT_EQ(d.Caption(kIdOption), std::wstring(CVemoSkins::GetString(104)));
      });
}

TEST_F(ListingTest, UpAndBackspaceNeverClimbAboveThePageFolder) {
  Touch("NAND Flash/Audio/Music/Inner/deep.mp3");
  Run([] { return CFileSystem::ShowOpenDlg(BROWSER_AUDIO, IgnorePath); },
      [](Driver& d) {
        ASSERT_TRUE(d.WaitForNames({L"a.mp3", L"b.wma", L"list.lst", L"Maps", L"MAPS2", L"Music", kBad}));
        // One folder chosen in the open dialog is entered, twice down.
        d.Select(d.IndexOf(L"Music"));
        Driver::TapBox(kOption);
        ASSERT_TRUE(d.WaitForNames({L"Inner"}));
        d.Select(0);
        Driver::TapBox(kOption);
        ASSERT_TRUE(d.WaitForNames({L"deep.mp3"}));
        Driver::KeyUp(VK_BACK);
        ASSERT_TRUE(d.WaitForNames({L"Inner"}));
        Driver::TapBox(kUp);
        ASSERT_TRUE(d.WaitForNames({L"a.mp3", L"b.wma", L"list.lst", L"Maps", L"MAPS2", L"Music", kBad}));
        Driver::KeyUp('3');
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(d.Count(), 7) << "Up at the page's folder must stay there";
      });
}

TEST_F(BrowserTest, TheProgramsPageListsProgramsOnTheSdCard) {
  Touch("Storage Card/nav.exe");
  Touch("Storage Card/readme");
  Touch("Storage Card/map.txt");
  Touch("Storage Card/tool");
  fs::permissions(session_.HostPath("Storage Card/tool"), fs::perms::owner_exec, fs::perm_options::add);
  Touch("NAND Flash/Other/local.exe");
  // Confiva's flags: programs, single selection, and a bit with no meaning.
  Run([] { return CFileSystem::ShowOpenDlg(0x44000020, IgnorePath); },
      [](Driver& d) {
        EXPECT_TRUE(d.WaitForNames({L"nav.exe", L"tool"}));
        EXPECT_EQ(d.Image(0), FILETYPE_PROGRAM);
        EXPECT_EQ(d.Image(1), FILETYPE_PROGRAM);
        EXPECT_FALSE(d.Visible(kIdLoc));
        EXPECT_FALSE(d.Visible(kIdAll));
        RECT up;
        ::GetWindowRect(::GetDlgItem(d.dialog(), kIdUp), &up);
        EXPECT_EQ(up.left, kUpSingle.left);
      });
}

// Where the middle of a row's picture is on the dialog.
void IconCentre(const Driver& d, int row, int& x, int& y) {
  RECT icon{LVIR_ICON, 0, 0, 0};
  ::SendMessage(d.list(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&icon));
  x = kList.left + (icon.left + icon.right) / 2;
  y = kList.top + (icon.top + icon.bottom) / 2;
}

TEST_F(BrowserTest, ThePhotoPageShowsThumbnailsAndAFolderTile) {
  // A red 200 x 100 picture and one that is not a picture at all.
  cairo_surface_t* red = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100);
  cairo_t* cr = cairo_create(red);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  Folder("NAND Flash/Photo");
  ASSERT_TRUE(
      imaging::WriteBmpFile(session_.HostPath("NAND Flash/Photo/red.bmp"), red, imaging::BmpLayout::BottomUp24));
  cairo_surface_destroy(red);
  Touch("NAND Flash/Photo/broken.jpg", "not a picture");
  Folder("NAND Flash/Photo/Trips");
  Run([] { return CFileSystem::ShowBrowserDlg(BROWSER_AUDIO); },
      [](Driver& d) {
        Driver::Tap(POINT{kTitleArea.left + 2 * kTitleWidth + kTitleWidth / 2, kTitleArea.top + 25});
        // A tap that comes before the first listing has started lists the page twice: wait for the
        // listing that stays, with every row's image settled.
        ASSERT_TRUE(Driver::WaitFor([&] {
          return d.Names() == std::vector<std::wstring>{L"broken.jpg", L"red.bmp", L"Trips"} && d.Image(1) >= 0 &&
                 d.Image(2) >= 0;
        }));
        EXPECT_EQ(d.Image(0), -1) << "a file that cannot be decoded has no image";
        // The picture is drawn 64 x 32, centred, over the list's colour: red in the middle, the
        // list's colour above it.
        int x = 0;
        int y = 0;
        const bool shown = Driver::WaitFor([&] {
          IconCentre(d, 1, x, y);
          return d.Pixel(x, y) == RGB(255, 0, 0);
        });
        d.SaveShot(shown ? "browser_photo_headless.png" : "browser_photo_headless_failed.png");
        EXPECT_TRUE(shown) << "at " << x << "," << y;
        EXPECT_EQ(d.Pixel(x, y - 24), CVemoSkins::GetSkinInfo()->crSetupListBk);
      });
}

// A camera-sized photo, decoded the quick way for its thumbnail: the whole picture at 64 x 32,
// centred, its two halves in their colours and the list's colour above and below.
TEST_F(BrowserTest, ALargePhotosThumbnailIsTheWholePictureScaledAndCentred) {
  cairo_surface_t* halves = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2048, 1024);
  cairo_t* cr = cairo_create(halves);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_rectangle(cr, 0, 0, 1024, 1024);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_rectangle(cr, 1024, 0, 1024, 1024);
  cairo_fill(cr);
  cairo_destroy(cr);
  Folder("NAND Flash/Photo");
  const std::vector<std::uint8_t> jpeg = imaging::testkit::EncodeJpeg(halves, 90);
  cairo_surface_destroy(halves);
  std::ofstream(session_.HostPath("NAND Flash/Photo/halves.jpg"), std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  Run([] { return CFileSystem::ShowBrowserDlg(BROWSER_AUDIO); },
      [](Driver& d) {
        Driver::Tap(POINT{kTitleArea.left + 2 * kTitleWidth + kTitleWidth / 2, kTitleArea.top + 25});
        ASSERT_TRUE(
            Driver::WaitFor([&] { return d.Names() == std::vector<std::wstring>{L"halves.jpg"} && d.Image(0) >= 0; }));
        const auto near = [](COLORREF a, COLORREF b) {
          return std::abs(GetRValue(a) - GetRValue(b)) <= 24 && std::abs(GetGValue(a) - GetGValue(b)) <= 24 &&
                 std::abs(GetBValue(a) - GetBValue(b)) <= 24;
        };
        const COLORREF list = CVemoSkins::GetSkinInfo()->crSetupListBk;
        int x = 0;
        int y = 0;
        // The points are read together: the list is painted again now and then, and a read between
        // its rows' background and their thumbnails would see no picture.
        struct Points {
          std::array<COLORREF, 3> left{}, right{};
          COLORREF above = 0, below = 0;
        } seen;
        const auto whole = [&](const Points& p) {
          for (std::size_t i = 0; i < 3; ++i) {
            if (!near(p.left[i], RGB(255, 0, 0)) || !near(p.right[i], RGB(0, 0, 255))) return false;
          }
          return p.above == list && p.below == list;
        };
        const bool shown = Driver::WaitFor([&] {
          IconCentre(d, 0, x, y);
          for (std::size_t i = 0; i < 3; ++i) {
            const int dy = -12 + 12 * static_cast<int>(i);
            seen.left[i] = d.Pixel(x - 28, y + dy);
            seen.right[i] = d.Pixel(x + 28, y + dy);
          }
          seen.above = d.Pixel(x, y - 20);
          seen.below = d.Pixel(x, y + 20);
          return whole(seen);
        });
        d.SaveShot(shown ? "browser_photo_large_headless.png" : "browser_photo_large_headless_failed.png");
        EXPECT_TRUE(shown) << "at " << x << "," << y;
        for (std::size_t i = 0; i < 3; ++i) {
          EXPECT_TRUE(near(seen.left[i], RGB(255, 0, 0))) << "left half, row " << i;
          EXPECT_TRUE(near(seen.right[i], RGB(0, 0, 255))) << "right half, row " << i;
        }
        EXPECT_EQ(seen.above, list) << "above the picture";
        EXPECT_EQ(seen.below, list) << "below the picture";
      });
}

// 20,000 files on the audio page; the page changes as soon as the first rows show. The old listing
// stops, the other page's list is complete and holds none of the audio files, and the dialog
// answers at once throughout.
TEST_F(BrowserTest, APageChangeDuringALongListingStartsTheNewListingWithoutBlocking) {
  const fs::path audio = session_.HostPath("NAND Flash/Audio");
  fs::create_directories(audio);
  for (int i = 0; i < 20000; ++i) std::ofstream(audio / ("song" + std::to_string(i) + ".mp3"));
  Touch("NAND Flash/Other/manual.pdf");
  Touch("NAND Flash/Other/sheet.xls");
  Run([] { return CFileSystem::ShowBrowserDlg(BROWSER_AUDIO); },
      [](Driver& d) {
        ASSERT_TRUE(Driver::WaitFor([&] { return d.Count() > 0; }, 10000ms));
        const int before = d.Count();
        Driver::Tap(POINT{kTitleArea.left + 3 * kTitleWidth + kTitleWidth / 2, kTitleArea.top + 25});
        EXPECT_LT(before, 20000) << "the page changed only after the listing had ended";
        auto slowest = std::chrono::steady_clock::duration::zero();
        const bool listed = Driver::WaitFor([&] {
          const auto start = std::chrono::steady_clock::now();
          ::SendMessage(d.dialog(), WM_NULL, 0, 0);
          slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
          return d.Names() == std::vector<std::wstring>{L"manual.pdf", L"sheet.xls"};
        });
        EXPECT_TRUE(listed) << d.Count() << " rows";
        EXPECT_LT(slowest, 100ms) << "the dialog's thread was held up";
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(d.Count(), 2) << "rows of the old listing arrived after the change";
      });
}

}  // namespace
}  // namespace vemo::file::testing
