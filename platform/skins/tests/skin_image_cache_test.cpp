// The decoded skin images a process keeps: each file decoded once while it stays the same, every
// load a bitmap of its own, and a budget that lets the images used longest ago go.
#include <gdi/gdi.h>
#include <gtest/gtest.h>
#include <imaging/imaging.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "encoders.h"
#include "skin_image.h"

namespace fs = std::filesystem;
using vemo::skins::SkinImageCache;

namespace {

class SkinImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vemo-skincache-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A PNG of width x height in one colour.
  fs::path Write(const std::string& name, int width, int height, COLORREF colour) {
    vemo::imaging::Image image = vemo::imaging::testkit::MakePattern(width, height);
    cairo_t* cr = cairo_create(image.surface());
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    const auto bytes = vemo::imaging::testkit::EncodePng(image.surface());
    const fs::path file = folder_ / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

  // A cache whose decodes are counted by file name.
  SkinImageCache Counting(std::size_t budget = SkinImageCache::kDefaultBudgetBytes) {
    return SkinImageCache(budget, [this](const fs::path& file) {
      ++decodes_[file.filename().string()];
      return vemo::skins::DecodeSkinFile(file);
    });
  }

  fs::path folder_;
  std::map<std::string, int> decodes_;
};

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

void Paint(HBITMAP bitmap, COLORREF colour) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(colour);
  RECT all{0, 0, 100, 100};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, old);
  DeleteDC(dc);
}

// The home screen loads its button face once for every face it makes; a caller draws into its own.
TEST_F(SkinImageCacheTest, DecodesAFileOnceAndEveryLoadOwnsItsPixels) {
  const fs::path face = Write("FACE.png", 28, 6, RGB(10, 20, 30));
  SkinImageCache cache = Counting();
  HBITMAP first = cache.Load(face);
  ASSERT_NE(first, nullptr);
  Paint(first, RGB(200, 0, 0));
  for (int n = 0; n < 11; ++n) {
    HBITMAP again = cache.Load(face);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(PixelOf(again, 27, 5), RGB(10, 20, 30)) << "load " << n;
    DeleteObject(again);
  }
  EXPECT_EQ(PixelOf(first, 0, 0), RGB(200, 0, 0));
  DeleteObject(first);
  EXPECT_EQ(decodes_["FACE.png"], 1);
}

TEST_F(SkinImageCacheTest, AFileThatChangedIsDecodedAgain) {
  const fs::path file = Write("BACK.png", 8, 8, RGB(1, 2, 3));
  SkinImageCache cache = Counting();
  DeleteObject(cache.Load(file));
  Write("BACK.png", 8, 8, RGB(40, 50, 60));
  // The same size: only the time tells, and a file system may keep whole seconds.
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
  HBITMAP changed = cache.Load(file);
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(PixelOf(changed, 4, 4), RGB(40, 50, 60));
  DeleteObject(changed);
  EXPECT_EQ(decodes_["BACK.png"], 2);
}

TEST_F(SkinImageCacheTest, TheImageUsedLongestAgoGoesFirstAndTooLargeOnesAreNotKept) {
  // Room for two of these 10x10 images (40 bytes a row).
  const fs::path a = Write("A.png", 10, 10, RGB(1, 1, 1));
  const fs::path b = Write("B.png", 10, 10, RGB(2, 2, 2));
  const fs::path c = Write("C.png", 10, 10, RGB(3, 3, 3));
  const fs::path large = Write("LARGE.png", 30, 30, RGB(4, 4, 4));
  SkinImageCache cache = Counting(2 * 400);
  for (const fs::path& file : {a, b, a, c, a, large, large, b}) DeleteObject(cache.Load(file));
  EXPECT_EQ(decodes_["A.png"], 1);
  EXPECT_EQ(decodes_["B.png"], 2);  // it went for C
  EXPECT_EQ(decodes_["C.png"], 1);
  EXPECT_EQ(decodes_["LARGE.png"], 2);
}

TEST_F(SkinImageCacheTest, MissingOrUndecodableFilesGiveNull) {
  SkinImageCache cache = Counting();
  EXPECT_EQ(cache.Load(folder_ / "NONE.png"), nullptr);
  std::ofstream(folder_ / "BAD.png") << "not a picture";
  EXPECT_EQ(cache.Load(folder_ / "BAD.png"), nullptr);
  EXPECT_EQ(cache.Load(folder_ / "BAD.png"), nullptr);
}

}  // namespace
