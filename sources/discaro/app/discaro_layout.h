// Discaro's screen: the fields, slots, buttons and timers. The dialog and panel draw by these and the
// screen test probes by them.
#pragma once

#include <base/wintypes.h>

namespace vemo::discaro {

inline constexpr UINT kDiscaroDialogId = 102;
inline constexpr wchar_t kTitle[] = L"Discaro";
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 480;

inline constexpr RECT kDiscField{30, 75, 230, 145};
inline constexpr RECT kTrackField{270, 75, 470, 145};
inline constexpr RECT kTimeField{510, 75, 750, 145};
// This overlaps the bottom five rows (140 to 145) of the track and time fields, which matters when
// either is restored from the background.
inline constexpr RECT kModeLine{270, 140, 770, 190};
inline constexpr int kModeLineInset = 36;  // the mode text ends this far before the right edge
inline constexpr int kSlotSize = 112;
inline constexpr int kSpinSize = 96;
// Centres the spin picture in its slot: (112 - 96) / 2 = 8 on each side.
inline constexpr POINT kSpinOffset{8, 8};
constexpr POINT SlotAt(int i) { return {32 + 128 * i, 352}; }
// Slots are 112 wide at a step of 128, leaving gaps of 16. Slot 5 starts at 32 + 128 * 5 = 672 and
// ends at 784, the right edge of kSlots, so both must change together.
constexpr RECT SlotRect(int i) { return {32 + 128 * i, 352, 32 + 128 * i + kSlotSize, 352 + kSlotSize}; }
inline constexpr RECT kSlots{32, 352, 784, 464};
inline constexpr RECT kTitleRect{100, 15, 420, 70};

// A COLORREF holds blue, green, red from the high byte down: this is red 150, green 150, blue 200.
inline constexpr COLORREF kLabelColour = 0xC89696;
inline constexpr COLORREF kValueColour = 0xFFFFFF;
inline constexpr wchar_t kFace[] = L"\u5FAE\u8F6F\u96C5\u9ED1";

inline constexpr int kTextTitle = 408;
inline constexpr int kTextDisc = 393;
inline constexpr int kTextTrack = 394;
inline constexpr int kTextTime = 395;

struct ButtonSpec {
  UINT id;
  POINT at;
  int textId;  // 0: an image button
  bool hidden;
};
// Commands and hold presses are told apart by these ids alone, so each must stay unique within the
// dialog.
inline constexpr UINT kIdDiscUp = 1021;
inline constexpr UINT kIdDiscDown = 1022;
inline constexpr UINT kIdTrackUp = 1023;
inline constexpr UINT kIdTrackDown = 1024;
inline constexpr UINT kIdRepeat = 1027;
inline constexpr UINT kIdRandom = 1028;
inline constexpr UINT kIdFastForward = 1029;
inline constexpr UINT kIdFastRewind = 1030;
inline constexpr UINT kIdClose = 104;
inline constexpr UINT kIdMinimize = 1009;
// The two hidden rows are created without WS_VISIBLE. Their positions are not free places: x 800
// is already past the screen's right edge, and {540, 190} is the repeat button's.
inline constexpr ButtonSpec kTextButtons[] = {
    {kIdDiscUp, {20, 190}, 396, false},      {kIdDiscDown, {20, 260}, 397, false},
    {kIdTrackUp, {280, 190}, 398, false},    {kIdTrackDown, {280, 260}, 399, false},
    {kIdRepeat, {540, 190}, 400, false},     {kIdRandom, {540, 260}, 401, false},
    {kIdFastForward, {800, 190}, 402, true}, {kIdFastRewind, {540, 190}, 403, true},
};
inline constexpr POINT kCloseAt{690, 10};
inline constexpr POINT kMinimizeAt{590, 10};
inline constexpr DWORD kTextButtonStyle = 0x2802;
inline constexpr DWORD kImageButtonStyle = 0x182;

inline constexpr UINT_PTR kStartTimer = 101;
inline constexpr UINT kStartMs = 100;
// The ids share one OnTimer switch and must differ. The spin steps five times a second, the blink
// twice.
inline constexpr UINT_PTR kSpinTimer = 102;
inline constexpr UINT kSpinMs = 200;
inline constexpr UINT_PTR kBlinkTimer = 103;
inline constexpr UINT kBlinkMs = 500;

}  // namespace vemo::discaro
