// BMP reader: core (12-byte) and info (40 to 124-byte) headers; 1, 4, 8, 16, 24 and 32 bits per
// pixel; bit-field masks; RLE8 and RLE4; rows from the bottom up or (negative height) top down.
// Every offset and length is checked against the file before it is read.
#include <array>
#include <bit>
#include <cstring>

#include "decoders.h"

namespace vemo::imaging::detail {

namespace {

// Turns the bytes of a BMP file into an RGB24 image. decodeBmp drives it: readHeader fills a
// Header, readPalette builds a table of 256 ready-made pixels, and after the size checks either
// decodeRle or the plain row loop writes the rows. All of them read through one bounds-aware view
// of the file, whose accessors do no checking themselves, so a has() call must cover a range
// before it is read. Channel serves the 16- and 32-bit forms, where colours are cut out of a word
// by masks.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // The length is compared with what remains after offset, not added to it, so a huge offset or
  // length from the file cannot wrap round and pass.
  bool has(std::size_t offset, std::size_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  // Little-endian, put together byte by byte, so neither alignment nor the host's byte order
  // matters. The caller must have checked the range with has().
  std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8); }
  std::uint32_t u32(std::size_t at) const {
    return static_cast<std::uint32_t>(bytes_[at]) | static_cast<std::uint32_t>(bytes_[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes_[at + 2]) << 16 | static_cast<std::uint32_t>(bytes_[at + 3]) << 24;
  }
  std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
  std::uint8_t u8(std::size_t at) const { return bytes_[at]; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
};

// One channel described by a bit mask, widened to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // An empty mask returns early and leaves bits at 0, and value() then gives 0 for that channel.
  // Mask 0x03E0 gives shift 5 and bits 5.
  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (!m) return;
    shift = std::countr_zero(m);
    bits = std::popcount(m >> shift);
  }
  std::uint32_t value(std::uint32_t word) const {
    if (!mask) return 0;
    const std::uint32_t v = (word & mask) >> shift;
    // Wide channels keep their top 8 bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
    if (bits >= 8) return v >> (bits - 8);
    const std::uint32_t max = (1u << bits) - 1;
    // Scales with rounding so that the largest value reaches 255 exactly. With 5 bits, 31 gives
    // 255 and 16 gives (4080 + 15) / 31 = 132.
    return (v * 255 + max / 2) / max;
  }
};

// Width and height are 64-bit so that negating the height and multiplying the two cannot overflow.
// The masks stay zero unless the file is in bit-field form.
struct Header {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = BI_RGB;
  std::uint32_t colours = 0;
  std::size_t paletteOffset = 0;
  int paletteEntrySize = 4;
  std::uint32_t masks[3] = {};
};

// Fills h from either header family, told apart by the size field at offset 14. The 18 bytes
// checked first also cover the pixel offset at 10, which decodeBmp reads later without another
// check. Zero or negative widths pass through here; decodeBmp refuses them.
DecodeStatus readHeader(const Reader& in, Header& h) {
  if (!in.has(0, 18)) return DecodeStatus::Truncated;
  const std::uint32_t headerSize = in.u32(14);
  if (headerSize == 12) {
    if (!in.has(14, 12)) return DecodeStatus::Truncated;
    h.width = in.u16(18);
    h.height = in.u16(20);
    h.bitCount = in.u16(24);
    // Core palettes hold three bytes per colour, without the fourth, unused byte of the later
    // form.
    h.paletteEntrySize = 3;
    h.paletteOffset = 14 + 12;
    return DecodeStatus::Ok;
  }
  if (headerSize < 40 || headerSize > 4096) return DecodeStatus::Unsupported;
  if (!in.has(14, headerSize)) return DecodeStatus::Truncated;
  h.width = in.i32(18);
  const std::int32_t height = in.i32(22);
  h.topDown = height < 0;
  // Widened before the sign is changed, because -2147483648 has no positive counterpart in 32
  // bits.
  h.height = h.topDown ? -static_cast<std::int64_t>(height) : height;
  h.bitCount = in.u16(28);
  h.compression = in.u32(30);
  h.colours = in.u32(46);
  h.paletteOffset = 14 + headerSize;
  if (h.compression == BI_BITFIELDS) {
    // Headers of 52 bytes and more hold the masks; after a shorter one they follow it.
    std::size_t masksAt = 54;
    if (headerSize < 52) {
      masksAt = 14 + headerSize;
      h.paletteOffset += 12;
    }
    if (!in.has(masksAt, 12)) return DecodeStatus::Truncated;
    for (int i = 0; i < 3; ++i) h.masks[i] = in.u32(masksAt + 4 * static_cast<std::size_t>(i));
  }
  return DecodeStatus::Ok;
}

