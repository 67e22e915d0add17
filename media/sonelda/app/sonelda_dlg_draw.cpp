// Sonelda's screen: the controls, the skin and everything drawn into the back surface.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <file/file_system.h>
#include <gui/draw.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>
#include <sys/clock.h>
#include <win/window.h>

#include "layout.h"
#include "sonelda_dlg.h"
#include "sonelda_texts.h"

using namespace vemo::sonelda;

namespace {

// The colour in the mode icons' bitmaps that DrawModeIcons leaves out, so the background shows
// through there.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

HBITMAP Skin(const std::wstring& name) { return CVemoSkins::LoadBitmapW(name.c_str(), 0); }

// Loads a picture and its twin named with _FOCUS, such as PLAY and PLAY_FOCUS. When the plain one
// does not load, the button keeps the pictures it has.
void LoadButton(CCoolButton& button, const wchar_t* image) {
  if (HBITMAP normal = Skin(image)) button.LoadBitmaps(normal, Skin(std::wstring(image) + L"_FOCUS"));
  button.Invalidate();
}

}  // namespace

// Has to run before LoadSkin, which paints into the surfaces made here. The buttons, the slider
// and both panels are given the background's DC, so m_Background must outlast their drawing.
void CSoneldaDlg::CreateControls() {
  CClientDC dc(this);
  m_Background.Create(&dc, kScreenWidth, kScreenHeight);
  m_Back.Create(&dc, kScreenWidth, kScreenHeight);
  m_ShuffleIcon.Create(&dc);
  m_RepeatIcon.Create(&dc);
  m_CaptionFont.CreateFont(44, 0, 0, 0, 500, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 4, 0x20, L"Arial");

  int index = 0;
  for (const ButtonPlace& place : kPlainButtons) {
    CCoolButton& button = m_Buttons[index++];
    button.Create(L"", WS_CHILD | WS_VISIBLE, RECT{place.at.x, place.at.y, place.at.x + 10, place.at.y + 10}, this,
                  place.id);
    // The index has already moved on, so 1 means the first button. It alone is given the style and
    // background, and the later ones copy them from it, so it must be set up first.
    if (index == 1) {
      button.SetCBStyle(kPlainStyle);
      button.SetBkDC(m_Background.GetDC());
    } else {
      button.CopyStyle(&m_Buttons[0]);
    }
    button.SetPosition(place.at.x, place.at.y);
  }
  index = 0;
  for (const ButtonPlace& place : kSourceButtons) {
    CCoolButton& button = m_SourceButtons[index++];
    button.Create(L"", WS_CHILD | WS_VISIBLE, RECT{place.at.x, place.at.y, place.at.x + 10, place.at.y + 10}, this,
                  place.id);
    if (index == 1) {
      button.SetCBStyle(kSourceStyle);
      button.SetBkDC(m_Background.GetDC());
      button.SetFont(&m_TrackPanel.LargeFont());
    } else {
      button.CopyStyle(&m_SourceButtons[0]);
    }
    button.SetPosition(place.at.x, place.at.y);
  }
  m_Slider.Create(L"", WS_CHILD | WS_VISIBLE, kSliderRect, this, kIdSlider);
  m_Slider.SetBkDC(m_Background.GetDC());

  m_TrackPanel.SetBackground(m_Background.GetDC());
  m_ListPanel.SetBackground(m_Background.GetDC());
}

