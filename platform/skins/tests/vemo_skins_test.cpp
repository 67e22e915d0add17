// The skin library as programs use it, over a store that records what it keeps and tells, with the
// generated default skin installed in a private session.
#include <skins/skin_store.h>
#include <skins/vemo_skins.h>

#include <gdi/gdi.h>
#include <gdi/surface.h>
#include <gtest/gtest.h>
#include <support/scoped_session.h>

#include <filesystem>
#include <utility>

#include <imaging/imaging.h>

#include "encoders.h"
#include "fake_store.h"
#include "inventory.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own copy of the generated skins and strings, and a store whose recorded
// values and broadcasts the test can read.
class SkinsTest : public vemo::test::SessionTest {
 protected:
  // The files are copied into the session, so a test may add a skin of its own without changing
  // the generated output.
  void SetUp() override {
    const fs::path home = session_.HostPath("Vemo");
    fs::create_directories(home);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
    vemo::skins::UseSkinStore(&store_);
  }

  // The store is a member of the fixture and dies with it after this call, so the library must let
  // go of the pointer first.
  void TearDown() override { vemo::skins::UseSkinStore(nullptr); }

  vemo::skins::test::FakeStore store_;
};

// Gives 0 by 0 when GetObject cannot fill a whole BITMAP, so a bad handle shows up as a wrong
// size.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (GetObject(bitmap, sizeof info, &info) != sizeof info) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

TEST_F(SkinsTest, EveryImageOfTheDefaultSkinLoadsAsABitmapOfItsSize) {
  CVemoSkins::Init();
  const auto specs = vemo::skingen::ReadInventory(fs::path(SKINGEN_SOURCE_DIR) / "inventory.txt");
  // The fixed count keeps a short or empty inventory from passing with few or no images checked.
  // It has to follow when images are added or removed.
  ASSERT_EQ(specs.size(), 104u);
  for (const auto& spec : specs) {
    std::vector<std::string> names = {spec.name};
    // The focus form is a second image under its own name and must have the same size as the plain
    // one.
    if (spec.HasFocusForm()) names.push_back(vemo::skingen::FocusName(spec.name));
    for (const auto& name : names) {
      // Widens byte by byte, which is right only while image names are plain ASCII.
      const std::wstring wide(name.begin(), name.end());
      HBITMAP bitmap = CVemoSkins::LoadBitmapW(wide.c_str(), 0);
      ASSERT_NE(bitmap, nullptr) << name;
      const SIZE size = BitmapSize(bitmap);
      EXPECT_EQ(size.cx, spec.width) << name;
      EXPECT_EQ(size.cy, spec.height) << name;
      EXPECT_TRUE(DeleteObject(bitmap)) << name;
    }
  }
}

TEST_F(SkinsTest, ImagesAreFoundInAnyCaseAndMissingOnesGiveNull) {
  HBITMAP close = CVemoSkins::LoadBitmapW(L"Close", 0);
  HBITMAP min = CVemoSkins::LoadBitmapW(L"min", 0);
  EXPECT_NE(close, nullptr);
  EXPECT_NE(min, nullptr);
  DeleteObject(close);
  DeleteObject(min);
  EXPECT_EQ(CVemoSkins::LoadBitmapW(L"NO_SUCH_IMAGE", 0), nullptr);
  // A name with parent folder steps must give null just like an unknown one.
  EXPECT_EQ(CVemoSkins::LoadBitmapW(L"..\\..\\Strings\\0", 0), nullptr);
  EXPECT_EQ(CVemoSkins::LoadBitmapW(nullptr, 0), nullptr);
}

