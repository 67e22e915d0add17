// JPEG at 1/8 scale from the DC coefficients alone, for thumbnails of large photographs.
//
// At 1/8 scale every 8 x 8 block becomes one pixel whose value is its DC coefficient, so the AC
// coefficients only have to be stepped over. Stepping over them is almost all of a thumbnail's
// cost. The general decoder Huffman-decodes each into a symbol and then reads its extra bits;
// here one table look-up yields the whole length of one coefficient, or of two short ones in a
// row, which takes about a quarter less time.
//
// Only the common form is handled: 8-bit sequential Huffman, grey or YCbCr, one interleaved scan.
// Anything else, and anything odd in the data (a bad code, a missing restart marker, data ending
// early, no end marker), answers Unsupported so that the general decoder takes the file and gives
// its own verdict. Each pixel is its block's average, as at the general decoder's 1/8 scale;
// halved chroma is repeated over two pixels, where the general decoder works finer chroma out of
// more coefficients, which a thumbnail shrunk further does not show.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "decoders.h"

namespace vemo::imaging::detail {

namespace {

constexpr int kLookBits = 12;

struct HuffmanTable {
  bool defined = false;
  // Indexed by the next kLookBits bits: the code's length (0: longer than kLookBits) and its
  // symbol; and for AC tables, the bits the coefficient takes (the code and the extra bits its
  // symbol asks for) and how far it moves along the block (64: to its end).
  std::array<std::uint8_t, 1 << kLookBits> length{};
  std::array<std::uint8_t, 1 << kLookBits> symbol{};
  std::array<std::uint16_t, 1 << kLookBits> skip{};  // bits | advance << 8; 0 for a longer code
  // The same for two coefficients in a row when both fit in the look-up bits: the first's entry
  // in the low half and both together in the high half (0 when the second does not fit).
  std::array<std::uint32_t, 1 << kLookBits> pair{};
  // Canonical decoding for the longer codes: the largest code of each length (-1: none) and the
  // offset from a code to its symbol's index.
  std::array<std::int32_t, 18> maxCode{};
  std::array<std::int32_t, 17> valueOffset{};
  std::array<std::uint8_t, 256> values{};
};

// Builds the table from a DHT segment's counts and symbols; false for an impossible code set.
bool buildTable(const std::uint8_t* counts, const std::uint8_t* symbols, int total, HuffmanTable& t) {
  t = HuffmanTable();
  std::copy(symbols, symbols + total, t.values.begin());
  std::int32_t code = 0;
  int k = 0;
  for (int len = 1; len <= 16; ++len) {
    t.valueOffset[len] = k - code;
    k += counts[len - 1];
    code += counts[len - 1];
    if (code >= (1 << len)) return false;  // more codes than the length allows, or the all-ones code
    t.maxCode[len] = counts[len - 1] ? code - 1 : -1;
    code <<= 1;
  }
  t.maxCode[17] = 0x7FFFFFFF;
  // The look-up table: every kLookBits-bit prefix that starts with a short code.
  code = 0;
  k = 0;
  for (int len = 1; len <= kLookBits; ++len) {
    for (int i = 0; i < counts[len - 1]; ++i, ++k, ++code) {
      const int shift = kLookBits - len;
      const std::uint8_t sym = t.values[k];
      const int size = sym & 15;
      for (int fill = 0; fill < (1 << shift); ++fill) {
        const int index = (code << shift) | fill;
        t.length[index] = static_cast<std::uint8_t>(len);
        t.symbol[index] = sym;
        const int advance = size ? (sym >> 4) + 1 : sym == 0xF0 ? 16 : 64;
        t.skip[index] = static_cast<std::uint16_t>((len + size) | advance << 8);
      }
    }
    code <<= 1;
  }
  constexpr int kMask = (1 << kLookBits) - 1;
  for (int index = 0; index <= kMask; ++index) {
    const unsigned first = t.skip[index];
    const int used = static_cast<int>(first & 0xFF);
    std::uint32_t entry = first;
    if (used && used < kLookBits && (first >> 8) < 64) {
      const unsigned second = t.skip[(index << used) & kMask];
      const int more = static_cast<int>(second & 0xFF);
      if (more && used + more <= kLookBits)
        entry |= static_cast<std::uint32_t>((used + more) | ((first >> 8) + (second >> 8)) << 8) << 16;
    }
    t.pair[index] = entry;
  }
  t.defined = true;
  return true;
}

class BitReader;
int slowSymbol(BitReader& in, const HuffmanTable& t);

// The entropy-coded data: bits most significant first, stuffed zero bytes dropped. At a marker
// or the end it feeds zero bits, and counts them so that using any makes the decode fail.
class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t size, std::size_t at) : data_(data), size_(size), at_(at) {}