using Palette = std::array<std::uint32_t, 256>;

// Expects a bit count that decodeBmp has already accepted. Entries the file doesn't supply stay
// black, so any 8-bit index can be looked up without a range check.
DecodeStatus readPalette(const Reader& in, const Header& h, Palette& palette) {
  palette.fill(rgb(0, 0, 0));
  if (h.bitCount > 8) return DecodeStatus::Ok;
  // A colour count of 0 stands for the full table, such as 16 entries at 4 bits. The return above
  // keeps this shift to depths of 8 or less.
  std::uint32_t count = h.colours ? h.colours : 1u << h.bitCount;
  if (count > 256) return DecodeStatus::Corrupt;
  if (!in.has(h.paletteOffset, static_cast<std::size_t>(count) * h.paletteEntrySize)) return DecodeStatus::Truncated;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = h.paletteOffset + static_cast<std::size_t>(i) * h.paletteEntrySize;
    // Colours are stored blue, green, red.
    palette[i] = rgb(in.u8(at + 2), in.u8(at + 1), in.u8(at));
  }
  return DecodeStatus::Ok;
}

// Run-length coded 8- or 4-bit rows, bottom-up. Pixels the codes skip stay at index 0.
DecodeStatus decodeRle(const Reader& in, std::size_t offset, const Header& h, const Palette& palette, Image& out) {
  // The casts lose nothing, since allocate has refused sides above 32767.
  const int width = static_cast<int>(h.width), height = static_cast<int>(h.height);
  const bool four = h.compression == BI_RLE4;
  cairo_surface_t* s = out.surface();
  for (int y = 0; y < height; ++y) std::fill_n(row(s, y), width, palette[0]);
  int x = 0, y = 0;  // y counts rows from the bottom
  // Pixels beyond the right edge or above the top row are dropped, but x still moves on, so an
  // overlong run does not spill into the next row.
  auto put = [&](std::uint8_t index) {
    if (x < width && y < height) row(s, height - 1 - y)[x] = palette[index];
    ++x;
  };
  std::size_t at = offset;
  // Each round consumes at least two bytes, so the loop ends at the latest when the data runs out,
  // which counts as Truncated when no end-of-picture code came first.
  while (true) {
    if (!in.has(at, 2)) return DecodeStatus::Truncated;
    const std::uint8_t count = in.u8(at), value = in.u8(at + 1);
    at += 2;
    if (count > 0) {
      // In 4-bit form the two nibbles of value alternate, high one first: count 5 with value 0x3A
      // paints 3, A, 3, A, 3.
      for (int i = 0; i < count; ++i) put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return DecodeStatus::Ok;
    } else if (value == 2) {  // move
      if (!in.has(at, 2)) return DecodeStatus::Truncated;
      x += in.u8(at);
      y += in.u8(at + 1);
      at += 2;
    } else {  // a literal run, padded to 16 bits
      // Codes 0 to 2 are taken above, so value is 3 to 255 here. Five 4-bit pixels take 3 bytes,
      // and the step past them below is rounded up to 4.
      const std::size_t bytes = four ? (value + 1u) / 2 : value;
      if (!in.has(at, bytes)) return DecodeStatus::Truncated;
      for (int i = 0; i < value; ++i) {
        const std::uint8_t b = in.u8(at + (four ? i / 2 : i));
        put(four ? (i % 2 ? b & 0x0F : b >> 4) : b);
      }
      at += (bytes + 1) & ~std::size_t{1};
    }
    // y may equal height, because an end-of-line code after the top row comes before the
    // end-of-picture code. Anything higher is refused.
    if (y > height) return DecodeStatus::Corrupt;
  }
}

}  // namespace