TEST_F(SkinsTest, TransparentPixelsAreMagenta) {
  HBITMAP button = CVemoSkins::LoadBitmapW(L"KEY_OK", 0);
  ASSERT_NE(button, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, button);
  // The corner lies outside the button's shape and must come back as the magenta key colour, while
  // a point further in must not.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 255));
  EXPECT_NE(GetPixel(dc, 48, 35), RGB(255, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(button);
}

TEST_F(SkinsTest, ColourWordsComeFromTheSkin) {
  const SKIN_INFO* info = CVemoSkins::GetSkinInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->crMainButtonFocus, 0x0000B4FFu);
  EXPECT_EQ(info->crSetupListBk, 0x00F4EAE4u);
  EXPECT_EQ(info->Word(82), 0x00FFC896u);
}

TEST_F(SkinsTest, SetLanguageStoresItTellsEveryProgramAndSwitchesTexts) {
  EXPECT_EQ(CVemoSkins::GetLanguage(), VEMO_LANG_ENGLISH);
  EXPECT_STREQ(GetString(104), L"OK");
  CVemoSkins::SetLanguage(VEMO_LANG_CHINESE);
  EXPECT_EQ(store_.params[L"language"], 1);
  // Reading through exchange also sets the counter back to zero, so a later check would count only
  // newer broadcasts.
  EXPECT_EQ(std::exchange(store_.broadcasts, 0), 1);
  EXPECT_STREQ(GetString(104), L"确定");
  EXPECT_STREQ(CVemoSkins::GetString(25), L"星期日");
  // The second argument lists the conversions the caller will pass arguments for: %02d:%02d takes
  // two ints, hence dd.
  EXPECT_STREQ(GetFormatString(221, "dd"), L"通话中 %02d:%02d");
  // Languages without a table of their own read English.
  CVemoSkins::SetLanguage(VEMO_LANG_RUSSIAN);
  EXPECT_STREQ(GetString(104), L"OK");
  // This text also comes from the English table, where the language's name is written in Russian.
  EXPECT_STREQ(GetString(4), L"Русский");
}

TEST_F(SkinsTest, SetSkinStoresTheOneBasedNumber) {
  // Callers count skins from 0 and the store from 1, so skin 0 is kept as 1.
  CVemoSkins::SetSkin(0);
  EXPECT_EQ(store_.params[L"selected_skin"], 1);
  EXPECT_EQ(std::exchange(store_.broadcasts, 0), 1);
  CVemoSkins::SetSkin(3);  // no such skin
  // A refused number leaves the stored skin as it was and sends no broadcast.
  EXPECT_EQ(store_.params[L"selected_skin"], 1);
  EXPECT_EQ(std::exchange(store_.broadcasts, 0), 0);
}

TEST_F(SkinsTest, TimeZonesHaveLabelsInBothLanguages) {
  ASSERT_EQ(CVemoSkins::GetTimeZoneCount(), 72);
  // Called for what it leaves in the store, not for its result.
  CVemoSkins::GetTimeZoneIndex();
  EXPECT_EQ(store_.params[L"time_zone"], -1);  // no zone chosen: the host's
  for (int i = 0; i < CVemoSkins::GetTimeZoneCount(); ++i) {
    const int id = CVemoSkins::GetTimeZoneStringID(i);
    EXPECT_EQ(std::wstring_view(GetString(id)).substr(0, 4), L"(UTC") << i;
  }
  // Valid indices run from 0 to 71, so 72 is the first one past the end and gives string id 0.
  EXPECT_EQ(CVemoSkins::GetTimeZoneStringID(72), 0);
  CVemoSkins::SetTimeZone(24);
  EXPECT_EQ(CVemoSkins::GetTimeZoneIndex(), 24);
  EXPECT_EQ(store_.params[L"time_zone"], 24);
}

TEST_F(SkinsTest, VerticalGradientRunsFromTopToBottomColour) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 100);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT rect{0, 0, 4, 100};
  CVemoSkins::VerticalGradientFill(dc, &rect, RGB(0, 0, 200), RGB(200, 0, 0));
  // The tolerances leave room for either way of stepping: red in row 99 is 198 when divided by 100
  // rows and 200 when divided by 99 steps. Halfway down, it is about 100.
  EXPECT_NEAR(GetBValue(GetPixel(dc, 2, 0)), 200, 4);
  EXPECT_NEAR(GetRValue(GetPixel(dc, 2, 99)), 200, 4);
  EXPECT_NEAR(GetRValue(GetPixel(dc, 2, 50)), 100, 8);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// A solid picture as a cairo surface, for writing test files.
