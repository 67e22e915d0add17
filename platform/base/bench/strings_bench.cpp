/*
 * Measures text conversion and virtual path lookup with Google Benchmark. Each function prepares
 * its input before the timed loop, so only the calls under test are counted. Code page and root
 * are passed through environment variables, which are process-wide, so each benchmark that sets
 * one unsets it afterwards for those that follow.
 */
#include <base/strings.h>
#include <base/vpath.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_Utf8ToWide(benchmark::State& state) {
  // Whole 22-byte phrases are added until 4096 is reached, giving 187 phrases or 4114 bytes, so no
  // multi-byte character is cut at the end.
  std::string text;
  while (text.size() < 4096) text += "Track 01 \xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9 ";
  for (auto _ : state) benchmark::DoNotOptimize(vemo::Utf8ToWide(text));
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8ToWide);

void BM_AnsiToWideGbk(benchmark::State& state) {
  setenv("VEMO_ACP", "936", 1);
  std::string text;
  while (text.size() < 4096) text += "Track 01 \xD6\xD0\xCE\xC4 ";
  for (auto _ : state) benchmark::DoNotOptimize(vemo::AnsiToWide(text));
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
  unsetenv("VEMO_ACP");
}
BENCHMARK(BM_AnsiToWideGbk);

// A short line of Config.ini through the code page: dominated by opening the converter.
void BM_WideToAnsiShortGbk(benchmark::State& state) {
  setenv("VEMO_ACP", "936", 1);
  for (auto _ : state) benchmark::DoNotOptimize(vemo::WideToAnsi(L"bt_name"));
  unsetenv("VEMO_ACP");
}
BENCHMARK(BM_WideToAnsiShortGbk);

void BM_ResolveVirtualPath(benchmark::State& state) {
  // The process id keeps the folders of concurrent runs apart.
  const auto root = std::filesystem::temp_directory_path() / ("vemo-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "Vemo" / "Skins" / "1");
  setenv("VEMO_ROOT", root.c_str(), 1);
  // Argument 0 asks for the folders as spelled on disk, 1 for the same path in other case.
  const bool exact = state.range(0) == 0;
  const wchar_t* path = exact ? L"\\Vemo\\Skins\\1\\Button.png" : L"\\VEMO\\skins\\1\\button.png";
  for (auto _ : state) benchmark::DoNotOptimize(vemo::ResolveVirtualPath(path));
  std::filesystem::remove_all(root);
  unsetenv("VEMO_ROOT");
}
BENCHMARK(BM_ResolveVirtualPath)->Arg(0)->Arg(1);

}  // namespace
