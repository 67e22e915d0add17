// Where every control of the demo screen sits, its id and the colours the screen is drawn in. The
// program lays itself out from these values and its screenshot test checks pixels by them, so
// the two cannot drift apart.
#pragma once

#include <base/wintypes.h>

namespace vemo::controldemo {

struct Box {
  int left, top, right, bottom;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr RECT Rect() const { return {left, top, right, bottom}; }
};

inline constexpr wchar_t kTitle[] = L"Control demo";
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 480;

// ---- colours (0x00BBGGRR) -----------------------------------------------------------------------
inline constexpr COLORREF kBackground = 0x00402010;  // dark navy behind everything
inline constexpr COLORREF kPanel = 0x00F0E4DC;       // light panel under the standard controls
inline constexpr COLORREF kTitleText = 0x00FFFFFF;
inline constexpr COLORREF kPanelText = 0x00000000;

// ---- the title band -----------------------------------------------------------------------------
inline constexpr Box kTitleBand{8, 4, 400, 40};

// ---- column 1: the standard buttons and statics on a light panel ---------------------------------
inline constexpr Box kStandardPanel{8, 44, 258, 200};
inline constexpr int kIdGroup = 1000;
inline constexpr Box kGroup{8, 44, 258, 200};
inline constexpr int kIdPush = 1001;
inline constexpr Box kPush{20, 70, 130, 108};
inline constexpr int kIdCheckOn = 1002;
inline constexpr Box kCheckOn{20, 114, 130, 138};
inline constexpr int kIdCheckOff = 1003;
inline constexpr Box kCheckOff{20, 142, 130, 166};
inline constexpr int kIdRadioOn = 1004;
inline constexpr Box kRadioOn{140, 70, 250, 94};
inline constexpr int kIdRadioOff = 1005;
inline constexpr Box kRadioOff{140, 98, 250, 122};
inline constexpr int kIdStatic = 1006;
inline constexpr Box kStatic{140, 130, 250, 190};

// The check and radio marks are squares of this size at the left of their control, centred
// vertically.
inline constexpr int kMarkSize = 13;
constexpr int MarkTop(const Box& b) { return b.top + (b.Height() - kMarkSize) / 2; }

}  // namespace vemo::controldemo
