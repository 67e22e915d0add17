// The scroll bar window class, "SCROLLBAR": two arrows, the page areas between them and a thumb.
// Taps tell the parent what the user asks for (WM_HSCROLL for SBS_HORZ, WM_VSCROLL for SBS_VERT);
// the bar moves only when its owner sets the new position. Styles, messages and the scroll calls
// are in win/scroll.h.
#pragma once

#include <win/scroll.h>

inline constexpr wchar_t WC_SCROLLBAR[] = L"SCROLLBAR";
