#include "jotterel/picture_fit.h"

#include <imaging/imaging.h>

#include <gtest/gtest.h>

#include "encoders.h"

namespace vemo::jotterel {
namespace {

TEST(PictureFit, TouchesTwoEdgesAndCentresOnTheOther) {
  struct Case {
    int width, height;
    RECT expected;
  };
  for (const Case& c : {
           Case{1600, 1200, {80, 0, 720, 480}},
           Case{1000, 200, {0, 160, 800, 320}},
           Case{800, 480, {0, 0, 800, 480}},
           Case{10, 6, {0, 0, 800, 480}},       // small pictures are scaled up
           Case{480, 800, {256, 0, 544, 480}},  // portrait
           Case{1, 1000, {400, 0, 400, 480}},   // a line: nothing left across
           Case{5000, 1, {0, 240, 800, 240}},
           Case{0x7FFFFFFF, 1, {0, 240, 800, 240}},  // wider than a screen's width in ints
           Case{1, 0x7FFFFFFF, {400, 0, 400, 480}},
           Case{0, 10, {0, 0, 0, 0}},
           Case{10, -1, {0, 0, 0, 0}},
       }) {
    const RECT r = FitPicture(c.width, c.height);
    EXPECT_EQ(r.left, c.expected.left) << c.width << "x" << c.height;
    EXPECT_EQ(r.top, c.expected.top) << c.width << "x" << c.height;
    EXPECT_EQ(r.right, c.expected.right) << c.width << "x" << c.height;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.width << "x" << c.height;
  }
}

TEST(PictureFit, SizeComesFromTheHeaderOfEachFormat) {
  const imaging::Image pattern = imaging::testkit::MakePattern(37, 23);
  const auto jpeg = imaging::testkit::EncodeJpeg(pattern.surface());
  const auto progressive = imaging::testkit::EncodeJpeg(pattern.surface(), 80, true);
  const auto png = imaging::testkit::EncodePng(pattern.surface());
  const auto bmp24 = imaging::EncodeBmp(pattern.surface(), imaging::BmpLayout::BottomUp24);
  const auto bmp32 = imaging::EncodeBmp(pattern.surface(), imaging::BmpLayout::TopDown32);
  imaging::testkit::GifFrame frame;
  frame.screenWidth = frame.width = 37;
  frame.screenHeight = frame.height = 23;
  frame.indices.assign(37 * 23, 0);
  frame.palette = {RGB(1, 2, 3)};
  const auto gif = imaging::testkit::EncodeGif(frame);
  for (const auto* bytes : {&jpeg, &progressive, &png, &bmp24, &bmp32, &gif}) {
    const auto size = ProbePictureSize(*bytes);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->cx, 37);
    EXPECT_EQ(size->cy, 23);
    // Any cut before the size gives nothing, never a wrong size or a read past the end.
    for (std::size_t cut = 0; cut < 26 && cut < bytes->size(); ++cut) {
      const auto partial = ProbePictureSize(std::span(bytes->data(), cut));
      if (partial) {
        EXPECT_EQ(partial->cx, 37);
      }
    }
  }
}

TEST(PictureFit, NoSizeForWhatIsNotAPicture) {
  const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
  EXPECT_FALSE(ProbePictureSize(text));
  EXPECT_FALSE(ProbePictureSize({}));
  // A JPEG whose first segment claims a length running past the end.
  const std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0, 0, 0};
  EXPECT_FALSE(ProbePictureSize(jpeg));
  // A JPEG frame header declaring zero lines.
  const std::vector<std::uint8_t> empty{0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 0, 0, 10, 1, 1, 0x11, 0};
  EXPECT_FALSE(ProbePictureSize(empty));
}

}  // namespace
}  // namespace vemo::jotterel
