// The shape of a screen repaint: the 800x480 background copied, 10 colour-keyed 100x100 skin
// images and 40 one-line captions.
#include <benchmark/benchmark.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include <gdi/drawutil.h>
#include <gdi/gdi.h>

namespace {

// TransparentBlt leaves out source pixels of this colour, so the background shows through around
// each icon.
constexpr COLORREF kKey = RGB(255, 0, 255);

// A memory DC with its own bitmap selected, released together at the end of the scope.
struct Surface {
  Surface(int width, int height) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, width, height);
    initial = SelectObject(dc, bitmap);
  }
  ~Surface() {
    // The first bitmap goes back in before the delete, because a bitmap must not be deleted while
    // it is selected into a DC.
    SelectObject(dc, initial);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ initial;
};

// A round button face on the key colour, like a skin icon.
void drawIcon(HDC dc, int index) {
  FillSolidRect(dc, 0, 0, 100, 100, kKey);
  // For index 0 to 9 red runs from 40 to 220 and blue from 200 down to 65, so both stay within a
  // byte.
  HBRUSH brush = CreateSolidBrush(RGB(40 + index * 20, 120, 200 - index * 15));
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
  const HGDIOBJ oldBrush = SelectObject(dc, brush);
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  Ellipse(dc, 8, 8, 92, 92);
  // Brush and pen have to be out of the DC before they are deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// Background, icons and font are made before the loop, so only copying, keyed blits and text are
// timed.
void BM_Repaint800x480(benchmark::State& state) {
  Surface screen(800, 480);
  Surface background(800, 480);
  TRIVERTEX ramp[2];
  ramp[0].x = 0, ramp[0].y = 0, ramp[0].Blue = 0x6000;
  ramp[1].x = 800, ramp[1].y = 480, ramp[1].Red = 0x2000, ramp[1].Blue = 0x2000;
  // The indexes name the two vertices of `ramp` that serve as opposite corners of the rectangle.
  GRADIENT_RECT mesh{0, 1};
  GradientFill(background.dc, ramp, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
  std::vector<std::unique_ptr<Surface>> icons;
  for (int i = 0; i < 10; ++i) {
    icons.push_back(std::make_unique<Surface>(100, 100));
    drawIcon(icons.back()->dc, i);
  }
  LOGFONT lf;
  lf.lfHeight = 26;
  lf.lfWeight = FW_MEDIUM;
  lf.lfQuality = ANTIALIASED_QUALITY;
  std::wcsncpy(lf.lfFaceName, L"Arial", LF_FACESIZE - 1);
  HFONT font = CreateFontIndirect(&lf);
  const HGDIOBJ oldFont = SelectObject(screen.dc, font);
  SetBkMode(screen.dc, TRANSPARENT);
  SetTextColor(screen.dc, RGB(255, 255, 255));
  const wchar_t* captions[] = {L"Radio",     L"Media",       L"Telephone",          L"Settings",  L"Navigation",
                               L"98.10 MHz", L"Track 12/40", L"\u6536\u97f3\u673a", L"Bluetooth", L"03:45"};

  for (auto _ : state) {
    BitBlt(screen.dc, 0, 0, 800, 480, background.dc, 0, 0, SRCCOPY);
    // Two rows of five: icon 7 lands at x = 40 + 2 * 150 = 340, y = 60 + 200 = 260.
    for (int i = 0; i < 10; ++i)
      TransparentBlt(screen.dc, 40 + (i % 5) * 150, 60 + (i / 5) * 200, 100, 100,
                     icons[static_cast<std::size_t>(i)]->dc, 0, 0, 100, 100, kKey);
    // Eight rows of five, each caption used four times. The last one, 39, spans x 640 to 790 and y
    // 405 to 445, still inside the screen.
    for (int i = 0; i < 40; ++i) {
      RECT r{(i % 5) * 160, 20 + (i / 5) * 55, (i % 5) * 160 + 150, 20 + (i / 5) * 55 + 40};
      DrawText(screen.dc, captions[i % 10], -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // Reading a pixel back uses the drawn result, so the work counts as needed.
    benchmark::DoNotOptimize(GetPixel(screen.dc, 400, 240));
  }
  // The font must leave the DC before it is deleted, and `screen` is destroyed only after that.
  SelectObject(screen.dc, oldFont);
  DeleteObject(font);
}
// Nine repetitions are run, and only their aggregates, such as mean and median, are reported.
BENCHMARK(BM_Repaint800x480)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Times one caption alone, to set the cost of text apart from that of the blits. The text is drawn
// over itself each round, with no clearing in between.
void BM_DrawTextCaption(benchmark::State& state) {
  Surface screen(800, 480);
  LOGFONT lf;
  lf.lfHeight = 26;
  std::wcsncpy(lf.lfFaceName, L"Arial", LF_FACESIZE - 1);
  HFONT font = CreateFontIndirect(&lf);
  const HGDIOBJ oldFont = SelectObject(screen.dc, font);
  SetBkMode(screen.dc, TRANSPARENT);
  RECT r{100, 100, 300, 140};
  for (auto _ : state)
    benchmark::DoNotOptimize(DrawText(screen.dc, L"Navigation", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE));
  SelectObject(screen.dc, oldFont);
  DeleteObject(font);
}
BENCHMARK(BM_DrawTextCaption)->Unit(benchmark::kMicrosecond);

}  // namespace
