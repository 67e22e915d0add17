// The console's log: 200 characters appended to a full log (the trim included), the same line
// over and over and a different one each time, beside replacing the whole text as a simpler
// console would.
#include <benchmark/benchmark.h>
#include <support/window_session.h>

#include "tracewin_dlg.h"

#include <cstdlib>
#include <string>

namespace {

const std::wstring kLine = std::wstring(198, L'x') + L"\r\n";

// A fresh session per run keeps the console's windows apart from anything else.
struct Console {
  vemo::test::ScopedSession session;
  CTracewinDlg dlg;
  Console() {
    setenv("VEMO_DISPLAY", "headless", 1);
    dlg.CreatePopup(102, nullptr);
  }
  ~Console() { dlg.DestroyWindow(); }
};

void BM_AppendToFullLog(benchmark::State& state) {
  Console console;
  console.dlg.AppendText(std::wstring(16'300, L'o'));
  for (auto _ : state) {
    console.dlg.AppendText(kLine);  // drops 8,192 characters about every 40 appends
  }
}
BENCHMARK(BM_AppendToFullLog)->Unit(benchmark::kMicrosecond);

// As a real trace: every line differs from the ones before it, so none is laid out already.
void BM_AppendDistinctLinesToFullLog(benchmark::State& state) {
  Console console;
  console.dlg.AppendText(std::wstring(16'300, L'o'));
  unsigned long count = 0;
  for (auto _ : state) {
    const std::wstring number = std::to_wstring(++count);
    console.dlg.AppendText(number + kLine.substr(number.size()));
  }
}
BENCHMARK(BM_AppendDistinctLinesToFullLog)->Unit(benchmark::kMicrosecond);

void BM_ReplaceWholeText(benchmark::State& state) {
  Console console;
  std::wstring log(16'300, L'o');
  for (auto _ : state) {
    log += kLine;
    if (log.size() > 16'383) log.erase(0, 8192);
    ::SetWindowText(console.dlg.GetDlgItem(1000)->GetSafeHwnd(), log.c_str());
  }
}
BENCHMARK(BM_ReplaceWholeText)->Unit(benchmark::kMicrosecond);

}  // namespace