  // Keeps at least 32 bits at hand: enough for any code and its extra bits.
  void fill() {
    if (topUp(at_, bits, count) || count >= 32) return;
    while (count < 56) {  // at most 63, which the top-up can shift by
      std::uint64_t byte = 0;
      if (at_ < size_ && !atMarker_) {
        byte = data_[at_];
        if (byte == 0xFF) {
          if (at_ + 1 < size_ && data_[at_ + 1] == 0x00) {
            at_ += 2;
          } else {
            atMarker_ = true;
            byte = 0;
            padding_ += 8;
          }
        } else {
          ++at_;
        }
      } else {
        padding_ += 8;
      }
      bits |= byte << (56 - count);
      count += 8;
    }
  }
  std::uint32_t peek(int n) const { return static_cast<std::uint32_t>(bits >> (64 - n)); }
  void drop(int n) {
    bits <<= n;
    count -= n;
  }
  // n bits (1..16) as an unsigned number.
  std::uint32_t take(int n) {
    const std::uint32_t value = peek(n);
    drop(n);
    return value;
  }
  // True while every bit used so far came from the data.
  bool sound() const { return count >= padding_; }

  // Drops what is left of the byte-aligned segment and steps over the marker that ends it;
  // returns the marker, or 0 when the data ended.
  int nextMarker() {
    bits = 0;
    count = 0;
    padding_ = 0;
    atMarker_ = false;
    // Skip to the marker: an interval's data ends right before it.
    while (at_ + 1 < size_ && !(data_[at_] == 0xFF && data_[at_ + 1] != 0x00 && data_[at_ + 1] != 0xFF)) {
      if (data_[at_] == 0xFF && data_[at_ + 1] == 0x00) {
        ++at_;
      }
      ++at_;
    }
    if (at_ + 1 >= size_) return 0;
    const int marker = data_[at_ + 1];
    at_ += 2;
    return marker;
  }
  // Steps over a block's 63 AC coefficients; false on a bad code. The state is kept in locals:
  // the compiler cannot keep members in registers across the byte stores elsewhere. The top-up
  // runs on every coefficient, so that there is no hard-to-predict branch on the count.
  bool skipAc(const HuffmanTable& t) {
    std::uint64_t b = bits;
    int c = count;
    std::size_t at = at_;
    for (int k = 1; k < 64;) {
      if (!topUp(at, b, c) && c < 32) {
        bits = b, count = c, at_ = at;
        fill();
        b = bits, c = count, at = at_;
      }
      const std::uint32_t entry = t.pair[b >> (64 - kLookBits)];
      if (entry & 0xFF) {
        // Both coefficients when the first leaves the block open, else the first alone.
        const bool both = (entry >> 16) != 0 && k + static_cast<int>((entry >> 8) & 0xFF) < 64;
        const std::uint32_t taken = both ? entry >> 16 : entry & 0xFFFF;
        const int used = static_cast<int>(taken & 0xFF);
        b <<= used;
        c -= used;
        k += static_cast<int>(taken >> 8);
        continue;
      }
      bits = b, count = c, at_ = at;
      const int symbol = slowSymbol(*this, t);
      if (symbol < 0) return false;
      drop(symbol & 15);
      b = bits, c = count, at = at_;
      if (symbol & 15) {
        k += (symbol >> 4) + 1;
      } else if (symbol == 0xF0) {
        k += 16;
      } else {
        break;  // end of block
      }
    }
    bits = b, count = c, at_ = at;
    return true;
  }

  // The bits at hand, the next at the top, and how many there are.
  std::uint64_t bits = 0;
  int count = 0;

