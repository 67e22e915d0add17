// Next to a 12-megapixel JPEG on screen: the viewer on the headless display steps between two
// pictures of 4000 x 3000, each decoded afresh, until the step's frame has been presented.
#include <core/vemocore.h>
#include <imaging/imaging.h>
#include <mfc/wnd.h>
#include <support/scoped_session.h>
#include <win/headless.h>
#include <win/queue.h>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <random>

#include "encoders.h"
#include "layout.h"
#include "picture_viewer_dlg.h"
#include "viewer_fixture.h"

namespace {

using namespace vemo::jotterel;

// Handles what is queued and returns once the queue is empty, without waiting. Messages go through
// PreTranslateMessage first, and one consumed there is not dispatched.
void Pump() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (CWnd::WalkPreTranslateTree(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

// A photo-like picture: smooth light and shade with fine grain (noise 0 gives a plain gradient,
// noise 255 pure noise).
std::string Picture(int noise, std::uint32_t seed, int quality) {
  constexpr int kWidth = 4000, kHeight = 3000;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  auto* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::mt19937 random(seed);
  // Each channel draws its own grain in a fixed order, so the same seed gives the same picture.
  // With noise 14 red stays within 16..243; with noise 255 it runs from -127 to 383 around the
  // base of 128, and the clamp is needed.
  std::uniform_int_distribution<int> grain(-noise, noise);
  for (int y = 0; y < kHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(stride) * y);
    for (int x = 0; x < kWidth; ++x) {
      const auto clamp = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
      const int base = noise >= 255 ? 128 : 0;
      const int r = base + (noise >= 255 ? 0 : (x * 200 / kWidth + 30)) + grain(random);
      const int g = base + (noise >= 255 ? 0 : (y * 180 / kHeight + 40)) + grain(random);
      const int b = base + (noise >= 255 ? 0 : ((x + y) * 120 / (kWidth + kHeight) + 60)) + grain(random);
      row[x] = (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
    }
  }
  // The pixels were written behind cairo's back, so it must be told before the surface is read for
  // encoding.
  cairo_surface_mark_dirty(surface);
  const auto bytes = vemo::imaging::testkit::EncodeJpeg(surface, quality);
  cairo_surface_destroy(surface);
  return std::string(bytes.begin(), bytes.end());
}

void NextPicture(benchmark::State& state, int noise, int quality) {
  vemo::test::ScopedSession session;
  const std::string first = Picture(noise, 1, quality);
  session.WriteFile("Pics/a.jpg", first);
  // Another seed gives the second file different grain from the first.
  session.WriteFile("Pics/b.jpg", Picture(noise, 2, quality));
  vemo::jotterel::testing::HandOver(session, L"\\Pics\\a.jpg");
  ::setenv("VEMO_DISPLAY", "headless", 1);
  {
    CPictureViewerDlg viewer;
    viewer.Create(kViewerTemplate, nullptr);
    // The first picture's drawing and painting are finished here, outside the timed loop.
    Pump();
    for (auto _ : state) {
      // Next decodes into the back surface and invalidates; the pump then delivers the paint. With
      // two files in the list the wrap-around makes the steps alternate between them.
      viewer.Next();
      Pump();
    }
    // Taken from the first file only, in millions of bytes.
    state.counters["file_MB"] = static_cast<double>(first.size()) / 1e6;
    viewer.DestroyWindow();
  }
}

void BM_NextPhotoLike(benchmark::State& state) { NextPicture(state, 14, 92); }
void BM_NextNoise(benchmark::State& state) { NextPicture(state, 255, 80); }

// An even count, so both pictures are decoded equally often: 10 times each here, 5 times each for
// the noise run.
BENCHMARK(BM_NextPhotoLike)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_NextNoise)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
