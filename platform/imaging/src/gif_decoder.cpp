// GIF through giflib, first frame only, read record by record so that nothing after the first
// image is even looked at. The frame is placed on the logical screen; pixels it leaves out and
// its transparent index get the transparent colour.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "decoders.h"

namespace vemo::imaging::detail {

namespace {

// Decodes the first image of a GIF held in memory. decodeGif opens giflib over a cursor into the
// bytes, which readBytes advances, and walks the records in file order. Extensions before the
// image may set the transparent index, and the image descriptor hands over to readFrame, which
// paints the screen and then the rows. The cursor must outlive the giflib handle that points to
// it.
struct Source {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// Giflib's read callback. At the end of the data it returns fewer bytes than asked, possibly 0,
// which giflib takes as a failed read.
int readBytes(GifFileType* gif, GifByteType* out, int length) {
  auto* src = static_cast<Source*>(gif->UserData);
  if (length <= 0) return 0;
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), src->bytes.size() - src->at);
  if (n > 0) std::memcpy(out, src->bytes.data() + src->at, n);
  src->at += n;
  return static_cast<int>(n);
}

// Lets unique_ptr close the handle on every return path of decodeGif. A failure to close is
// ignored.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// Must be called right after the image descriptor record has been met. On failure part of the
// picture may already be in out; decodeGif discards it.
DecodeStatus readFrame(GifFileType* gif, const DecodeOptions& options, int transparent, Image& out) {
  if (DGifGetImageDesc(gif) != GIF_OK) return DecodeStatus::Truncated;
  const GifImageDesc& desc = gif->Image;
  if (desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0) return DecodeStatus::Corrupt;
  // The frame is checked by itself before anything is sized from it; allocate then applies the cap
  // to the whole screen.
  if (static_cast<std::uint64_t>(desc.Width) * static_cast<std::uint64_t>(desc.Height) > options.maxPixels)
    return DecodeStatus::TooLarge;
  // A frame's own colour table takes precedence over the global one.
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (!map || !map->Colors || map->ColorCount <= 0) return DecodeStatus::Corrupt;

  // The screen, grown to hold the frame when it declares less.
  const std::int64_t width = std::max<std::int64_t>(gif->SWidth, std::int64_t{desc.Left} + desc.Width);
  // With a screen height of 6, a frame at top 4 and 5 rows high gives 9. Thanks to this, putRow's
  // offsets stay inside the image.
  const std::int64_t height = std::max<std::int64_t>(gif->SHeight, std::int64_t{desc.Top} + desc.Height);
  if (DecodeStatus s = allocate(width, height, options, out); s != DecodeStatus::Ok) return s;
  const std::uint32_t key = pixelOf(options.transparentColour);
  for (int y = 0; y < out.height(); ++y) std::fill_n(row(out.surface(), y), out.width(), key);

  std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
  // Each DGifGetLine call yields the next stored row, so calls must follow the file's order; y
  // only says where that row goes.
  auto putRow = [&](int y) -> bool {
    if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) return false;
    std::uint32_t* dst = row(out.surface(), desc.Top + y) + desc.Left;
    for (int x = 0; x < desc.Width; ++x) {
      const int index = line[static_cast<std::size_t>(x)];
      // Tested before the range check, so a transparent index beyond the colour table still leaves
      // the key colour. The value -1 matches no pixel, as indices are unsigned bytes.
      if (index == transparent) continue;
      if (index >= map->ColorCount) {
        dst[x] = rgb(0, 0, 0);
        continue;
      }
      const GifColorType& c = map->Colors[index];
      dst[x] = rgb(c.Red, c.Green, c.Blue);
    }
    return true;
  };
  if (desc.Interlace) {
    // Interlaced rows come in four passes. At height 6 the stored order is 0, 4, 2, 1, 3, 5;
    // passes that start beyond the last row are simply empty.
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kStart[pass]; y < desc.Height; y += kStep[pass])
        if (!putRow(y)) return DecodeStatus::Truncated;
  } else {
    for (int y = 0; y < desc.Height; ++y)
      if (!putRow(y)) return DecodeStatus::Truncated;
  }
  return DecodeStatus::Ok;
}

}  // namespace

DecodeStatus decodeGif(std::span<const std::uint8_t> bytes, const DecodeOptions& options, Image& out) {
  Source source{bytes};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readBytes, &error));
  // Running out of bytes while opening is told apart from a bad header.
  if (!gif) return error == D_GIF_ERR_READ_FAILED ? DecodeStatus::Truncated : DecodeStatus::Corrupt;
  int transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return DecodeStatus::Truncated;
    switch (type) {
      case IMAGE_DESC_RECORD_TYPE: {
        const DecodeStatus status = readFrame(gif.get(), options, transparent, out);
        if (status != DecodeStatus::Ok) out = Image();
        return status;
      }
      case EXTENSION_RECORD_TYPE: {
        // The first byte of a block is its length, so the fields start at block[1] and the
        // transparent index is at block[4].
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return DecodeStatus::Truncated;
        // Graphics control: flags, delay (2 bytes), transparent index.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1)) transparent = block[4];
        // The remaining sub-blocks must be read to the end, or the next record type would be taken
        // from the middle of the extension.
        while (block) {
          if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return DecodeStatus::Truncated;
        }
        break;
      }
      case TERMINATE_RECORD_TYPE: return DecodeStatus::Corrupt;  // no picture at all
      default: return DecodeStatus::Corrupt;
    }
  }
}

}  // namespace vemo::imaging::detail