// Renews all that comes from the skin or the language. Caption and row labels are painted into the
// background itself, so every later restore from it brings them back; changing parts go only into
// the back surface, through RefreshAll and DrawClock at the end.
void CSoneldaDlg::LoadSkin() {
  CDC* background = m_Background.GetDC();
  background->FillSolidRect(0, 0, kScreenWidth, kScreenHeight, RGB(0, 0, 0));
  m_Background.LoadBitmapW(Skin(L"MP3"));
  const SKIN_INFO* info = CVemoSkins::GetSkinInfo();
  // The colours must be set before DrawLabels below, which paints with the label colour.
  m_TrackPanel.SetColours(info->crTrackPanel1, info->crTrackPanel2, info->crTrackPanel3);
  m_ListPanel.SetColours(info->crListPanel1, info->crListPanel2);

  CFont* old = background->SelectObject(&m_CaptionFont);
  background->SetBkMode(TRANSPARENT);
  background->SetTextColor(info->crMediaCaption);
  RECT caption = kCaptionRect;
  DrawAutoText(background->GetSafeHdc(), GetString(kTextCaption), &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  background->SelectObject(old);
  const std::wstring labels[3] = {GetString(kTextRowLabels), GetString(kTextRowLabels + 1),
                                  GetString(kTextRowLabels + 2)};
  m_TrackPanel.DrawLabels(background, labels);
  // Later drawing restores only its own rectangles, so the rest of the back surface, such as the
  // caption, comes from this full copy. It must follow the caption and the labels.
  m_Back.GetDC()->BitBlt(0, 0, kScreenWidth, kScreenHeight, background, 0, 0, SRCCOPY);

  // The menu takes its colour from a pixel of the loaded skin picture, so this cannot move above
  // the loading.
  m_Menu.SetBkColor(background->GetPixel(kMenuColourPixel.x, kMenuColourPixel.y));
  m_Menu.SetTextColor(info->crPopupText);

  int index = 0;
  for (const ButtonPlace& place : kPlainButtons) LoadButton(m_Buttons[index++], place.image);
  if (HBITMAP thumb = Skin(L"HANDER")) m_Slider.LoadBitmapW(thumb, RGB(255, 255, 255));
  // The order must match m_SourceButtons: local, SD, USB. UpdateDiskButtons below replaces the
  // last two texts with labels that can carry disk numbers.
  const int labelIds[3] = {kTextLocal, kTextSd, kTextUsb};
  index = 0;
  for (CCoolButton& button : m_SourceButtons) {
    button.SetTextColor(info->crPopupText);
    button.SetWindowText(GetString(labelIds[index++]));
    LoadButton(button, L"MP3_BTN");
  }
  m_ShuffleIcon.LoadBitmapW(Skin(L"Dockel_SHUFFLE"));
  m_RepeatIcon.LoadBitmapW(Skin(L"Dockel_REPEAT_ALL"));

  // Before BuildMenu there are no rows to rename, and BuildMenu fetches the texts itself. Rows
  // with id 0 were added without text and are passed over.
  if (m_bMenuBuilt) {
    for (const MenuRow& row : kMenuRows) {
      if (row.id != 0) m_Menu.SetItemText(row.id, GetString(row.text));
    }
  }
  UpdateDiskButtons(false);
  RefreshAll();
  DrawClock();
  Invalidate();
}

// The rows go in before Init because their total height gives the top edge: a menu 300 high starts
// at kMenuBottom - 300, so its bottom edge stays put however many rows there are.
void CSoneldaDlg::BuildMenu() {
  m_Menu.SetMenuWidth(kMenuWidth);
  for (const MenuRow& row : kMenuRows) m_Menu.AddItem(row.id, row.id ? GetString(row.text) : L"");
  m_Menu.Init(kMenuX, kMenuBottom - m_Menu.GetTotalHeight(), this);
  m_bMenuBuilt = true;
}

// The checks are derived from the engine's one play mode, so at most one row is checked, and none
// in a mode other than these three.
void CSoneldaDlg::UpdateMenuChecks() {
  const PLAY_MODE mode = m_Source.Engine().GetPlayMode();
  m_Menu.SetCheck(kIdScan, mode == PLAY_MODE_SCAN);
  m_Menu.SetCheck(kIdRepeat, mode == PLAY_MODE_REPEAT_ONE);
  m_Menu.SetCheck(kIdShuffle, mode == PLAY_MODE_SHUFFLE);
}

// Without a window there is nothing to repaint, but what was drawn stays in the back surface.
void CSoneldaDlg::InvalidateArea(const RECT& r) {
  if (m_hWnd) InvalidateRect(&r, FALSE);
}

// Rows are added in track order, so a row's number equals the track's index and the source's index
// can be handed to SetCurrent as it is.
void CSoneldaDlg::FillList() {
  m_ListPanel.Clear();
  CAudioEngine& engine = m_Source.Engine();
  for (int i = 0; i < m_Source.GetCount(); ++i) {
    TRACK_INFO track;
    engine.GetTrack(i, track);
    m_ListPanel.AddRow(track.title);
  }
  m_ListPanel.SetCurrent(m_Source.GetIndex());
  DrawList();
}

void CSoneldaDlg::DrawList() {
  m_ListPanel.Draw(m_Back.GetDC());
  InvalidateArea(
      RECT{kFirstListRow.left, kFirstListRow.top, kFirstListRow.right, kFirstListRow.top + kListRows * kListRowHeight});
}

void CSoneldaDlg::ShowListMessage(int text) {
  m_ListPanel.DrawMessage(m_Back.GetDC(), GetString(text));
  InvalidateArea(
      RECT{kFirstListRow.left, kFirstListRow.top, kFirstListRow.right, kFirstListRow.top + kListRows * kListRowHeight});
}

// The picture shows what a press will do, so PAUSE stands there while state 1, playing, lasts. The
// same state is published as the program's status, which other processes can read; the start
// benchmark waits for it.
void CSoneldaDlg::UpdatePlayButton() {
  const bool playing = m_Source.GetState() == 1;
  CCoolButton& play = m_Buttons[1];
  LoadButton(play, playing ? L"PAUSE" : L"PLAY");
  CVemoCore::SetAppStatus(kAppId, playing ? kStatusPlaying : kStatusIdle);
}

// Text and slider come from one reading of the position. At 75 of 300 seconds they become "01:15 /
// 05:00" and 25; with a duration below 1 the text is empty and the slider goes to 0.
void CSoneldaDlg::UpdateTime() {
  const int position = m_Source.GetPosition();
  const int duration = m_Source.GetDuration();
  m_strTime = TimeText(position, duration);
  m_Slider.SetPos(TimePercent(position, duration));
  m_TrackPanel.DrawTime(m_Back.GetDC(), m_strTime);
  InvalidateArea(kValueRows[2]);
}

void CSoneldaDlg::UpdateTrackTexts() {
  std::wstring title, artist, info;
  m_Source.GetTrackTexts(title, artist, info);
  m_TrackPanel.SetTexts(title, artist, info);
  m_TrackPanel.Draw(m_Back.GetDC());
  InvalidateArea(kTrackPanelRect);
  InvalidateArea(kInfoRect);
  // The panel has just copied plain background over its rectangles, so the clock and icons are
  // drawn after it.
  DrawClock();
  DrawModeIcons();
}

void CSoneldaDlg::DrawModeIcons() {
  const PLAY_MODE mode = m_Source.Engine().GetPlayMode();
  CDC* back = m_Back.GetDC();
  const auto draw = [&](CMemSurface& icon, POINT at, bool on) {
    const int w = icon.GetWidth(), h = icon.GetHeight();
    // An icon whose bitmap has no size leaves the screen untouched.
    if (w <= 0 || h <= 0) return;
    // The background is restored whether the mode is on or off; otherwise an icon would stay after
    // its mode ended.
    back->BitBlt(at.x, at.y, w, h, m_Background.GetDC(), at.x, at.y, SRCCOPY);
    if (on) back->TransparentBlt(at.x, at.y, w, h, icon.GetDC(), 0, 0, w, h, kMagenta);
    InvalidateArea(RECT{at.x, at.y, at.x + w, at.y + h});
  };
  draw(m_ShuffleIcon, kShuffleIcon, mode == PLAY_MODE_SHUFFLE);
  draw(m_RepeatIcon, kRepeatIcon, mode == PLAY_MODE_REPEAT_ONE);
}

void CSoneldaDlg::DrawClock() {
  CDC* back = m_Back.GetDC();
  const RECT& r = kClockRect;
  // The text is drawn transparently, so without this restore the new digits would land on top of
  // the old ones.
  back->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, m_Background.GetDC(), r.left, r.top, SRCCOPY);
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  CFont* old = back->SelectObject(&m_ListPanel.Font());
  back->SetBkMode(TRANSPARENT);
  back->SetTextColor(CVemoSkins::GetSkinInfo()->crMediaCaption);
  RECT text = r;
  m_strClock = ClockText(now.wHour, now.wMinute);
  back->DrawText(CString(m_strClock.c_str()), &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  back->SelectObject(old);
  InvalidateArea(r);
}

// Reads the disk counts afresh and enables a button only while its kind has a disk. The initial
// last-used numbers, 31 and 32, name no particular disk in the labels, so two USB disks give
// "1/2".
void CSoneldaDlg::UpdateDiskButtons(bool checkList) {
  const int usbCount = CFileSystem::GetUSBDiskCount();
  const int sdCount = CFileSystem::GetSDCardCount();
  CCoolButton& sd = m_SourceButtons[1];
  CCoolButton& usb = m_SourceButtons[2];
  usb.EnableWindow(usbCount > 0);
  sd.EnableWindow(sdCount > 0);
  usb.SetWindowText(UsbLabel(GetString(kTextUsb), m_nLastUsb, usbCount).c_str());
  sd.SetWindowText(SdLabel(GetString(kTextSd), m_nLastSd, sdCount).c_str());
  usb.Invalidate();
  sd.Invalidate();
  // LoadSkin passes false, so a change of skin relabels the buttons without touching the play
  // list.
  if (checkList) DropMissing();
}

// Brings the screen in line with the source but keeps the list's rows; after the tracks themselves
// change, FillList is needed.
void CSoneldaDlg::RefreshAll() {
  UpdateTrackTexts();
  UpdateTime();
  m_ListPanel.SetCurrent(m_Source.GetIndex());
  DrawList();
}
