// Image lists: cutting a strip into images, masks by bitmap and by colour, the background colour,
// blending, removing and replacing, checked by the pixels drawn onto a canvas.
#include <controls/imagelist.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include <gdi/gdi.h>
#include <gtest/gtest.h>

#include "controls_fixture.h"

namespace vemo::controls::testing {
namespace {

// Checks image lists by drawing their images onto a small canvas and reading pixels back. Strip
// makes the source bitmaps, each image a solid fill inside a one-pixel frame, and the frame is
// usually the colour to be masked out. Canvas then needs two samples: Edge shows what happened to
// the masked frame, Middle which image was drawn. The tests own the bitmaps and the lists
// separately and release both themselves.
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr int kSize = 8;

// A COLORREF keeps red in its lowest byte, while a 32-bit bitmap pixel keeps blue there, so the
// two swap places. RGB(255, 0, 0) is 0x0000FF and becomes 0xFF0000.
std::uint32_t Word(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A strip of square images of kSize, each a solid colour with a one-pixel frame of another.
HBITMAP Strip(const std::vector<COLORREF>& fills, COLORREF frame) {
  const int width = kSize * static_cast<int>(fills.size());
  std::vector<std::uint32_t> bits(static_cast<std::size_t>(width * kSize));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < width; ++x) {
      // The position within its own image, so that each image gets a full frame. At x = 8 the
      // second image starts with local = 0 and x / kSize = 1.
      const int local = x % kSize;
      const bool edge = local == 0 || local == kSize - 1 || y == 0 || y == kSize - 1;
      bits[static_cast<std::size_t>(y * width + x)] = Word(edge ? frame : fills[static_cast<std::size_t>(x / kSize)]);
    }
  }
  // CreateBitmap copies the pixels, so the vector may go out of scope. The caller must delete the
  // bitmap.
  return CreateBitmap(width, kSize, 1, 32, bits.data());
}

// A canvas of one colour to draw on and read back.
class Canvas {
 public:
  explicit Canvas(COLORREF fill) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSize;
    // A negative height makes the rows run from the top down.
    info.bmiHeader.biHeight = -kSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    // The previous bitmap is kept because the destructor has to put it back before it can delete
    // this one.
    old_ = SelectObject(dc_, bitmap_);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) SetPixel(dc_, x, y, fill);
    }
  }
  ~Canvas() {
    // The order matters: a bitmap should not be deleted while it is selected into a device
    // context.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  // The corner belongs to the frame of an image drawn at 0, 0.
  COLORREF Edge() const { return GetPixel(dc_, 0, 0); }
  // The point 4, 4 lies well inside the frame, on the fill.
  COLORREF Middle() const { return GetPixel(dc_, kSize / 2, kSize / 2); }

 private:
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

struct DrawCase {
  const char* name;
  UINT flags;
  bool mask_by_colour;  // else a mask bitmap clears the frame
  COLORREF list_background;
  UINT style;
  COLORREF edge;  // what the frame pixels show on a green canvas
};

TEST(ImageListTest, MaskedImagesKeepWhatLiesUnderTheirClearPixels) {
  const DrawCase cases[] = {
      {"mask colour, transparent", ILC_COLOR24 | ILC_MASK, true, CLR_NONE, ILD_NORMAL, kGreen},
      {"mask bitmap, transparent", ILC_COLOR24 | ILC_MASK, false, CLR_NONE, ILD_NORMAL, kGreen},
      {"background colour fills the clear pixels", ILC_COLOR24 | ILC_MASK, true, kBlue, ILD_NORMAL, kBlue},
      {"ILD_TRANSPARENT ignores the background colour", ILC_COLOR24 | ILC_MASK, true, kBlue, ILD_TRANSPARENT, kGreen},
      {"a list without masks draws every pixel", ILC_COLOR24, true, CLR_NONE, ILD_NORMAL, kMagenta},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HIMAGELIST list = ImageList_Create(kSize, kSize, c.flags, 2, 2);
    ASSERT_NE(list, nullptr);
    ImageList_SetBkColor(list, c.list_background);
    const HBITMAP image = Strip({kRed}, kMagenta);
    // In a mask, black marks pixels to draw and white marks clear ones, so this clears the frame
    // just as the magenta mask colour does.
    const HBITMAP mask = Strip({RGB(0, 0, 0)}, RGB(255, 255, 255));
    // Both ways give the same shape, so the expected edge depends only on the flags, the
    // background colour and the draw style.
    const int index = c.mask_by_colour ? ImageList_AddMasked(list, image, kMagenta) : ImageList_Add(list, image, mask);
    EXPECT_EQ(index, 0);
    Canvas canvas(kGreen);
    ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc(), 0, 0, c.style));
    EXPECT_EQ(canvas.Edge(), c.edge);
    EXPECT_EQ(canvas.Middle(), kRed);
    DeleteObject(image);
    DeleteObject(mask);
    ImageList_Destroy(list);
  }
}

