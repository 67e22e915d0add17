// The trace entry point and the trace console's shared fields.
//
// Many programs may hand lines to the console at once, and each tells the console only that there
// is text: so writers append to the shared text and the console takes the whole of it, both under
// one lock of the session. Every line then reaches the console once, whichever of the
// announcements it answers first, and the text keeps its terminated UTF-16 form.
#include <core/vemocore.h>
#include <ipc/named_lock.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "coredata.h"
#include "registry_internal.h"
#include "sharedtext.h"

using namespace vemo::core;

namespace {

constexpr std::string_view kTraceLock = "coredata-trace";
// How long a writer waits for the console to make room in a full text, and how often it looks.
constexpr auto kRoomWait = std::chrono::seconds(2);
constexpr auto kRoomPoll = std::chrono::milliseconds(5);

}  // namespace

void Tracewin(const wchar_t* /*tag*/, const wchar_t* /*format*/, ...) {}

void SetTracewinWnd(HWND window) { Store(Shared().traceWindow, NumberOfWindow(window)); }

HWND GetTracewinWnd() { return WindowFromNumber(Load(Shared().traceWindow)); }

void GetTracewinInfo(wchar_t* out) {
  if (out == nullptr) return;
  std::wstring text;
  {
    const vemo::NamedLock lock(kTraceLock);
    text = LoadSharedText(Shared().traceText);
    StoreSharedText(Shared().traceText, L"");
  }
  text.copy(out, text.size());
  out[text.size()] = L'\0';
}

int AppendTracewinInfo(const wchar_t* text) {
  if (text == nullptr) return 0;
  const auto deadline = std::chrono::steady_clock::now() + kRoomWait;
  for (;;) {
    {
      const vemo::NamedLock lock(kTraceLock);
      if (AppendSharedText(Shared().traceText, text)) return 1;
    }
    if (std::chrono::steady_clock::now() >= deadline) return 0;
    std::this_thread::sleep_for(kRoomPoll);
  }
}
