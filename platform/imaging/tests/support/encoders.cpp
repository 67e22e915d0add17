/*
 * Makes the test pictures and encodes them in memory, with cairo writing PNG, libjpeg JPEG and
 * giflib GIF. Each encoder sets up its library, feeds it pixels in file order, finishes the stream
 * and returns the collected bytes as a vector. The set-up calls depend on their order, because
 * some of them reset or write out what others have set.
 */
#include "encoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <gif_lib.h>
#include <jpeglib.h>

namespace vemo::imaging::testkit {

// Red grows from 0 to 255 left to right and green from top to bottom, while blue is 128 in the
// left half and 0 in the right. A test can therefore tell from a colour where a pixel came from,
// and spot a flip or swapped channels.
Image MakePattern(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(stride) * y);
    for (int x = 0; x < width; ++x) {
      // At width 37, column 18 gives 127 and column 36 gives 255. A single column would divide by
      // zero, so it gets 0.
      const std::uint32_t r = width > 1 ? x * 255 / (width - 1) : 0;
      const std::uint32_t g = height > 1 ? y * 255 / (height - 1) : 0;
      const std::uint32_t b = x < width / 2 ? 128 : 0;
      row[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  cairo_surface_mark_dirty(surface);
  return Image(surface);
}

std::vector<std::uint8_t> EncodePng(cairo_surface_t* surface) {
  std::vector<std::uint8_t> out;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        // Cairo hands over the file in pieces, so each one is appended to the vector passed as
        // closure.
        auto* v = static_cast<std::vector<std::uint8_t>*>(closure);
        v->insert(v->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

std::vector<std::uint8_t> EncodeJpeg(cairo_surface_t* surface, int quality, bool progressive) {
  JpegForm form;
  form.quality = quality;
  form.progressive = progressive;
  return EncodeJpeg(surface, form);
}

std::vector<std::uint8_t> EncodeJpeg(cairo_surface_t* surface, const JpegForm& form) {
  cairo_surface_flush(surface);
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error handler must be in place before the compressor is created. This standard one ends
  // the process on a fatal error.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one with malloc and enlarges it as needed. The pointer
  // and size are final after jpeg_finish_compress, and freeing it is left to the caller.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(cairo_image_surface_get_width(surface));
  info.image_height = static_cast<JDIMENSION>(cairo_image_surface_get_height(surface));
  info.input_components = 4;
  // Matches cairo's RGB24 pixels as they lie in little-endian memory. It must be set before
  // jpeg_set_defaults, which derives the file's colour space from it.
  info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, form.quality, TRUE);
  if (form.grey) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
  // Has to follow the colour space calls, which put the sampling factors back to their own
  // defaults. 2 x 2 here halves the chroma both ways, 1 x 1 keeps it whole.
  info.comp_info[0].h_samp_factor = form.lumaWide;
  info.comp_info[0].v_samp_factor = form.lumaHigh;
  info.restart_in_rows = form.restartRows;
  info.optimize_coding = form.optimized ? TRUE : FALSE;
  // The scan script depends on the number of components, so this comes after the switch to grey.
  if (form.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = data + static_cast<std::ptrdiff_t>(stride) * info.next_scanline;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

std::vector<std::uint8_t> EncodeCmykJpeg(int width, int height, const std::vector<std::uint8_t>& cmyk) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  // The file's colour space becomes CMYK too, so the samples go in unconverted and four bytes are
  // read per pixel.
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // The cast drops const because libjpeg's row type has none; the rows are just read. cmyk must
    // hold width x height x 4 bytes.
    auto* row = const_cast<JSAMPROW>(cmyk.data() + static_cast<std::size_t>(info.next_scanline) * width * 4);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

std::vector<std::uint8_t> EncodeGif(const GifFrame& frame) {
  std::vector<std::uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(
      &out,
      [](GifFileType* g, const GifByteType* data, int length) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(g->UserData);
        v->insert(v->end(), data, data + length);
        return length;
      },
      &error);
  // The table is filled up with black to 256 entries, as giflib wants a power of two.
  GifColorType colours[256] = {};
  for (std::size_t i = 0; i < frame.palette.size() && i < 256; ++i)
    colours[i] = {GetRValue(frame.palette[i]), GetGValue(frame.palette[i]), GetBValue(frame.palette[i])};
  ColorMapObject* map = GifMakeMapObject(256, colours);
  // Selects GIF89a, which the transparency extension needs. The screen descriptor call writes the
  // header, so this must come first.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, frame.screenWidth, frame.screenHeight, 8, 0, map);
  // A negative index means no transparency. The control block applies to the image that follows
  // it, so it is written before the image descriptor.
  if (frame.transparent >= 0) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, frame.transparent};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
  }
  EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, nullptr);
  std::vector<int> order;
  if (frame.interlaced) {
    // Four passes over the rows: a frame five rows high is sent as 0, 4, 2, 1, 3. giflib records
    // the interlaced flag but leaves this ordering to the caller.
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = start[pass]; y < frame.height; y += step[pass]) order.push_back(y);
  } else {
    for (int y = 0; y < frame.height; ++y) order.push_back(y);
  }
  for (int y : order) {
    // A copy, because EGifPutLine takes a pointer to non-const pixels while the frame is const.
    std::vector<GifPixelType> line(frame.indices.begin() + static_cast<std::ptrdiff_t>(y) * frame.width,
                                   frame.indices.begin() + static_cast<std::ptrdiff_t>(y + 1) * frame.width);
    EGifPutLine(gif, line.data(), frame.width);
  }
  // Closing writes the trailer byte, so the output isn't complete before this.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

}  // namespace vemo::imaging::testkit