TEST(ImageListTest, AStripBecomesOneImagePerWidthAndRemovingShiftsTheRest) {
  // Room for four images at first, growing by four. The two strips bring six, so the second one
  // makes the list grow.
  const HIMAGELIST list = ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, 4, 4);
  const HBITMAP strip = Strip({kRed, kBlue, kGreen}, kMagenta);
  EXPECT_EQ(ImageList_AddMasked(list, strip, kMagenta), 0);
  EXPECT_EQ(ImageList_AddMasked(list, strip, kMagenta), 3) << "the index of the first image added";
  EXPECT_EQ(ImageList_GetImageCount(list), 6);

  // Red, blue, green, red, blue, green becomes blue, green, red, blue, green, with valid indices 0
  // to 4.
  ASSERT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 5);
  Canvas canvas(RGB(255, 255, 255));
  ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_NORMAL);
  EXPECT_EQ(canvas.Middle(), kBlue) << "the second image moved to the front";

  // Index 5 was valid before the removal and is now one past the end.
  EXPECT_FALSE(ImageList_Remove(list, 5));
  EXPECT_FALSE(ImageList_Draw(list, 5, canvas.dc(), 0, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Draw(list, -1, canvas.dc(), 0, 0, ILD_NORMAL));

  const HBITMAP red = Strip({kRed}, kMagenta);
  // Index 1 held green and the canvas still shows blue from the last successful draw, so red can
  // only come from the replacement.
  ASSERT_TRUE(ImageList_Replace(list, 1, red, nullptr));
  ImageList_Draw(list, 1, canvas.dc(), 0, 0, ILD_NORMAL);
  EXPECT_EQ(canvas.Middle(), kRed);
  EXPECT_FALSE(ImageList_Replace(list, 9, red, nullptr));

  // For removal -1 means the whole list, although drawing refuses it as an index.
  ASSERT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  DeleteObject(strip);
  DeleteObject(red);
  ImageList_Destroy(list);
}

TEST(ImageListTest, SelectedDrawingBlendsWithTheHighlight) {
  const HIMAGELIST list = ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, 1, 1);
  // White has equal red and blue, so a difference between them after drawing comes from the
  // highlight.
  const HBITMAP image = Strip({RGB(255, 255, 255)}, kMagenta);
  ImageList_AddMasked(list, image, kMagenta);
  Canvas canvas(kGreen);
  ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_SELECTED);
  const COLORREF mixed = canvas.Middle();
  EXPECT_NE(mixed, RGB(255, 255, 255));
  EXPECT_GT(GetBValue(mixed), GetRValue(mixed)) << "leans towards the highlight";
  EXPECT_EQ(canvas.Edge(), kGreen) << "clear pixels stay clear";
  DeleteObject(image);
  ImageList_Destroy(list);
}

TEST(ImageListTest, AWorkerMayFillAListWhileItsOwnerDrawsFromIt) {
  // Room for one image, growing by one, so the worker's additions keep enlarging the list while it
  // is being drawn from.
  const HIMAGELIST list = ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, 1, 1);
  const HBITMAP strip = Strip({kRed}, kMagenta);
  ImageList_AddMasked(list, strip, kMagenta);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < 300; ++i) ImageList_AddMasked(list, strip, kMagenta);
    // Emptying the list halfway makes it shrink under the drawing thread as well as grow.
    ImageList_Remove(list, -1);
    for (int i = 0; i < 300; ++i) ImageList_AddMasked(list, strip, kMagenta);
    // Set last, so the owner keeps drawing for as long as the worker changes the list.
    done = true;
  });
  // The list may be emptied between reading its count and drawing, which leaves the index out of
  // range. A draw in the loop may therefore fail, and its result is not checked.
  Canvas canvas(kGreen);
  while (!done) ImageList_Draw(list, ImageList_GetImageCount(list) / 2, canvas.dc(), 0, 0, ILD_NORMAL);
  // The exact count is read only after the join. The first image and the first 300 were removed,
  // so the second 300 remain, with 299 as the last index.
  worker.join();
  EXPECT_EQ(ImageList_GetImageCount(list), 300);
  ASSERT_TRUE(ImageList_Draw(list, 299, canvas.dc(), 0, 0, ILD_NORMAL));
  EXPECT_EQ(canvas.Middle(), kRed);
  EXPECT_EQ(canvas.Edge(), kGreen);
  DeleteObject(strip);
  ImageList_Destroy(list);
}

TEST(ImageListTest, RefusesEmptySizesAndNullLists) {
  // A width of zero is refused even though the height is valid.
  EXPECT_EQ(ImageList_Create(0, 32, ILC_MASK, 1, 1), nullptr);
  // A null list counts as empty, while adding to it gives -1, since 0 would be a valid index.
  EXPECT_EQ(ImageList_GetImageCount(nullptr), 0);
  EXPECT_EQ(ImageList_Add(nullptr, nullptr, nullptr), -1);
  EXPECT_FALSE(ImageList_Destroy(nullptr));
}

}  // namespace
}  // namespace vemo::controls::testing