 private:
  // The quick top-up: when the next eight bytes hold no 0xFF (the common case), fills the bits
  // to 56 or more without a branch on how many there were. The bits it sets below the count are
  // the next byte's, which a later fill sets again. False when it could not.
  bool topUp(std::size_t& at, std::uint64_t& b, int& c) const {
    if (atMarker_ || at + 8 > size_) return false;
    std::uint64_t word;
    std::memcpy(&word, data_ + at, 8);
    const std::uint64_t inverted = ~word;
    if (((inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull) != 0) return false;
    b |= __builtin_bswap64(word) >> c;
    at += static_cast<std::size_t>((63 - c) >> 3);
    c |= 56;
    return true;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_;
  int padding_ = 0;
  bool atMarker_ = false;
};

// A code longer than the look-up table, or -1 for none.
int slowSymbol(BitReader& in, const HuffmanTable& t) {
  const std::uint32_t bits = in.peek(16);
  for (int len = kLookBits + 1; len <= 16; ++len) {
    const auto code = static_cast<std::int32_t>(bits >> (16 - len));
    if (code <= t.maxCode[len]) {
      const int index = code + t.valueOffset[len];
      if (index < 0 || index > 255) return -1;
      in.drop(len);
      return t.values[index];
    }
  }
  return -1;
}

int decodeSymbol(BitReader& in, const HuffmanTable& t) {
  const std::uint32_t index = in.peek(kLookBits);
  const int len = t.length[index];
  if (len == 0) return slowSymbol(in, t);
  in.drop(len);
  return t.symbol[index];
}

// A DC difference; false on a bad code.
bool decodeDc(BitReader& in, const HuffmanTable& t, int& diff) {
  const int size = decodeSymbol(in, t);
  if (size < 0 || size > 15) return false;
  diff = 0;
  if (size) {
    const int bits = static_cast<int>(in.take(size));
    diff = bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits;
  }
  return true;
}

struct Component {
  int id = 0;
  int h = 1, v = 1;
  int quant = 0;
  int dcTable = 0, acTable = 0;
  int blocksWide = 0, blocksHigh = 0;  // blocks holding picture, which are the plane's pixels
  std::vector<std::uint8_t> plane;
};

struct Frame {
  int width = 0, height = 0;
  std::vector<Component> components;
  std::array<std::uint16_t, 4> quantDc{};  // each table's DC step
  std::array<bool, 4> quantDefined{};
  std::array<HuffmanTable, 4> dc, ac;
  int restartInterval = 0;
};

std::uint8_t clampSample(long long v) { return static_cast<std::uint8_t>(std::clamp(v, 0LL, 255LL)); }

// The scan's data into the component planes; Unsupported on anything unexpected.
DecodeStatus decodeScan(const std::uint8_t* data, std::size_t size, std::size_t at, Frame& f) {
  int hMax = 1, vMax = 1;
  for (const Component& c : f.components) hMax = std::max(hMax, c.h), vMax = std::max(vMax, c.v);
  const int mcusWide = (f.width + 8 * hMax - 1) / (8 * hMax);
  const int mcusHigh = (f.height + 8 * vMax - 1) / (8 * vMax);
  const bool single = f.components.size() == 1;
  int blocksPerMcu = 0;
  for (const Component& c : f.components) blocksPerMcu += c.h * c.v;
  if (blocksPerMcu > 10) return DecodeStatus::Unsupported;  // more than a JPEG MCU may hold
  for (Component& c : f.components) {
    if (hMax % c.h || vMax % c.v) return DecodeStatus::Unsupported;
    const long planeW = (static_cast<long>(f.width) * c.h + hMax - 1) / hMax;
    const long planeH = (static_cast<long>(f.height) * c.v + vMax - 1) / vMax;
    c.blocksWide = static_cast<int>((planeW + 7) / 8);
    c.blocksHigh = static_cast<int>((planeH + 7) / 8);
    c.plane.assign(static_cast<std::size_t>(c.blocksWide) * c.blocksHigh, 0);
  }
  // A lone component is not interleaved: its MCU is one block, and only its own blocks are coded.
  const int unitsWide = single ? f.components[0].blocksWide : mcusWide;
  const int unitsHigh = single ? f.components[0].blocksHigh : mcusHigh;
  BitReader in(data, size, at);
  std::array<long long, 4> predictor{};
  int untilRestart = f.restartInterval;
  int expectedRestart = 0;
  for (int my = 0; my < unitsHigh; ++my) {
    // Data that ran out is noticed within a row, before a hostile size makes it run on for long.
    if (!in.sound()) return DecodeStatus::Unsupported;
    for (int mx = 0; mx < unitsWide; ++mx) {
      if (f.restartInterval) {
        if (untilRestart == 0) {
          if (!in.sound() || in.nextMarker() != 0xD0 + expectedRestart) return DecodeStatus::Unsupported;
          expectedRestart = (expectedRestart + 1) & 7;
          predictor = {};
          untilRestart = f.restartInterval;
        }
        --untilRestart;
      }
      for (std::size_t ci = 0; ci < f.components.size(); ++ci) {
        Component& c = f.components[ci];
        const int h = single ? 1 : c.h, v = single ? 1 : c.v;
        const int step = f.quantDc[c.quant];
        for (int by = 0; by < v; ++by) {
          for (int bx = 0; bx < h; ++bx) {
            in.fill();
            int diff = 0;
            if (!decodeDc(in, f.dc[c.dcTable], diff)) return DecodeStatus::Unsupported;
            predictor[ci] += diff;
            if (predictor[ci] < -65535 || predictor[ci] > 65535) return DecodeStatus::Unsupported;
            if (!in.skipAc(f.ac[c.acTable])) return DecodeStatus::Unsupported;
            const int x = mx * h + bx, y = my * v + by;
            if (x < c.blocksWide && y < c.blocksHigh) {
              // The 1 x 1 inverse DCT: the dequantised DC over 8, rounded, plus the level shift.
              const auto value = static_cast<int>((predictor[ci] * step + 4) >> 3);
              c.plane[static_cast<std::size_t>(y) * c.blocksWide + x] = clampSample(value + 128);
            }
          }
        }
      }
    }
  }
  if (!in.sound() || in.nextMarker() != 0xD9) return DecodeStatus::Unsupported;  // end of image
  return DecodeStatus::Ok;
}

std::uint16_t be16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

// Reads the markers up to the scan; Unsupported for any form left to the general decoder.
DecodeStatus readHeaders(std::span<const std::uint8_t> bytes, const DecodeOptions& options, Frame& f,
                         std::size_t& scanData) {
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t at = 2;  // after SOI
  bool sawFrame = false;
  while (at + 4 <= size) {
    if (data[at] != 0xFF) return DecodeStatus::Unsupported;
    const int marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const std::size_t length = be16(data + at + 2);
    if (length < 2 || at + 2 + length > size) return DecodeStatus::Unsupported;
    const std::uint8_t* p = data + at + 4;
    const std::size_t n = length - 2;
    switch (marker) {
      case 0xC0:
      case 0xC1: {  // sequential Huffman
        if (sawFrame || n < 6 || p[0] != 8) return DecodeStatus::Unsupported;
        f.height = be16(p + 1);
        f.width = be16(p + 3);
        const int count = p[5];
        if ((count != 1 && count != 3) || n < 6 + 3u * count || f.width == 0 || f.height == 0)
          return DecodeStatus::Unsupported;
        for (int i = 0; i < count; ++i) {
          Component c;
          c.id = p[6 + 3 * i];
          c.h = p[7 + 3 * i] >> 4;
          c.v = p[7 + 3 * i] & 15;
          c.quant = p[8 + 3 * i];
          if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.quant > 3) return DecodeStatus::Unsupported;
          f.components.push_back(c);
        }
        // Red, green and blue named as such are not YCbCr.
        if (count == 3 && f.components[0].id == 'R' && f.components[1].id == 'G' && f.components[2].id == 'B')
          return DecodeStatus::Unsupported;
        // Another scale is the general decoder's: known before the Huffman tables are built.
        if (jpegScaleDenominator(f.width, f.height, options) != 8) return DecodeStatus::Unsupported;
        sawFrame = true;
        break;
      }
      case 0xC4: {  // Huffman tables
        std::size_t i = 0;
        while (i + 17 <= n) {
          const int cls = p[i] >> 4, slot = p[i] & 15;
          if (cls > 1 || slot > 3) return DecodeStatus::Unsupported;
          int total = 0;
          for (int k = 0; k < 16; ++k) total += p[i + 1 + k];
          if (total > 256 || i + 17 + total > n) return DecodeStatus::Unsupported;
          if (!buildTable(p + i + 1, p + i + 17, total, cls ? f.ac[slot] : f.dc[slot]))
            return DecodeStatus::Unsupported;
          i += 17 + total;
        }
        if (i != n) return DecodeStatus::Unsupported;
        break;
      }
      case 0xDB: {  // quantisation tables: only the DC step is needed
        std::size_t i = 0;
        while (i < n) {
          const int precision = p[i] >> 4, slot = p[i] & 15;
          const std::size_t entries = precision ? 128 : 64;
          if (precision > 1 || slot > 3 || i + 1 + entries > n) return DecodeStatus::Unsupported;
          f.quantDc[slot] = precision ? be16(p + i + 1) : p[i + 1];
          f.quantDefined[slot] = true;
          i += 1 + entries;
        }
        break;
      }
      case 0xDD:  // restart interval
        if (n < 2) return DecodeStatus::Unsupported;
        f.restartInterval = be16(p);
        break;
      case 0xEE:  // Adobe: its colour transform flag is left to the general decoder
        return DecodeStatus::Unsupported;
      case 0xDA: {  // start of scan
        if (!sawFrame || n < 1) return DecodeStatus::Unsupported;
        const std::size_t count = p[0];
        // One scan holding every component, in the frame's order, over all 64 coefficients.
        if (count != f.components.size() || n != 4 + 2 * count) return DecodeStatus::Unsupported;
        for (std::size_t i = 0; i < count; ++i) {
          Component& c = f.components[i];
          if (p[1 + 2 * i] != c.id) return DecodeStatus::Unsupported;
          c.dcTable = p[2 + 2 * i] >> 4;
          c.acTable = p[2 + 2 * i] & 15;
          if (c.dcTable > 3 || c.acTable > 3 || !f.dc[c.dcTable].defined || !f.ac[c.acTable].defined ||
              !f.quantDefined[c.quant])
            return DecodeStatus::Unsupported;
        }
        const std::uint8_t* spectral = p + 1 + 2 * count;
        if (spectral[0] != 0 || spectral[1] != 63 || spectral[2] != 0) return DecodeStatus::Unsupported;
        scanData = at + 2 + length;
        return DecodeStatus::Ok;
      }
      default:
        // Application data and comments are stepped over; other frame types and markers are not ours.
        if (!((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE)) return DecodeStatus::Unsupported;
        break;
    }
    at += 2 + length;
  }
  return DecodeStatus::Unsupported;
}

// YCbCr to RGB as the general decoder does it, in 16-bit fixed point.
std::uint32_t ycc(int y, int cb, int cr) {
  constexpr int kOne = 1 << 16, kHalf = 1 << 15;
  const int dcb = cb - 128, dcr = cr - 128;
  const int r = y + ((static_cast<int>(1.40200 * kOne + 0.5) * dcr + kHalf) >> 16);
  const int g =
      y +
      ((-static_cast<int>(0.34414 * kOne + 0.5) * dcb - static_cast<int>(0.71414 * kOne + 0.5) * dcr + kHalf) >> 16);
  const int b = y + ((static_cast<int>(1.77200 * kOne + 0.5) * dcb + kHalf) >> 16);
  return rgb(clampSample(r), clampSample(g), clampSample(b));
}

}  // namespace

DecodeStatus decodeJpegDc(std::span<const std::uint8_t> bytes, const DecodeOptions& options, Image& out) {
  // On the heap: the Huffman tables are too large for a decoder thread's stack.
  const auto frame = std::make_unique<Frame>();
  Frame& f = *frame;
  std::size_t scanData = 0;
  if (const DecodeStatus read = readHeaders(bytes, options, f, scanData); read != DecodeStatus::Ok) return read;
  if (static_cast<std::uint64_t>(f.width) * f.height > options.maxPixels) return DecodeStatus::TooLarge;
  const DecodeStatus scanned = decodeScan(bytes.data(), bytes.size(), scanData, f);
  if (scanned != DecodeStatus::Ok) return scanned;
  const int width = (f.width + 7) / 8, height = (f.height + 7) / 8;
  Image image;
  if (const DecodeStatus allocated = allocate(width, height, options, image); allocated != DecodeStatus::Ok)
    return allocated;
  int hMax = 1, vMax = 1;
  for (const Component& c : f.components) hMax = std::max(hMax, c.h), vMax = std::max(vMax, c.v);
  // Each plane's pixel covers hMax / h by vMax / v pixels of the picture (plain upsampling).
  const auto sample = [&](const Component& c, int x, int y) {
    const int px = std::min(x * c.h / hMax, c.blocksWide - 1);
    const int py = std::min(y * c.v / vMax, c.blocksHigh - 1);
    return static_cast<int>(c.plane[static_cast<std::size_t>(py) * c.blocksWide + px]);
  };
  cairo_surface_t* surface = image.surface();
  cairo_surface_flush(surface);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* line = row(surface, y);
    for (int x = 0; x < width; ++x) {
      if (f.components.size() == 1) {
        const int g = sample(f.components[0], x, y);
        line[x] = rgb(g, g, g);
      } else {
        line[x] = ycc(sample(f.components[0], x, y), sample(f.components[1], x, y), sample(f.components[2], x, y));
      }
    }
  }
  cairo_surface_mark_dirty(surface);
  out = std::move(image);
  return DecodeStatus::Ok;
}

}  // namespace vemo::imaging::detail
