// Where the parts of the shared game screen sit; the games and their screen tests read the same
// values.
#pragma once

#include <base/wintypes.h>

namespace vemo::games {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 480;
inline constexpr POINT kCloseAt{724, 10};
inline constexpr POINT kMinimizeAt{656, 10};
inline constexpr POINT kHelpAt{588, 10};
inline constexpr RECT kNewRect{605, 204, 775, 254};
inline constexpr RECT kUndoRect{605, 267, 775, 317};
// The background's pixel that gives New and Undo their colour.
inline constexpr POINT kButtonColourAt{605, 204};
// New and Undo: CBSTYLE_WANTTAB | CBSTYLE_NOENTER | CBSTYLE_WANTARROWS | CBSTYLE_3DBORDER.
inline constexpr DWORD kNewUndoStyle = 0x384;
inline constexpr COLORREF kStatusColour = RGB(255, 255, 128);
inline constexpr COLORREF kCaptionColour = RGB(255, 255, 255);

}  // namespace vemo::games
