// Costs of the skin library calls that screens make on every repaint (texts, colour words) and on
// every skin load (bitmaps), against the generated default skin.
#include <benchmark/benchmark.h>
#include <skins/vemo_skins.h>

#include <gdi/gdi.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A private root and session holding the default skin, made once for the whole run.
class BenchRoot {
 public:
  BenchRoot() : root_(fs::temp_directory_path() / ("vemo-skins-bench-" + std::to_string(getpid()))) {
    fs::create_directories(root_ / "Vemo");
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", root_ / "Vemo" / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", root_ / "Vemo" / "Strings", fs::copy_options::recursive);
    setenv("VEMO_ROOT", root_.c_str(), 1);
    setenv("VEMO_SESSION", ("bench" + std::to_string(getpid())).c_str(), 1);
    CVemoSkins::Init();
  }
  ~BenchRoot() { fs::remove_all(root_); }

 private:
  fs::path root_;
};

void EnsureRoot() { static BenchRoot root; }

void BM_GetString(benchmark::State& state) {
  EnsureRoot();
  CVemoSkins::SetLanguage(static_cast<VEMO_LANG>(state.range(0)));
  int id = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetString(100 + (id++ % 40)));
  }
}
BENCHMARK(BM_GetString)->Arg(VEMO_LANG_ENGLISH)->Arg(VEMO_LANG_CHINESE);

void BM_GetFormatString(benchmark::State& state) {
  EnsureRoot();
  for (auto _ : state) benchmark::DoNotOptimize(GetFormatString(336, "sd"));
}
BENCHMARK(BM_GetFormatString);

void BM_GetSkinInfo(benchmark::State& state) {
  EnsureRoot();
  for (auto _ : state) benchmark::DoNotOptimize(CVemoSkins::GetSkinInfo()->crSetupList);
}
BENCHMARK(BM_GetSkinInfo);

void BM_LoadBitmap(benchmark::State& state, const wchar_t* name) {
  EnsureRoot();
  for (auto _ : state) {
    HBITMAP bitmap = CVemoSkins::LoadBitmapW(name, 0);
    if (!bitmap) state.SkipWithError("image missing");
    DeleteObject(bitmap);
  }
}
BENCHMARK_CAPTURE(BM_LoadBitmap, background_800x480, L"MAGR_MAIN")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadBitmap, button_70x50, L"close")->Unit(benchmark::kMicrosecond);

}  // namespace
