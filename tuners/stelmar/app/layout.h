// Every rectangle, id and colour of Stelmar's screens, shared by the program and its screen tests.
#pragma once

#include <base/wintypes.h>

namespace vemo::stelmar::layout {

// Right and bottom lie just outside the box, as in a GDI RECT, so sizes are plain differences:
// kGoDialog, 400 to 700 by 30 to 450, is 300 wide and 420 high.
struct Box {
  int left, top, right, bottom;
  constexpr RECT Rect() const { return RECT{left, top, right, bottom}; }
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr POINT Center() const { return POINT{(left + right) / 2, (top + bottom) / 2}; }
};

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 480;
inline constexpr UINT kMainDialogId = 102;

// Main dialog items.
inline constexpr UINT kIdBand1 = 1000, kIdBand2 = 1001, kIdBand3 = 1004, kIdBand4 = 1013;
// The ids are not consecutive (1000, 1001, 1004, 1013), so a band index must go through this table
// and can't be added to kIdBand1.
inline constexpr UINT kIdBands[4] = {kIdBand1, kIdBand2, kIdBand3, kIdBand4};
// Control ids need to be unique only within their own dialog: 1011 is Close here, Go on the keypad
// and OK in the two smaller boxes.
inline constexpr UINT kIdScan = 1002, kIdSeekDown = 1003, kIdSeekUp = 1005, kIdMin = 1010, kIdClose = 1011;
inline constexpr UINT kIdSat = 1012, kIdGo = 1014;
inline constexpr UINT kIdBandPanel = 1006, kIdMusicPanel = 1007, kIdProgress = 1008, kIdTable = 1009;
inline constexpr UINT kMenuSetting = 104, kMenuDelete = 107, kMenuDeleteAll = 108;

inline constexpr POINT kClosePos{720, 10};
inline constexpr POINT kMinPos{640, 10};
// The columns are 128 pixels apart, and kGoPos continues the row at 404 + 128 = 532.
inline constexpr POINT kBandPos[4] = {{20, 388}, {148, 388}, {276, 388}, {404, 388}};
inline constexpr POINT kGoPos{532, 388};
inline constexpr POINT kScanPos{676, 388};
inline constexpr POINT kSeekUpPos{676, 200};
inline constexpr POINT kSeekDownPos{676, 288};
inline constexpr Box kSat{680, 100, 800, 140};
inline constexpr Box kBandPanel{0, 0, 360, 130};
inline constexpr Box kMusicPanel{400, 0, 640, 130};
// Starts 10 pixels below the panels and ends at y 200, exactly where the table begins; moving one
// edge means moving the other.
inline constexpr Box kProgressStrip{4, 140, 796, 200};
inline constexpr Box kTable{20, 200, 650, 360};
inline constexpr POINT kMenuPos{500, 140};
inline constexpr POINT kSkinColourPixel{0, 30};

inline constexpr DWORD kBandStyle = 0x802;
inline constexpr DWORD kScanStyle = 0x2802;
inline constexpr DWORD kCloseStyle = 0x2;
inline constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
// A COLORREF keeps red in its lowest byte, hence the reversed look of the number.
inline constexpr COLORREF kYellow = RGB(0xFF, 0xFF, 0x00);  // 0x00FFFF

// Timers.
inline constexpr UINT_PTR kOpenTimer = 101;
inline constexpr UINT_PTR kClockTimer = 103;
inline constexpr UINT kClockMs = 30000;
inline constexpr UINT_PTR kScanHoldTimer = 106;
inline constexpr UINT kScanHoldMs = 2000;

// Band panel (control coordinates).
inline constexpr Box kBandName{20, 10, 140, 50};
// The three boxes overlap by a few pixels, but the text is centred vertically: a 26-pixel line in
// 14 to 58 covers about 23 to 49, and the next, in 54 to 98, starts near 63. A larger font uses up
// that gap.
inline constexpr Box kBandChannel{150, 14, 360, 58};
inline constexpr Box kBandStation{150, 54, 360, 98};
inline constexpr Box kBandCategory{150, 92, 360, 130};
// Music panel.
inline constexpr Box kMusicClock{0, 14, 270, 58};
inline constexpr Box kMusicTitle{0, 54, 270, 98};
inline constexpr Box kMusicArtist{0, 92, 270, 130};

// Channel keypad.
inline constexpr UINT kGoDialogId = 129;
// Placed on the screen, while the keys, the field and the buttons below count from the dialog's
// own corner.
inline constexpr Box kGoDialog{400, 30, 700, 450};
inline constexpr UINT kIdGoClose = 1016, kIdGoGo = 1011, kIdGoClear = 1023;
struct Digit {
  wchar_t digit;
  UINT id;
  POINT pos;
};
// Listed row by row as on the keypad. The ids do not follow the digits ('3' is 1024, because 1023
// is Clear), so OnDigit looks the digit up here. Keys are 90 by 54, which leaves gaps of 10 and 6
// pixels.
inline constexpr Digit kDigits[10] = {
    {L'7', 1013, {10, 112}},  {L'8', 1014, {110, 112}}, {L'9', 1015, {210, 112}}, {L'4', 1017, {10, 172}},
    {L'5', 1018, {110, 172}}, {L'6', 1019, {210, 172}}, {L'1', 1020, {10, 232}},  {L'2', 1021, {110, 232}},
    {L'3', 1024, {210, 232}}, {L'0', 1022, {10, 292}},
};
inline constexpr POINT kGoClosePos{220, 10};
inline constexpr POINT kGoGoPos{10, 352};
inline constexpr POINT kGoClearPos{170, 352};
inline constexpr Box kGoField{12, 62, 290, 102};
// As high as kGoField (102 - 62 = 40), so the caret set at the field's top fills it exactly.
inline constexpr int kCaretWidth = 1, kCaretHeight = 40;

// Service-type dialog.
inline constexpr UINT kSettingDialogId = 131;
inline constexpr Box kSettingDialog{70, 90, 730, 390};
inline constexpr UINT kIdTypeList = 1014, kIdSettingOk = 1011, kIdSettingCancel = 1012;
inline constexpr Box kTypeList{50, 90, 442, 210};
inline constexpr Box kSettingOk{480, 90, 630, 140};
inline constexpr Box kSettingCancel{480, 160, 630, 210};
inline constexpr Box kSettingPrompt{40, 50, 440, 90};
inline constexpr Box kSettingVersion{40, 240, 440, 280};

// Delete-all confirmation.
inline constexpr UINT kConfirmDialogId = 130;
inline constexpr Box kConfirmDialog{100, 120, 700, 360};
inline constexpr UINT kIdConfirmText = 1013, kIdConfirmOk = 1011, kIdConfirmCancel = 1012;
inline constexpr Box kConfirmText{40, 60, 540, 140};
// Relative to the dialog, like the text box, which ends 20 pixels above; the two buttons are 150
// by 50 with 30 between them.
inline constexpr Box kConfirmOk{240, 160, 390, 210};
inline constexpr Box kConfirmCancel{420, 160, 570, 210};

}  // namespace vemo::stelmar::layout
