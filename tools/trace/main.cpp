// vemo-trace TEXT...: hands a line to the trace console. The words are joined by spaces and end with
// a line break; the console appends them to its log. Exit 0 when the console was told, 1 when it
// does not run, 2 without text.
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
  const std::wstring text = vemo::Utf8ToWide(line) + L"\r\n";
  SetTracewinInfo(text.c_str());
  return CVemoCore::SendAppMsg(APP_ID_TRACE_VIEWER, 0, CORE_CMD_TRACE_TEXT) ? 0 : 1;
}
