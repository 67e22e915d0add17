// Where the player panel and its browser sit on the 800x480 screens of Dockel and Vantis, their
// colours and timers. The panel draws by these values and the screen tests probe pixels at them.
// VEMO_PANEL_VANTIS selects Vantis's build.
#pragma once

#include <base/wintypes.h>

namespace vemo::sources {

struct Box {
  int left, top, right, bottom;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr RECT Rect() const { return {left, top, right, bottom}; }
  constexpr POINT Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
  constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

#ifdef VEMO_PANEL_VANTIS
inline constexpr bool kVantisPanel = true;
#else
inline constexpr bool kVantisPanel = false;
#endif

inline constexpr Box kPanel{20, 100, 517, 430};
inline constexpr Box kRecordLine{50, 150, 420, 190};
inline constexpr Box kStateLine{50, 190, 360, 230};
inline constexpr Box kTitleLine{50, 230, 420, 270};
inline constexpr Box kArtistLine = kVantisPanel ? Box{50, 275, 420, 315} : Box{50, 270, 420, 310};
inline constexpr Box kAlbumLine = kVantisPanel ? Box{50, 315, 420, 355} : Box{50, 310, 420, 350};
inline constexpr Box kTimesLine{50, 360, 360, 400};
inline constexpr Box kProgressBar{50, 400, 360, 420};

struct CATEGORY_TAB {
  Box rect;
  int category;
  int textId;
};
inline constexpr CATEGORY_TAB kTabs[4] = {
    {{90, 100, 205, 150}, 1, 185},
    {{210, 100, 309, 150}, 2, 180},
    {{314, 100, 413, 150}, 3, 181},
    {{418, 100, 517, 150}, 4, 186},
};

inline constexpr Box kBrowserArea{50, 152, 460, 462};
inline constexpr POINT kListAt{50, 152};
inline constexpr int kListWidth = 410;
inline constexpr int kListHeight = 310;
inline constexpr int kRowHeight = 35;
inline constexpr int kRowsPerPage = kListHeight / kRowHeight;  // 8
inline constexpr Box kPageUp{350, 0, 410, 60};                 // list coordinates
inline constexpr Box kPageDown{350, 250, 410, 310};
constexpr Box RowBox(int row) { return {5, kRowHeight * row, 345, kRowHeight * row + kRowHeight}; }
inline constexpr Box kMessageBox{5, 70, 405, 140};

// Texts of the skin library.
inline constexpr int kTextStopped = 184;
inline constexpr int kTextPlaying = 182;
inline constexpr int kTextPaused = 183;
inline constexpr int kTextNotLinked = 187;
inline constexpr int kTextLoading = 194;

inline constexpr COLORREF kStoppedColour = 0x0000FF;  // red
inline constexpr COLORREF kPausedColour = 0x00C8FF;   // amber
inline constexpr COLORREF kVantisPlayingColour = 0x00FF64;
inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kGreyRecord = 0x808080;

// Timers of the dialog that the panel starts.
inline constexpr UINT_PTR kHideBrowserTimer = 103;
inline constexpr UINT kHideBrowserMs = kVantisPanel ? 10000 : 30000;
inline constexpr UINT_PTR kLoadCategoryTimer = 107;
inline constexpr UINT kLoadCategoryMs = 100;

}  // namespace vemo::sources
