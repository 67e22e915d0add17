// A screen's repaint as the programs do it: a background, ten colour-keyed skin images and forty
// fitted captions composed into an 800x480 memory surface.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <gui/draw.h>
#include <gui/mem_surface.h>

namespace {

// A 120x80 button image with a magenta (transparent) border, like the skin's buttons.
HBITMAP MakeButtonImage(CDC* screen, COLORREF face) {
  CMemSurface image;
  image.Create(screen, 120, 80);
  image.GetDC()->FillSolidRect(0, 0, 120, 80, RGB(255, 0, 255));
  image.GetDC()->FillSolidRect(6, 6, 108, 68, face);
  // The drawing is copied into a bitmap of its own, left to the caller, because image goes out of
  // scope on return.
  HBITMAP copy = CreateCompatibleBitmap(image.GetHandle(), 120, 80);
  CDC target;
  target.CreateCompatibleDC(screen);
  HGDIOBJ old = target.SelectObject(reinterpret_cast<HGDIOBJ>(copy));
  BitBlt(target, 0, 0, 120, 80, image.GetHandle(), 0, 0, SRCCOPY);
  // A bitmap still selected into one DC cannot be selected into another, so it is released before
  // being handed on.
  target.SelectObject(old);
  return copy;
}

void BM_Repaint800x480(benchmark::State& state) {
  CDC screen;
  CMemSurface back;
  back.Create(&screen, 800, 480);
  std::vector<std::unique_ptr<CMemSurface>> images;
  for (int i = 0; i < 10; ++i) {
    auto s = std::make_unique<CMemSurface>();
    s->Create(&screen);
    s->LoadBitmapW(MakeButtonImage(&screen, RGB(20 * i, 80, 160)));
    images.push_back(std::move(s));
  }
  CFont font;
  LOGFONTW lf{};
  lf.lfHeight = -22;
  lf.lfWeight = 500;
  wcscpy(lf.lfFaceName, L"Arial");
  font.CreateFontIndirect(&lf);
  std::vector<std::wstring> captions;
  // Every third caption, 14 of the 40, is the long one, so the loop measures shrinking as well as
  // plain fitting.
  for (int i = 0; i < 40; ++i)
    captions.push_back(i % 3 ? L"Track " + std::to_wstring(i)
                             : L"A much longer caption that must shrink " + std::to_wstring(i));

  CDC* dc = back.GetDC();
  // Images, font and captions are ready by now, so only the drawing is timed.
  for (auto _ : state) {
    dc->FillSolidRect(0, 0, 800, 480, RGB(16, 24, 40));
    for (int i = 0; i < 10; ++i) {
      // Five images to a row: image 7 lands at 2 * 160 + 20 = 340 across and 120 + 20 = 140 down.
      dc->TransparentBlt((i % 5) * 160 + 20, (i / 5) * 120 + 20, 120, 80, images[i]->GetDC(), 0, 0, 120, 80,
                         RGB(255, 0, 255));
    }
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    for (int i = 0; i < 40; ++i) {
      // Four columns and ten rows: caption 39 is in column 3, row 9, from 604,458 to 796,480,
      // ending exactly at the surface's lower edge.
      RECT r{(i % 4) * 200 + 4, 260 + (i / 4) * 22, (i % 4) * 200 + 196, 260 + (i / 4) * 22 + 22};
      DrawAutoText(dc->GetSafeHdc(), captions[i].c_str(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The font is destroyed before the surface, so it must not stay selected in the surface's DC.
    dc->SelectObject(old);
    benchmark::DoNotOptimize(dc->GetPixel(400, 240));
  }
}
BENCHMARK(BM_Repaint800x480)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
