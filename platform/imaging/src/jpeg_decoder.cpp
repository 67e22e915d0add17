// JPEG through libjpeg-turbo, straight into the picture's rows (blue, green, red, x), decoding at
// 1/2, 1/4 or 1/8 scale when only a small picture is wanted. libjpeg reports fatal errors by
// jumping back to the setjmp below; nothing with a destructor lives between the two.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

#include "decoders.h"

namespace vemo::imaging::detail {

namespace {

constexpr int kMaxScans = 500;  // hostile progressive files can hold thousands of tiny scans
constexpr long kMaxDecoderMemory = 1024L * 1024 * 1024;

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  bool truncated;
};

[[noreturn]] void onError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

void onMessage(j_common_ptr cinfo, int level) {
  // Warnings are not printed; running out of data is remembered, because the library would
  // otherwise hand back a picture with its lower part made up.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<ErrorManager*>(cinfo->err)->truncated = true;
}

void onProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
    onError(cinfo);
}

// Adobe writes CMYK inverted; convert naively (no colour management).
void cmykRow(const JSAMPLE* in, std::uint32_t* out, int width, bool inverted) {
  for (int x = 0; x < width; ++x) {
    unsigned c = in[4 * x], m = in[4 * x + 1], y = in[4 * x + 2], k = in[4 * x + 3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    out[x] = rgb(c * k / 255, m * k / 255, y * k / 255);
  }
}

struct State {
  jpeg_decompress_struct info;
  ErrorManager error;
  jpeg_progress_mgr progress;
  cairo_surface_t* surface;  // released on the error path
  JSAMPLE* cmyk;
  DecodeStatus status;
};

// The picture's surface as a plain pointer: run() may be left by a jump, so it holds nothing
// with a destructor.
cairo_surface_t* allocateSurface(int width, int height, const DecodeOptions& options, DecodeStatus& status) {
  Image image;
  status = allocate(width, height, options, image);
  return status == DecodeStatus::Ok ? cairo_surface_reference(image.surface()) : nullptr;
}

DecodeStatus run(State& st, const DecodeOptions& options) {
  jpeg_decompress_struct& info = st.info;
  jpeg_read_header(&info, TRUE);
  if (static_cast<std::uint64_t>(info.image_width) * info.image_height > options.maxPixels)
    return DecodeStatus::TooLarge;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned>(jpegScaleDenominator(info.image_width, info.image_height, options));
  if (info.scale_denom > 1) {
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
  }
  jpeg_calc_output_dimensions(&info);
  DecodeStatus allocated = DecodeStatus::Ok;
  st.surface =
      allocateSurface(static_cast<int>(info.output_width), static_cast<int>(info.output_height), options, allocated);
  if (!st.surface) return allocated;
  jpeg_start_decompress(&info);
  if (cmyk) st.cmyk = static_cast<JSAMPLE*>(std::malloc(static_cast<std::size_t>(info.output_width) * 4));
  if (cmyk && !st.cmyk) return DecodeStatus::NoMemory;
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW target = cmyk ? st.cmyk : reinterpret_cast<JSAMPROW>(row(st.surface, y));
    if (jpeg_read_scanlines(&info, &target, 1) != 1) return DecodeStatus::Truncated;
    if (cmyk) cmykRow(st.cmyk, row(st.surface, y), static_cast<int>(info.output_width), info.saw_Adobe_marker);
    if (st.error.truncated) return DecodeStatus::Truncated;
  }
  jpeg_finish_decompress(&info);
  return st.error.truncated ? DecodeStatus::Truncated : DecodeStatus::Ok;
}

}  // namespace

int jpegScaleDenominator(long width, long height, const DecodeOptions& options) {
  if (options.fitWidth <= 0 || options.fitHeight <= 0) return 1;
  int denominator = 1;
  for (int d : {2, 4, 8}) {
    if ((width + d - 1) / d >= options.fitWidth && (height + d - 1) / d >= options.fitHeight) denominator = d;
  }
  return denominator;
}

DecodeStatus decodeJpeg(std::span<const std::uint8_t> bytes, const DecodeOptions& options, Image& out) {
  // A thumbnail of a large photograph needs only the DC coefficients; the common files take the
  // quick way, the rest the general one.
  if (options.fitWidth > 0 && options.fitHeight > 0) {
    const DecodeStatus quick = decodeJpegDc(bytes, options, out);
    if (quick != DecodeStatus::Unsupported) return quick;
  }
  // On the heap: what changes between setjmp and longjmp must not live in this frame.
  auto st = std::make_unique<State>();
  st->info.err = jpeg_std_error(&st->error.base);
  st->error.base.error_exit = onError;
  st->error.base.emit_message = onMessage;
  st->progress.progress_monitor = onProgress;
  if (setjmp(st->error.jump) == 0) {
    jpeg_create_decompress(&st->info);
    st->info.mem->max_memory_to_use = kMaxDecoderMemory;
    st->info.progress = &st->progress;
    jpeg_mem_src(&st->info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    st->status = run(*st, options);
  } else {
    st->status = st->error.truncated ? DecodeStatus::Truncated : DecodeStatus::Corrupt;
  }
  jpeg_destroy_decompress(&st->info);
  std::free(st->cmyk);
  if (st->status == DecodeStatus::Ok && st->surface) {
    out = Image(st->surface);
  } else if (st->surface) {
    cairo_surface_destroy(st->surface);
  }
  return st->status;
}

}  // namespace vemo::imaging::detail
