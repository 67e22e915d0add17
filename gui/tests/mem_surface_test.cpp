/*
 * Checks an off-screen drawing surface against real GDI handles and real files. The first tests
 * follow bitmap ownership: a loaded bitmap belongs to the surface, which deletes it when another
 * displaces it or the surface goes. The SaveToBmp tests each work in a scratch directory and
 * compare what lands on disk. Where the target file already exists, a ScopedAnswer has to be alive
 * during the save, since it supplies the reply through the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gui/mem_surface.h>

namespace {

HBITMAP MakeBitmap(int w, int h) { return CreateBitmap(w, h, 1, 32, nullptr); }

// GetObject fills a BITMAP and returns its size for a live handle, but returns 0 once the bitmap
// is deleted, so deletion shows without asking the surface.
bool IsLiveBitmap(HBITMAP b) {
  BITMAP info{};
  return GetObject(b, sizeof info, &info) == static_cast<int>(sizeof info);
}

TEST(MemSurface, NullArgumentsChangeNothing) {
  CMemSurface surface;
  surface.Create(nullptr);
  surface.Create(nullptr, 10, 10);
  EXPECT_EQ(surface.GetHandle(), nullptr);
  // GetDC hands out an object even while no device context is behind it; a non-null result does
  // not mean there is something to draw on.
  EXPECT_NE(surface.GetDC(), nullptr);
  surface.Release();  // safe on an empty surface

  CDC screen;
  surface.Create(&screen);
  HBITMAP first = MakeBitmap(30, 20);
  surface.LoadBitmapW(first);
  surface.LoadBitmapW(nullptr);
  EXPECT_EQ(surface.GetWidth(), 30);
  EXPECT_EQ(surface.GetHeight(), 20);
  EXPECT_EQ(GetCurrentObject(surface.GetHandle(), OBJ_BITMAP), reinterpret_cast<HGDIOBJ>(first));
}

TEST(MemSurface, TakesBitmapsOverAndDeletesThemWhenDisplacedOrReleased) {
  HBITMAP first = MakeBitmap(4, 4), second = MakeBitmap(8, 2);
  {
    // The inner scope ends the surface's life before the last check, so its destructor is what
    // must delete the second bitmap.
    CMemSurface surface;
    CDC screen;
    surface.Create(&screen);
    surface.LoadBitmapW(first);
    surface.LoadBitmapW(second);
    EXPECT_FALSE(IsLiveBitmap(first));
    EXPECT_TRUE(IsLiveBitmap(second));
    EXPECT_EQ(surface.GetWidth(), 8);
    EXPECT_EQ(surface.GetHeight(), 2);
  }
  EXPECT_FALSE(IsLiveBitmap(second));
}

TEST(MemSurface, SizedCreateKeepsItsOwnBitmapUntilALoadedOneReplacesIt) {
  CMemSurface surface;
  CDC screen;
  surface.Create(&screen, 16, 9);
  EXPECT_EQ(surface.GetWidth(), 16);
  surface.GetDC()->FillSolidRect(0, 0, 16, 9, RGB(10, 20, 30));
  // (15, 8) is the last pixel of a 16 x 9 area, so this also proves the height, which is not asked
  // for separately.
  EXPECT_EQ(surface.GetDC()->GetPixel(15, 8), RGB(10, 20, 30));
  surface.LoadBitmapW(MakeBitmap(3, 3));
  EXPECT_EQ(surface.GetWidth(), 3);
}

class SaveToBmp : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("vemo-bmp-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // A file that cannot be opened gives an empty vector, so a save that wrote nothing fails the
  // comparison.
  std::vector<unsigned char> Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path dir_;
};

TEST_F(SaveToBmp, TwoByOneSurfaceGivesTheGoldenBytes) {
  CMemSurface surface;
  CDC screen;
  surface.Create(&screen, 2, 1);
  surface.GetDC()->SetPixel(0, 0, RGB(0x11, 0x22, 0x33));
  surface.GetDC()->SetPixel(1, 0, RGB(0xAA, 0xBB, 0xCC));
  const auto path = dir_ / "two.bmp";
  surface.SaveToBmp(CString(path.wstring()));
  // The size 62 is 14 + 40 header bytes plus two pixels of 4 bytes, and pixels start at 54. The
  // negative height means rows run top-down. Colours are stored blue first, so RGB(0x11, 0x22,
  // 0x33) becomes 33 22 11 00.
  const std::vector<unsigned char> expected = {
      'B', 'M', 62, 0, 0, 0, 0, 0, 0,    0,    54,   0,    0,    0,              // file header
      40,  0,   0,  0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1,    0,    32,   0,  // width 2, height -1
      0,   0,   0,  0, 0, 0, 0, 0, 0,    0,    0,    0,    0,    0,    0,    0,
      0,   0,   0,  0, 0, 0, 0, 0, 0x33, 0x22, 0x11, 0,    0xCC, 0xBB, 0xAA, 0};
  EXPECT_EQ(Read(path), expected);
}

// Answers the question about replacing a file, as nobody is there to tap the message box.
class ScopedAnswer {
 public:
  explicit ScopedAnswer(const char* answer) { ::setenv("VEMO_MESSAGE_BOX_ANSWER", answer, 1); }
  ~ScopedAnswer() { ::unsetenv("VEMO_MESSAGE_BOX_ANSWER"); }
  ScopedAnswer(const ScopedAnswer&) = delete;
  ScopedAnswer& operator=(const ScopedAnswer&) = delete;
};

TEST_F(SaveToBmp, AnExistingFileIsNotReplacedWithoutAYes) {
  const ScopedAnswer no("no");
  const auto path = dir_ / "kept.bmp";
  // The temporary stream closes at the end of the statement, so "old" is on disk before the save
  // looks for the file.
  std::ofstream(path) << "old";
  CMemSurface surface;
  CDC screen;
  surface.Create(&screen, 2, 1);
  surface.SaveToBmp(CString(path.wstring()));
  EXPECT_EQ(Read(path), (std::vector<unsigned char>{'o', 'l', 'd'}));
}

TEST_F(SaveToBmp, AYesReplacesAnExistingFile) {
  const ScopedAnswer yes("yes");
  const auto path = dir_ / "replaced.bmp";
  std::ofstream(path) << "old";
  CMemSurface surface;
  CDC screen;
  surface.Create(&screen, 2, 1);
  surface.SaveToBmp(CString(path.wstring()));
  const auto bytes = Read(path);
  // Stops the test here if the file is too short, as the next lines index into it.
  ASSERT_GT(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
}

}  // namespace
