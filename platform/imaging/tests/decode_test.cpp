/*
 * Checks the imaging decoder by building encoded files in memory, decoding them and comparing
 * status, format, size and pixels with what is known of the source picture. Good input comes from
 * the testkit encoders, the BMP writer or bmpFile, which assembles a file byte by byte. Bad input
 * is mostly a good file that is then cut short or has bytes overwritten, so that a refusal can be
 * traced to that change. Later tests cover reduced-scale decoding, the fitting arithmetic, drawing
 * into a device context and the exact bytes of a written BMP. The tests share helpers but no
 * state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gdi/drawutil.h>

#include "encoders.h"

namespace vemo::imaging {
namespace {

using Bytes = std::vector<std::uint8_t>;
// The colour expected wherever a picture is transparent and the caller chose no transparentColour.
constexpr COLORREF kKey = RGB(255, 0, 255);

// Takes the worst of the three channels, not their sum, so a tolerance bounds each channel by
// itself: (255, 0, 0) against (250, 8, 0) gives 8.
int channelDistance(COLORREF a, COLORREF b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

// The largest channel difference between two pictures of one size.
int maxDistance(const Image& a, const Image& b) {
  // An empty first picture leaves this at 0, the same answer as a perfect match, so callers check
  // the status or the size first.
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) worst = std::max(worst, channelDistance(a.pixel(x, y), b.pixel(x, y)));
  return worst;
}

// Gives diagonal stripes of four colours, since the index depends on x + y. The frame fills its
// screen; a test that wants it placed inside a larger one changes the screen size and the offsets
// afterwards. Indices are pushed row by row, the order in which EncodeGif slices them into lines.
testkit::GifFrame checkerGif(int width, int height) {
  testkit::GifFrame f;
  f.screenWidth = f.width = width;
  f.screenHeight = f.height = height;
  f.palette = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0), RGB(10, 20, 30)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) f.indices.push_back(static_cast<std::uint8_t>((x + y) % 4));
  return f;
}

TEST(Decode, EveryFormatRoundTrips) {
  // An odd width makes row padding matter: 37 pixels of three bytes are 111 bytes, stored as 112.
  const Image pattern = testkit::MakePattern(37, 23);
  struct Case {
    const char* name;
    Bytes bytes;
    ImageFormat format;
    int tolerance;
  };
  const Case cases[] = {
      {"bmp24", EncodeBmp(pattern.surface(), BmpLayout::BottomUp24), ImageFormat::Bmp, 0},
      {"bmp32", EncodeBmp(pattern.surface(), BmpLayout::TopDown32), ImageFormat::Bmp, 0},
      {"png", testkit::EncodePng(pattern.surface()), ImageFormat::Png, 0},
      {"jpeg", testkit::EncodeJpeg(pattern.surface(), 95), ImageFormat::Jpeg, 48},  // chroma is halved
      {"jpeg-progressive", testkit::EncodeJpeg(pattern.surface(), 95, true), ImageFormat::Jpeg, 48},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.bytes);
    ASSERT_TRUE(d.ok()) << c.name << ": " << ToString(d.status);
    EXPECT_EQ(d.format, c.format) << c.name;
    // Both sizes must be asserted before maxDistance, which reads the pattern at the decoded
    // picture's coordinates.
    ASSERT_EQ(d.image.width(), 37) << c.name;
    ASSERT_EQ(d.image.height(), 23) << c.name;
    EXPECT_LE(maxDistance(d.image, pattern), c.tolerance) << c.name;
  }
}

TEST(Decode, CmykJpegBecomesRgb) {
  // 16 x 8: left half no ink at all, right half full magenta and yellow (red).
  std::vector<std::uint8_t> cmyk;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool red = x >= 8;
      // The samples are inverted: 255 is no ink and 0 is full ink. Four times 255 is therefore
      // white, and 255, 0, 0, 255 is magenta plus yellow, which is red.
      cmyk.insert(cmyk.end(),
                  {255, static_cast<std::uint8_t>(red ? 0 : 255), static_cast<std::uint8_t>(red ? 0 : 255), 255});
    }
  const Decoded d = Decode(testkit::EncodeCmykJpeg(16, 8, cmyk));
  ASSERT_TRUE(d.ok()) << ToString(d.status);
  // The colours change at x = 8, on the border between two 8 x 8 blocks, so each half is a flat
  // block and little is lost to compression.
  EXPECT_LE(channelDistance(d.image.pixel(2, 4), RGB(255, 255, 255)), 8);
  EXPECT_LE(channelDistance(d.image.pixel(13, 4), RGB(255, 0, 0)), 8);
}

TEST(Decode, GifFirstFrameWithTransparencyAndPlacement) {
  testkit::GifFrame f = checkerGif(6, 5);
  f.transparent = 1;
  // The 6 x 5 frame now sits at (3, 2) on a 10 x 8 screen and covers x 3 to 8 and y 2 to 6. The
  // decoded picture has the size of the screen, not of the frame.
  f.screenWidth = 10;
  f.screenHeight = 8;
  f.left = 3;
  f.top = 2;
  // Interlacing changes the order of the rows in the file but not the picture, so both passes
  // share their expectations.
  for (bool interlaced : {false, true}) {
    f.interlaced = interlaced;
    const Decoded d = Decode(testkit::EncodeGif(f));
    ASSERT_TRUE(d.ok()) << ToString(d.status);
    EXPECT_EQ(d.format, ImageFormat::Gif);
    ASSERT_EQ(d.image.width(), 10);
    ASSERT_EQ(d.image.height(), 8);
    EXPECT_EQ(d.image.pixel(0, 0), kKey);  // outside the frame
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        const int index = (x + y) % 4;
        // Index 1 was declared transparent, so its palette blue must not show up.
        const COLORREF expected = index == 1 ? kKey : f.palette[static_cast<std::size_t>(index)];
        EXPECT_EQ(d.image.pixel(3 + x, 2 + y), expected) << x << "," << y << " interlaced " << interlaced;
      }
  }
  DecodeOptions green;
  green.transparentColour = RGB(0, 255, 0);
  // Pixel (0, 0) lies outside the frame, so its green can come from the option alone and not from
  // the green in the palette.
  const Decoded keyed = Decode(testkit::EncodeGif(f), green);
  EXPECT_EQ(keyed.image.pixel(0, 0), RGB(0, 255, 0));
}

TEST(Decode, PngAlphaBecomesTheKeyColour) {
  // A new ARGB32 surface starts out fully transparent. The left 2 x 2 square is painted opaque,
  // and the right half stays clear.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgba(cr, 0, 0, 1, 1);
  cairo_rectangle(cr, 0, 0, 2, 2);
  cairo_fill(cr);
  cairo_destroy(cr);
  const Decoded d = Decode(testkit::EncodePng(s));
  cairo_surface_destroy(s);
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.image.pixel(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(d.image.pixel(3, 1), kKey);
}

// Little-endian writers for hand-made BMP files.
void put16(Bytes& b, unsigned v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); }
void put32(Bytes& b, std::uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }

// Builds a BMP with a 40-byte info header. The put calls append, so their order is the file
// layout: file header, info header, masks, palette, pixels. The pixels are copied as given, so the
// caller supplies bottom-up rows already padded to four bytes, or RLE data.
Bytes bmpFile(int width, int height, int bpp, std::uint32_t compression, const std::vector<std::uint32_t>& palette,
              const Bytes& pixels, const std::vector<std::uint32_t>& masks = {}) {
  Bytes b;
  // The 14-byte file header and the 40-byte info header make 54. A palette of four colours moves
  // the pixels to 70, three masks move them to 66.
  const std::uint32_t offset = 54 + static_cast<std::uint32_t>(masks.size() * 4 + palette.size() * 4);
  // Written low byte first, this gives the letters B and M.
  put16(b, 0x4D42);
  put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
  put32(b, 0);
  put32(b, offset);
  put32(b, 40);
  put32(b, static_cast<std::uint32_t>(width));
  put32(b, static_cast<std::uint32_t>(height));
  put16(b, 1);
  put16(b, static_cast<unsigned>(bpp));
  put32(b, compression);
  put32(b, static_cast<std::uint32_t>(pixels.size()));
  put32(b, 0), put32(b, 0);
  put32(b, static_cast<std::uint32_t>(palette.size()));
  put32(b, 0);
  // With a 40-byte header, BI_BITFIELDS masks follow the header directly, ahead of any palette.
  for (std::uint32_t m : masks) put32(b, m);
  for (std::uint32_t c : palette) put32(b, c);  // 0x00RRGGBB = blue, green, red, 0 in the file
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

TEST(Decode, BmpPixelFormats) {
  // These are in file order, 0x00RRGGBB. COLORREF keeps red in its low byte, so the two kinds of
  // value can't be swapped.
  constexpr std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, grey = 0x808080;
  struct Case {
    const char* name;
    Bytes file;
    std::vector<COLORREF> top, bottom;  // expected rows of a 3x2 picture
  };
  const std::vector<COLORREF> rgbRow{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  const std::vector<COLORREF> greyRow{RGB(128, 128, 128), RGB(128, 128, 128), RGB(255, 0, 0)};
  // In the 1-bit case 0xA0 starts with bits 101, so the bottom row is green, red, green, and 0x40
  // starts with 010 for red, green, red on top. In the 4-bit case 0x33 0x00 holds the indices 3,
  // 3, 0. The masks of the 32-bit case put red in the first byte, the reverse of the usual order,
  // so ignoring them would swap red and blue. An RLE literal is padded to an even length: three
  // RLE8 bytes need a filler, three RLE4 nibbles already fill two bytes.
  const Case cases[] = {
      // Rows bottom-up, each padded to four bytes.
      {"1-bit",
       bmpFile(3, 2, 1, BI_RGB, {red, green}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
       {RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 0, 0)},
       {RGB(0, 255, 0), RGB(255, 0, 0), RGB(0, 255, 0)}},
      {"4-bit", bmpFile(3, 2, 4, BI_RGB, {red, green, blue, grey}, {0x33, 0x00, 0, 0, 0x01, 0x20, 0, 0}), rgbRow,
       greyRow},
      {"8-bit", bmpFile(3, 2, 8, BI_RGB, {red, green, blue, grey}, {3, 3, 0, 0, 0, 1, 2, 0}), rgbRow, greyRow},
      // 5-bit grey 16 widens to 132.
      {"16-bit 555",
       bmpFile(3, 2, 16, BI_RGB, {},
               {0x10, 0x42, 0x10, 0x42, 0x00, 0x7C, 0, 0, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0}),
       rgbRow,
       {RGB(132, 132, 132), RGB(132, 132, 132), RGB(255, 0, 0)}},
      {"32-bit fields",
       bmpFile(3, 2, 32, BI_BITFIELDS, {},
               {0x80, 0x80, 0x80, 0, 0x80, 0x80, 0x80, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0},
               {0x0000FF, 0x00FF00, 0xFF0000}),
       rgbRow, greyRow},
      // RLE8: bottom row "grey grey red" as a run and a literal, end of line, top row, end.
      {"rle8", bmpFile(3, 2, 8, BI_RLE8, {red, green, blue, grey}, {2, 3, 1, 0, 0, 0, 0, 3, 0, 1, 2, 0, 0, 1}), rgbRow,
       greyRow},
      // RLE4: the same rows as nibble runs and a three-nibble literal.
      {"rle4", bmpFile(3, 2, 4, BI_RLE4, {red, green, blue, grey}, {2, 0x33, 1, 0x00, 0, 0, 0, 3, 0x01, 0x20, 0, 1}),
       rgbRow, greyRow},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.file);
    ASSERT_TRUE(d.ok()) << c.name << ": " << ToString(d.status);
    ASSERT_EQ(d.image.width(), 3) << c.name;
    for (int x = 0; x < 3; ++x) {
      // Row 0 of a decoded picture is the top one, although these files store the bottom row
      // first.
      EXPECT_EQ(d.image.pixel(x, 0), c.top[static_cast<std::size_t>(x)]) << c.name << " top " << x;
      EXPECT_EQ(d.image.pixel(x, 1), c.bottom[static_cast<std::size_t>(x)]) << c.name << " bottom " << x;
    }
  }
}

TEST(Decode, FormatComesFromTheContentNotTheName) {
  const Image pattern = testkit::MakePattern(8, 8);
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("imaging-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "picture.bmp";
  const Bytes png = testkit::EncodePng(pattern.surface());
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before DecodeFile opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  const Decoded d = DecodeFile(path);
  EXPECT_TRUE(d.ok());
  EXPECT_EQ(d.format, ImageFormat::Png);
  // A file that can't be read has a status of its own, apart from bytes that match no format.
  // Empty input counts as the latter.
  EXPECT_EQ(DecodeFile(dir / "missing.jpg").status, DecodeStatus::Unreadable);
  EXPECT_EQ(Decode(Bytes{'h', 'e', 'l', 'l', 'o'}).status, DecodeStatus::UnknownFormat);
  EXPECT_EQ(Decode(Bytes{}).status, DecodeStatus::UnknownFormat);
  std::filesystem::remove_all(dir);
}

// Every cut of a file is refused or decoded without crashing. Only a cut inside the closing
// record (PNG's end chunk, GIF's trailer byte) may still give the picture, and then all of it.
TEST(Decode, EveryTruncationIsRefusedWithoutCrashing) {
  const Image pattern = testkit::MakePattern(24, 16);
  struct Case {
    Bytes file;
    // The number of bytes at the end whose loss may go unnoticed. PNG's end chunk has 12: length,
    // type and checksum of four bytes each, with no data. At 0, each cut tried must fail.
    std::size_t closing;
  };
  const Case cases[] = {
      {EncodeBmp(pattern.surface(), BmpLayout::BottomUp24), 0},
      {testkit::EncodePng(pattern.surface()), 12},
      {testkit::EncodeJpeg(pattern.surface(), 80), 0},
      {testkit::EncodeJpeg(pattern.surface(), 80, true), 0},
      {testkit::EncodeGif(checkerGif(24, 16)), 1},
  };
  for (const Case& c : cases) {
    const Decoded whole = Decode(c.file);
    ASSERT_TRUE(whole.ok());
    // Cutting starts at zero bytes. A file below 600 bytes is cut at steps of one byte, a longer
    // one at wider steps that keep the count under about 600.
    for (std::size_t length = 0; length + 1 < c.file.size(); length += std::max<std::size_t>(1, c.file.size() / 300)) {
      const Decoded d = Decode(std::span(c.file.data(), length));
      const int format = static_cast<int>(DetectFormat(c.file));
      // Inside the closing record both answers are accepted: a success must match the whole
      // picture, while a refusal falls through to the checks below.
      if (length >= c.file.size() - c.closing && d.ok()) {
        EXPECT_EQ(maxDistance(d.image, whole.image), 0) << "format " << format << " cut at " << length;
        continue;
      }
      EXPECT_FALSE(d.ok()) << "format " << format << " cut at " << length;
      // A refused file must not leave a partly decoded picture behind.
      EXPECT_TRUE(d.image.empty());
    }
  }
}

// The CRC-32 that PNG chunks carry, worked out bit by bit, low bit first. It starts from all ones
// and inverts the result, so no data at all gives 0.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= data[i];
    // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in just for set bits, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// PNG stores numbers high byte first: 60000 becomes 00 00 EA 60. Unlike put32 this overwrites, so
// the four bytes from at on must exist already.
void putBig32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

TEST(Decode, HugeDeclaredSizesAreRefusedBeforeAllocating) {
  const Image pattern = testkit::MakePattern(16, 16);
  // BMP: 100000 x 100000 with no pixels behind it.
  Bytes bmp = EncodeBmp(pattern.surface(), BmpLayout::BottomUp24);
  // Width is at byte 18 and height at byte 22, low byte first: 100000 is 0x000186A0. The product,
  // ten thousand million pixels, no longer fits in 32 bits.
  bmp[18] = 0xA0, bmp[19] = 0x86, bmp[20] = 0x01, bmp[21] = 0;
  bmp[22] = 0xA0, bmp[23] = 0x86, bmp[24] = 0x01, bmp[25] = 0;
  EXPECT_EQ(Decode(bmp).status, DecodeStatus::TooLarge);
  // PNG: width and height in the header chunk, with its checksum mended.
  Bytes png = testkit::EncodePng(pattern.surface());
  putBig32(png, 16, 60000);
  putBig32(png, 20, 60000);
  // Must come after both size changes. The checksum covers the chunk's type and its 13 data bytes,
  // 17 from offset 12, and is stored right behind them at 29. With a stale one the file could be
  // refused as damaged instead of too large.
  putBig32(png, 29, crc32(png.data() + 12, 17));
  EXPECT_EQ(Decode(png).status, DecodeStatus::TooLarge);
  // JPEG: the frame header's height and width.
  Bytes jpeg = testkit::EncodeJpeg(pattern.surface());
  // Looks for the baseline frame marker, FF C0. Two length bytes and one precision byte follow it,
  // so height is at i + 5 and width at i + 7. The bound keeps these writes inside the file, and
  // stopping at the first match leaves the coded data alone.
  for (std::size_t i = 0; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = jpeg[i + 7] = 0xFF;  // 65280 x 65280, within what the format allows
      jpeg[i + 6] = jpeg[i + 8] = 0x00;
      break;
    }
  EXPECT_EQ(Decode(jpeg).status, DecodeStatus::TooLarge);
  // GIF: the logical screen.
  Bytes gif = testkit::EncodeGif(checkerGif(4, 4));
  // The screen size follows the six signature bytes and becomes 65535 x 65535. The frame itself
  // still says 4 x 4, so the refusal has to come from the screen.
  gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;
  EXPECT_EQ(Decode(gif).status, DecodeStatus::TooLarge);
  // A lower cap of the caller's own.
  DecodeOptions small;
  // The picture has 16 x 16 = 256 pixels, well within any ordinary limit but above this one.
  small.maxPixels = 100;
  EXPECT_EQ(Decode(testkit::EncodePng(pattern.surface()), small).status, DecodeStatus::TooLarge);
}

TEST(Decode, MalformedBmpHeadersAreRefused) {
  const Bytes valid = bmpFile(3, 2, 8, BI_RGB, {0xFF0000}, {0, 0, 0, 0, 0, 0, 0, 0});
  // The unchanged file must decode, or the refusals below would prove nothing about the byte each
  // case alters.
  ASSERT_TRUE(Decode(valid).ok());
  struct Case {
    const char* name;
    std::size_t at;
    std::uint8_t value;
  };
  for (const Case& c :
       {Case{"palette of 300", 46, 0x2C}, Case{"pixel offset past the end", 10, 0xF0}, Case{"zero width", 18, 0},
        Case{"bit count 7", 28, 7}, Case{"header size 20", 14, 20}, Case{"compression 9", 30, 9}}) {
    Bytes file = valid;
    file[c.at] = c.value;
    // 300 is 0x012C and needs two bytes; the table sets the low one at 46. An 8-bit picture can
    // use 256 colours at most.
    if (std::string(c.name) == "palette of 300") file[47] = 1;
    EXPECT_FALSE(Decode(file).ok()) << c.name;
  }
}

TEST(Thumbnails, JpegDecodesAtReducedScaleAndFits) {
  const Image big = testkit::MakePattern(800, 600);
  const Bytes jpeg = testkit::EncodeJpeg(big.surface(), 85);
  // The fit size is what the reduced picture must still cover, not the size it comes out with.
  DecodeOptions hint;
  hint.fitWidth = 120;
  hint.fitHeight = 60;
  const Decoded reduced = Decode(jpeg, hint);
  ASSERT_TRUE(reduced.ok());
  EXPECT_EQ(reduced.image.width(), 200);  // 1/4 still covers 120 x 60; 1/8 would not
  EXPECT_EQ(reduced.image.height(), 150);

  const Decoded thumb = DecodeThumbnail(jpeg, 64, 64);
  ASSERT_TRUE(thumb.ok());
  // The thumbnail does fit its box: 800 to 64 is a factor of 0.08, which takes 600 to 48.
  EXPECT_EQ(thumb.image.width(), 64);
  EXPECT_EQ(thumb.image.height(), 48);
  // The corners keep their colours: red grows to the right, green downwards.
  EXPECT_LT(GetRValue(thumb.image.pixel(1, 1)), 40);
  EXPECT_GT(GetRValue(thumb.image.pixel(62, 1)), 215);
  EXPECT_GT(GetGValue(thumb.image.pixel(1, 46)), 215);

  const Decoded small = DecodeThumbnail(testkit::EncodePng(testkit::MakePattern(10, 5).surface()), 64, 64);
  EXPECT_EQ(small.image.width(), 10);  // never enlarged
}

// A photograph-like picture: smooth colours in every channel with grain over them, so that the
// blocks carry detail (AC coefficients) and the colours vary slowly.
Image grainyPicture(int width, int height) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // A fixed seed gives the same grain on each run, so the tolerances of the tests below don't
  // depend on chance.
  std::uint32_t noise = 99;
  for (int y = 0; y < height; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + cairo_image_surface_get_stride(s) * y);
    for (int x = 0; x < width; ++x) {
      noise = noise * 1664525u + 1013904223u;
      // The top four bits give 0 to 15, shifted here to -8 to 7. The colour ramps stay between 20
      // and 229, so with grain the values run from 12 to 236 and are never clipped, which would
      // pull block averages off.
      const int grain = static_cast<int>(noise >> 28) - 8;
      const auto channel = [&](int v) { return static_cast<std::uint32_t>(std::clamp(v + grain, 0, 255)); };
      row[x] = channel(x * 200 / width + 30) << 16 | channel(y * 200 / height + 20) << 8 |
               channel((x + y) * 180 / (width + height) + 40);
    }
  }
  // Cairo must be told about pixels written behind its back before it uses the surface again.
  cairo_surface_mark_dirty(s);
  return Image(s);
}

// Each pixel of an eighth is its 8 x 8 block of the whole picture, averaged.
TEST(Thumbnails, AJpegEighthIsTheBlocksAveragedInEveryForm) {
  // 1001 is 125 x 8 + 1 and 603 is 75 x 8 + 3, so the last column of blocks is one pixel wide and
  // the last row three pixels high. The eighth is 126 x 76.
  constexpr int kWidth = 1001, kHeight = 603;  // no multiple of the MCU: partial blocks at the edges
  const Image picture = grainyPicture(kWidth, kHeight);
  struct Case {
    const char* name;
    testkit::JpegForm form;
  };
  // Starts each case from the default form and applies the case's own change to it.
  const auto form = [](auto change) {
    testkit::JpegForm f;
    change(f);
    return f;
  };
  const Case cases[] = {
      {"chroma halved both ways", form([](auto&) {})},
      {"chroma whole", form([](auto& f) { f.lumaWide = f.lumaHigh = 1; })},
      {"chroma halved across", form([](auto& f) { f.lumaHigh = 1; })},
      {"grey", form([](auto& f) { f.grey = true; })},
      {"restart markers", form([](auto& f) { f.restartRows = 1; })},
      {"optimised tables", form([](auto& f) { f.optimized = true; })},
      {"best quality", form([](auto& f) { f.quality = 100; })},
      {"progressive", form([](auto& f) { f.progressive = true; })},
  };
  DecodeOptions eighth;
  eighth.fitWidth = 64;
  eighth.fitHeight = 64;
  for (const Case& c : cases) {
    const Bytes jpeg = testkit::EncodeJpeg(picture.surface(), c.form);
    // The reference is this full decode of the same file, not the source picture, so the
    // compression loss is in both sides and the tolerance can stay small.
    const Decoded whole = Decode(jpeg);
    const Decoded small = Decode(jpeg, eighth);
    ASSERT_TRUE(whole.ok() && small.ok()) << c.name;
    ASSERT_EQ(small.image.width(), (kWidth + 7) / 8) << c.name;
    ASSERT_EQ(small.image.height(), (kHeight + 7) / 8) << c.name;
    int worst = 0, worstX = 0, worstY = 0;
    for (int by = 0; by < small.image.height(); ++by) {
      for (int bx = 0; bx < small.image.width(); ++bx) {
        // n counts the pixels really inside the picture, since edge blocks are partial: the bottom
        // right one has 1 x 3 = 3.
        int sum[3] = {}, n = 0;
        for (int y = by * 8; y < std::min(kHeight, by * 8 + 8); ++y) {
          for (int x = bx * 8; x < std::min(kWidth, bx * 8 + 8); ++x, ++n) {
            const COLORREF p = whole.image.pixel(x, y);
            sum[0] += GetRValue(p), sum[1] += GetGValue(p), sum[2] += GetBValue(p);
          }
        }
        // Adding n / 2 rounds to the nearest value: a sum of 5 over 3 pixels gives 2, not 1.
        const COLORREF mean = RGB((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n);
        const int distance = channelDistance(small.image.pixel(bx, by), mean);
        if (distance > worst) worst = distance, worstX = bx, worstY = by;
      }
    }
    // One check per file, on the worst block, so that a failure prints one line and says where to
    // look.
    EXPECT_LE(worst, 6) << c.name << " at " << worstX << "," << worstY;
  }
}

// A thumbnail's decode of a cut or damaged file never reads outside it; a cut one is refused.
TEST(Thumbnails, CutAndDamagedJpegsAreRefusedOrDecodedWhole) {
  const Image picture = grainyPicture(160, 96);
  // An eighth of 160 x 96 is 20 x 12, which still covers this 16 x 8.
  DecodeOptions eighth;
  eighth.fitWidth = 16;
  eighth.fitHeight = 8;
  testkit::JpegForm restarts;
  restarts.restartRows = 1;
  for (const Bytes& jpeg :
       {testkit::EncodeJpeg(picture.surface(), 80), testkit::EncodeJpeg(picture.surface(), restarts)}) {
    ASSERT_TRUE(Decode(jpeg, eighth).ok());
    for (std::size_t length = 0; length < jpeg.size(); length += std::max<std::size_t>(1, jpeg.size() / 400)) {
      const Decoded d = Decode(std::span(jpeg.data(), length), eighth);
      EXPECT_FALSE(d.ok()) << "cut at " << length;
    }
    // Damage in the headers and the data: no reading outside the file (the sanitizer build), and
    // a picture whenever the answer is Ok.
    for (std::size_t at = 2; at < jpeg.size(); at += 7) {
      for (const std::uint8_t value : {0x00, 0xFF, 0xD3, 0x5A}) {
        // A fresh copy for each value keeps the damage to a single byte. Starting at offset 2
        // leaves the opening marker whole, so the data still begins like a JPEG.
        Bytes damaged = jpeg;
        damaged[at] = value;
        const Decoded d = Decode(damaged, eighth);
        // Damage may go unnoticed, so neither answer is demanded, just that success and a
        // non-empty picture go together.
        EXPECT_EQ(d.ok(), !d.image.empty()) << at;
      }
    }
  }
}

TEST(Placement, FitsKeepOrIgnoreTheAspect) {
  const RECT box{10, 20, 110, 70};  // 100 x 50
  struct Case {
    int w, h;
    Fit fit;
    RECT source, destination;
  };
  // Contain shrinks 200 x 200 by four to 50 x 50 and centres it: left is 10 + (100 - 50) / 2 = 35.
  // For 400 x 100 it gives 100 x 25, and the spare 12.5 above is cut to 12, so top is 32. Cover
  // fills the box and trims the source to its 2:1 shape: 200 x 200 loses 50 rows at top and
  // bottom.
  const Case cases[] = {
      {200, 200, Fit::Stretch, {0, 0, 200, 200}, {10, 20, 110, 70}},
      {200, 200, Fit::Contain, {0, 0, 200, 200}, {35, 20, 85, 70}},
      {400, 100, Fit::Contain, {0, 0, 400, 100}, {10, 32, 110, 57}},
      {200, 200, Fit::Cover, {0, 50, 200, 150}, {10, 20, 110, 70}},
      {400, 100, Fit::Cover, {100, 0, 300, 100}, {10, 20, 110, 70}},
  };
  for (const Case& c : cases) {
    const Placement p = PlaceImage(c.w, c.h, box, c.fit);
    EXPECT_EQ(p.source.left, c.source.left) << c.w << "x" << c.h << " " << static_cast<int>(c.fit);
    EXPECT_EQ(p.source.top, c.source.top);
    EXPECT_EQ(p.source.right, c.source.right);
    EXPECT_EQ(p.source.bottom, c.source.bottom);
    EXPECT_EQ(p.destination.left, c.destination.left) << c.w << "x" << c.h << " " << static_cast<int>(c.fit);
    EXPECT_EQ(p.destination.top, c.destination.top);
    EXPECT_EQ(p.destination.right, c.destination.right);
    EXPECT_EQ(p.destination.bottom, c.destination.bottom);
  }
}

TEST(Drawing, ScaledPicturesLandInTheirRectangle) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(dc, 120, 80);
  const HGDIOBJ old = SelectObject(dc, canvas);
  // The pattern's blue is 128 or 0, so this background can't be mistaken for one of its pixels.
  FillSolidRect(dc, 0, 0, 120, 80, RGB(1, 2, 3));
  const Image picture = testkit::MakePattern(200, 200);
  HBITMAP bitmap = picture.toBitmap();
  ASSERT_TRUE(DrawBitmapScaled(dc, RECT{10, 20, 110, 70}, bitmap, Fit::Contain));
  // The picture covers x 35 to 84, so 34 and 85 are the nearest columns outside it.
  EXPECT_EQ(GetPixel(dc, 34, 45), RGB(1, 2, 3));  // beside the centred square
  EXPECT_EQ(GetPixel(dc, 85, 45), RGB(1, 2, 3));
  EXPECT_NE(GetPixel(dc, 36, 45), RGB(1, 2, 3));
  EXPECT_LT(GetRValue(GetPixel(dc, 36, 21)), 30);   // top-left of the picture
  EXPECT_GT(GetGValue(GetPixel(dc, 83, 68)), 225);  // bottom-right
  DeleteObject(bitmap);

  const auto dir = std::filesystem::temp_directory_path() / ("imaging-draw-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto jpegPath = dir / "photo";
  const Bytes jpeg = testkit::EncodeJpeg(picture.surface());
  std::ofstream(jpegPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  // Repainting removes the first drawing, which could otherwise satisfy the corner checks.
  FillSolidRect(dc, 0, 0, 120, 80, RGB(1, 2, 3));
  ASSERT_TRUE(DrawImageFile(dc, RECT{0, 0, 120, 80}, jpegPath, Fit::Stretch));
  EXPECT_NE(GetPixel(dc, 0, 0), RGB(1, 2, 3));
  EXPECT_NE(GetPixel(dc, 119, 79), RGB(1, 2, 3));
  EXPECT_FALSE(DrawImageFile(dc, RECT{0, 0, 120, 80}, dir / "none", Fit::Stretch));

  HBITMAP loaded = LoadBitmapFile(jpegPath);
  // Zeroed so that a failed load shows up as a width of 0.
  BITMAP bm{};
  GetObject(loaded, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 200);
  DeleteObject(loaded);
  std::filesystem::remove_all(dir);
  // The canvas has to be selected out before it is deleted, since GDI won't delete a bitmap that a
  // device context still holds.
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
}

TEST(BmpWriter, TopDown32HasTheExpectedBytes) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2, 1);
  cairo_surface_flush(s);
  auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
  row[0] = 0x112233;
  row[1] = 0xAABBCC;
  cairo_surface_mark_dirty(s);
  const Bytes bytes = EncodeBmp(s, BmpLayout::TopDown32);
  // The size is 54 + 2 x 4 = 62. The height is -1, four FF bytes, which marks rows stored
  // top-down. Pixel 0x112233 is written as blue, green, red and a zero byte.
  const Bytes expected = {'B', 'M', 62, 0, 0, 0, 0,    0,    0,    0,    54,   0,    0,    0, 40, 0,
                          0,   0,   2,  0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1,    0,    32,   0, 0,  0,
                          0,   0,   0,  0, 0, 0, 0,    0,    0,    0,    0,    0,    0,    0, 0,  0,
                          0,   0,   0,  0, 0, 0, 0x33, 0x22, 0x11, 0,    0xCC, 0xBB, 0xAA, 0};
  EXPECT_EQ(bytes, expected);

  const auto path = std::filesystem::temp_directory_path() / ("imaging-" + std::to_string(::getpid()) + ".bmp");
  ASSERT_TRUE(WriteBmpFile(path, s, BmpLayout::BottomUp24));
  EXPECT_EQ(std::filesystem::file_size(path), 54u + 8u);  // one row of 6 bytes padded to 8
  const Decoded back = DecodeFile(path);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.image.pixel(1, 0), RGB(0xAA, 0xBB, 0xCC));
  std::filesystem::remove(path);
  // A folder that doesn't exist must be reported through the return value, not by an exception.
  EXPECT_FALSE(WriteBmpFile("/nonexistent-folder/x.bmp", s, BmpLayout::BottomUp24));
  cairo_surface_destroy(s);
}

}  // namespace
}  // namespace vemo::imaging
