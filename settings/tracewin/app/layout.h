// Where the trace console's parts lie, shared by the console and its tests.
#pragma once

#include <base/wintypes.h>

namespace vemo::tracewin::layout {

// Origin and size, not edges: code that needs a CRect must add the two.
struct Box {
  int x, y, width, height;
};

inline constexpr UINT kIdLog = 1000;
inline constexpr UINT kIdClose = 1001;
inline constexpr UINT kIdMin = 1002;
inline constexpr UINT kIdSave = 1003;
inline constexpr UINT kIdClear = 1004;
inline constexpr UINT kIdInput = 1005;
inline constexpr UINT kIdInputEdit = 1006;
inline constexpr UINT kIdRun = 1007;
inline constexpr UINT kIdI2c = 1008;

// COLORREF runs blue, green, red from its high byte down, so 0x94393A is red 0x3A, green 0x39,
// blue 0x94.
inline constexpr COLORREF kLogBackground = 0x94393A;
inline constexpr COLORREF kLogText = 0x96FFFF;
inline constexpr COLORREF kFace = 0xC8D0D4;  // the window between its controls

inline constexpr Box kFullWindow{0, 0, 533, 480};
// Shares the full window's bottom edge: 409 + 71 = 480.
inline constexpr Box kStripWindow{0, 409, 533, 71};
inline constexpr Box kFullLog{2, 2, 529, 429};
// Ends where the input line starts (2 + 399 = 401); the input line then ends at 431, as the full
// log does.
inline constexpr Box kLogWithInput{2, 2, 529, 399};
inline constexpr Box kStripLog{2, 2, 529, 20};
inline constexpr Box kInputEdit{2, 401, 479, 30};
inline constexpr Box kRun{481, 401, 46, 20};
inline constexpr int kFullButtonRowY = 433;
inline constexpr int kStripButtonRowY = 24;
inline constexpr int kButtonWidth = 50;
inline constexpr int kButtonHeight = 20;

struct RowButton {
  UINT id;
  int x;
  const wchar_t* text;
};
// CTracewinDlg fills its array of six buttons from this table by index, so the two must change
// together.
inline constexpr RowButton kButtonRow[] = {
    {kIdSave, 2, L"Save "},    {kIdMin, 84, L"Min"},  {kIdClear, 136, L"Clear"},
    {kIdInput, 188, L"Input"}, {kIdI2c, 240, L"I2C"}, {kIdClose, 292, L"Close"},
};

}  // namespace vemo::tracewin::layout
