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

// ---- column 1, below the panel: the skinned buttons and the list box ----------------------------
// Skinned buttons take their size from their skin image; these are the places they are moved to.
inline constexpr int kIdCoolText = 1101;  // a plain face with its caption over the image
inline constexpr POINT kCoolText{8, 208};
inline constexpr wchar_t kCoolTextImage[] = L"MP3_BTN";
inline constexpr int kIdCoolPlay = 1102;  // a glyph with a pressed image of its own
inline constexpr POINT kCoolPlay{133, 208};
inline constexpr wchar_t kCoolPlayImage[] = L"PLAY";
inline constexpr int kIdListBox = 1103;
inline constexpr Box kListBox{8, 286, 258, 472};
inline constexpr const wchar_t* kListBoxRows[] = {L"First row", L"Second row", L"Third row",   L"Fourth row",
                                                  L"Fifth row", L"Sixth row",  L"Seventh row", L"Eighth row",
                                                  L"Ninth row", L"Tenth row"};
inline constexpr int kListBoxSelected = 1;

// ---- column 2: slider, label, bars, tab strip, combo box, and the buttons that open more ---------
inline constexpr Box kLabel{270, 44, 530, 84};
inline constexpr COLORREF kLabelText = 0x0000B4FF;  // orange
inline constexpr int kIdSlider = 1201;
inline constexpr Box kSlider{270, 92, 530, 132};
inline constexpr wchar_t kSliderThumb[] = L"HANDER";
inline constexpr COLORREF kSliderThumbKey = 0x00FFFFFF;
inline constexpr int kSliderRange = 100;
inline constexpr int kSliderPos = 40;
inline constexpr COLORREF kSliderGroove = 0x00A08060;
inline constexpr int kIdProgress = 1202;
inline constexpr Box kProgress{270, 140, 530, 164};
inline constexpr int kProgressPercent = 60;
inline constexpr COLORREF kProgressBar = 0x0000B4FF;  // orange
inline constexpr COLORREF kProgressBack = 0x00603020;
inline constexpr int kIdScrollBar = 1203;
inline constexpr Box kScrollBar{270, 172, 530, 196};
// A range of 0..99 seen 20 at a time, scrolled to its end (position 80).
inline constexpr int kScrollMax = 99;
inline constexpr int kScrollPage = 20;
inline constexpr int kScrollPos = 80;
inline constexpr Box kTabs{270, 204, 530, 356};
inline constexpr int kTabTitleHeight = 50;
inline constexpr int kTabTitleWidth = 120;
inline constexpr int kIdTabPage1 = 1204;
inline constexpr int kIdTabPage2 = 1205;
inline constexpr Box kTabPage{278, 262, 522, 346};
inline constexpr COLORREF kTabPageText = 0x00FFFFFF;
inline constexpr int kIdCombo = 1206;
inline constexpr Box kCombo{270, 364, 530, 394};
inline constexpr int kComboDropHeight = 160;
inline constexpr const wchar_t* kComboRows[] = {L"Combo box choice", L"Another choice", L"A third choice"};
inline constexpr int kIdMenuButton = 1207;
inline constexpr POINT kMenuButton{270, 402};
inline constexpr wchar_t kMenuButtonImage[] = L"MENU";
inline constexpr int kIdDialogButton = 1208;
inline constexpr POINT kDialogButton{370, 402};
// The menu the menu button opens, in screen coordinates, and its rows.
inline constexpr POINT kMenuAt{270, 150};
inline constexpr int kMenuWidth = 260;
inline constexpr int kIdMenuFirst = 1301;
inline constexpr int kIdMenuChecked = 1302;
inline constexpr int kIdMenuDisabled = 1303;

// ---- column 3: edits and the list view ----------------------------------------------------------
inline constexpr int kIdEditLatin = 1401;
inline constexpr Box kEditLatin{542, 44, 792, 80};
inline constexpr int kIdEditHebrew = 1402;
inline constexpr Box kEditHebrew{542, 88, 792, 124};
inline constexpr int kIdEditChinese = 1403;
inline constexpr Box kEditChinese{542, 132, 792, 168};
inline constexpr int kIdEditMulti = 1404;
inline constexpr Box kEditMulti{542, 176, 792, 266};
inline constexpr int kIdListView = 1405;
inline constexpr Box kListView{542, 274, 792, 472};
inline constexpr int kListIconSize = 48;
inline constexpr COLORREF kListIconKey = 0x00FF00FF;
inline constexpr const wchar_t* kListIcons[] = {L"Dockel_SHUFFLE", L"Dockel_REPEAT_ALL", L"Dockel_REPEAT_ONE"};
inline constexpr const wchar_t* kListViewLabels[] = {L"Shuffle", L"Repeat all", L"Repeat one"};
inline constexpr int kListViewSelected = 1;
// White fields with black text: edits and list boxes.
inline constexpr COLORREF kFieldBack = 0x00FFFFFF;

// ---- the framed dialog the dialog button opens (screen coordinates) ------------------------------
inline constexpr wchar_t kFramedTitle[] = L"Framed dialog";
inline constexpr Box kFramed{120, 120, 680, 360};

// The check and radio marks are squares of this size at the left of their control, centred
// vertically.
inline constexpr int kMarkSize = 13;
constexpr int MarkTop(const Box& b) { return b.top + (b.Height() - kMarkSize) / 2; }

}  // namespace vemo::controldemo
