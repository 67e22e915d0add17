// vemo-trace TEXT...: hands a line to the trace console. The words are joined by spaces and end with
// a line break; the console appends them to its log. Many may run at once: each line is added to
// Core's trace text, never put over another's. Exit 0 when the console was told, 1 when it does not
// run (nothing is added then) or its trace text stayed full, 2 without text.
#include <base/strings.h>
#include <core/core_cmd.h>
#include <core/vemocore.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vemo-trace TEXT...\n");
    return 2;
  }
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  // A line for a console that does not run would wait in the trace text for the next one.
  if (CVemoCore::GetAppMainWnd(APP_ID_TRACE_VIEWER) == nullptr) return 1;
  const std::wstring text = vemo::Utf8ToWide(line) + L"\r\n";
  if (!AppendTracewinInfo(text.c_str())) return 1;
  return CVemoCore::SendAppMsg(APP_ID_TRACE_VIEWER, 0, CORE_CMD_TRACE_TEXT) ? 0 : 1;
}
