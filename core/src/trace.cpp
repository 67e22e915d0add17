// The trace entry point and the trace console's shared fields.
#include <core/vemocore.h>

#include "coredata.h"
#include "registry_internal.h"
#include "sharedtext.h"

using namespace vemo::core;

void Tracewin(const wchar_t* /*tag*/, const wchar_t* /*format*/, ...) {}

void SetTracewinWnd(HWND window) { Store(Shared().traceWindow, NumberOfWindow(window)); }

HWND GetTracewinWnd() { return WindowFromNumber(Load(Shared().traceWindow)); }

void GetTracewinInfo(wchar_t* out) {
  if (out == nullptr) return;
  const std::wstring text = LoadSharedText(Shared().traceText);
  text.copy(out, text.size());
  out[text.size()] = L'\0';
}

void SetTracewinInfo(const wchar_t* text) { StoreSharedText(Shared().traceText, text ? text : L""); }