// Checks run from cheap to costly, and no pixel memory is taken until the header, depth, palette
// and size have passed.
DecodeStatus decodeBmp(std::span<const std::uint8_t> bytes, const DecodeOptions& options, Image& out) {
  const Reader in(bytes);
  Header h;
  if (DecodeStatus s = readHeader(in, h); s != DecodeStatus::Ok) return s;
  if (h.width <= 0 || h.height <= 0) return DecodeStatus::Corrupt;
  const int bpp = h.bitCount;
  const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
  // Run-length data must match its depth and run from the bottom up, as decodeRle places rows on
  // that basis.
  if (rle && (h.topDown || (h.compression == BI_RLE8 && bpp != 8) || (h.compression == BI_RLE4 && bpp != 4)))
    return DecodeStatus::Corrupt;
  if (!rle && h.compression != BI_RGB && !(h.compression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
    return DecodeStatus::Unsupported;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return DecodeStatus::Unsupported;

  Palette palette;
  if (DecodeStatus s = readPalette(in, h, palette); s != DecodeStatus::Ok) return s;
  const std::size_t pixelOffset = in.u32(10);
  // Rows are padded to a multiple of four bytes: 13 pixels at 24 bits are 312 bits, and (312 + 31)
  // / 32 * 4 gives 40 bytes.
  const std::uint64_t stride = (static_cast<std::uint64_t>(h.width) * bpp + 31) / 32 * 4;
  if (static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.height) > options.maxPixels)
    return DecodeStatus::TooLarge;
  // One check covers all plain rows, so the pixel loop reads without further tests. Run-length
  // data has no length known in advance; only its first code is checked here and decodeRle checks
  // the rest.
  if (!rle && !in.has(pixelOffset, stride * static_cast<std::uint64_t>(h.height))) return DecodeStatus::Truncated;
  if (rle && !in.has(pixelOffset, 2)) return DecodeStatus::Truncated;
  if (DecodeStatus s = allocate(h.width, h.height, options, out); s != DecodeStatus::Ok) return s;
  if (rle) return decodeRle(in, pixelOffset, h, palette, out);

  std::uint32_t masks[3] = {h.masks[0], h.masks[1], h.masks[2]};
  // Without bit fields, 16-bit pixels are five bits per channel with the top bit ignored, and
  // 32-bit pixels ignore their top byte.
  if (h.compression == BI_RGB && bpp == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  if (h.compression == BI_RGB && bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

  const int width = static_cast<int>(h.width), height = static_cast<int>(h.height);
  for (int y = 0; y < height; ++y) {
    // Maps image row y to its place in the file. In a bottom-up file of height 7, row 0 is the
    // seventh stored row.
    const std::size_t src = pixelOffset + static_cast<std::size_t>(stride) * (h.topDown ? y : height - 1 - y);
    std::uint32_t* dst = row(out.surface(), y);
    for (int x = 0; x < width; ++x) {
      switch (bpp) {
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1, shifted right by 5.
        case 1: dst[x] = palette[(in.u8(src + x / 8) >> (7 - x % 8)) & 1]; break;
        case 4: dst[x] = palette[(in.u8(src + x / 2) >> (x % 2 ? 0 : 4)) & 0x0F]; break;
        case 8: dst[x] = palette[in.u8(src + x)]; break;
        case 24: {
          const std::size_t at = src + static_cast<std::size_t>(x) * 3;
          dst[x] = rgb(in.u8(at + 2), in.u8(at + 1), in.u8(at));
          break;
        }
        default: {
          const std::uint32_t word =
              bpp == 16 ? in.u16(src + static_cast<std::size_t>(x) * 2) : in.u32(src + static_cast<std::size_t>(x) * 4);
          dst[x] = rgb(red.value(word), green.value(word), blue.value(word));
        }
      }
    }
  }
  return DecodeStatus::Ok;
}

}  // namespace vemo::imaging::detail