cairo_surface_t* SolidSurface(int width, int height, double r, double g, double b) {
  // The caller owns the surface and must destroy it. The flush finishes pending drawing before an
  // encoder reads the pixels.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

TEST_F(SkinsTest, BmpImagesOfAnotherSkinLoadAfterSetSkin) {
  cairo_surface_t* green = SolidSurface(30, 20, 0, 1, 0);
  const fs::path second = session_.HostPath("Vemo/Skins/2/images");
  fs::create_directories(second);
  ASSERT_TRUE(vemo::imaging::WriteBmpFile(second / "Extra.bmp", green, vemo::imaging::BmpLayout::BottomUp24));
  cairo_surface_destroy(green);
  // Skin 1 is still selected, so the new file in folder 2 must not be found yet.
  EXPECT_EQ(CVemoSkins::LoadBitmapW(L"EXTRA", 0), nullptr);
  // Index 1 selects folder 2. The file is Extra.bmp but is asked for as EXTRA, so the lookup
  // ignores case here too.
  CVemoSkins::SetSkin(1);
  EXPECT_EQ(store_.params[L"selected_skin"], 2);
  HBITMAP extra = CVemoSkins::LoadBitmapW(L"EXTRA", 0);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(BitmapSize(extra).cx, 30);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, extra);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 255, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(extra);
  EXPECT_EQ(CVemoSkins::LoadBitmapW(L"KEY_OK", 0), nullptr);  // skin 2 has only its own images
}

TEST_F(SkinsTest, DrawImageScalesAJpegOrBmpFileIntoTheRectangle) {
  cairo_surface_t* red = SolidSurface(64, 48, 1, 0, 0);
  const auto jpeg = vemo::imaging::testkit::EncodeJpeg(red);
  session_.WriteFile("Vemo/Photo/Cover.jpg", std::string(jpeg.begin(), jpeg.end()));
  cairo_surface_t* blue = SolidSurface(8, 8, 0, 0, 1);
  ASSERT_TRUE(vemo::imaging::WriteBmpFile(session_.HostPath("Vemo/Photo/Cover.bmp"), blue,
                                          vemo::imaging::BmpLayout::BottomUp24));
  cairo_surface_destroy(red);
  cairo_surface_destroy(blue);

  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(dc, 300, 200);
  HGDIOBJ old = SelectObject(dc, target);
  // The rectangle reaches past the 300 by 200 target, so the drawing is clipped at the right and
  // bottom. It is 200 by 160 for a 64 by 48 picture: keeping the proportions would fill only 150
  // rows, and the near-corner check below tells stretching from centred fitting.
  const RECT cover{120, 75, 320, 235};
  EXPECT_EQ(CVemoSkins::DrawImage(dc, &cover, L"\\Vemo\\photo\\cover.JPG", nullptr, 0), 1);
  // JPEG is lossy, so red is compared with a tolerance; the BMP further down must match exactly.
  EXPECT_NEAR(GetRValue(GetPixel(dc, 220, 155)), 255, 12);
  EXPECT_NEAR(GetRValue(GetPixel(dc, 121, 76)), 255, 12);  // stretched to the corners
  EXPECT_EQ(GetPixel(dc, 119, 74), RGB(0, 0, 0));          // nothing outside
  const RECT small{0, 0, 50, 50};
  EXPECT_EQ(CVemoSkins::DrawImage(dc, &small, L"\\Vemo\\Photo\\Cover.bmp", nullptr, 0), 1);
  EXPECT_EQ(GetPixel(dc, 25, 25), RGB(0, 0, 255));
  // A missing file, a path that climbs out of the session and a null path all give 0.
  EXPECT_EQ(CVemoSkins::DrawImage(dc, &small, L"\\Vemo\\Photo\\Missing.jpg", nullptr, 0), 0);
  EXPECT_EQ(CVemoSkins::DrawImage(dc, &small, L"\\Vemo\\..\\..\\etc\\passwd", nullptr, 0), 0);
  EXPECT_EQ(CVemoSkins::DrawImage(dc, &small, nullptr, nullptr, 0), 0);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
}

}  // namespace
