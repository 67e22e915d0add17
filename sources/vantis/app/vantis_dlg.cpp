#include "vantis_dlg.h"

#include <core/vemocore.h>
#include <gui/draw.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include "vantis_layout.h"

using namespace vemo::vantis;
using vemo::sources::kHideBrowserTimer;
using vemo::sources::kLoadCategoryTimer;

CVantisDlg::CVantisDlg(std::string portName) : CDialog(kVantisDialogId), m_strPort(std::move(portName)) {
  m_rcDialog = CRect(0, 0, kScreenWidth, kScreenHeight);
}

CVantisDlg::~CVantisDlg() = default;

const CMessageMap& CVantisDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CVantisDlg::OnPaint>(),
                                   On::EraseBkgnd<&CVantisDlg::OnEraseBkgnd>(),
                                   On::Timer<&CVantisDlg::OnTimer>(),
                                   On::Destroy<&CVantisDlg::OnDestroy>(),
                                   On::LButtonDown<&CVantisDlg::OnLButtonDown>(),
                                   On::Message<&CVantisDlg::OnCoreCommand>(WM_CORE_COMMAND),
                                   On::Message<&CVantisDlg::OnPlayerNotify>(WM_PLAYER_NOTIFY),
                                   On::Message<&CVantisDlg::OnPlayerRedraw>(WM_PLAYER_REDRAW),
                                   On::Message<&CVantisDlg::OnBrowserShow>(WM_BROWSER_SHOW),
                                   On::Message<&CVantisDlg::OnCategoryLoaded>(WM_CATEGORY_LOADED),
                                   On::Command<&CVantisDlg::OnPlayButton>(kIdPlay),
                                   On::Command<&CVantisDlg::OnPrevButton>(kIdPrev),
                                   On::Command<&CVantisDlg::OnNextButton>(kIdNext),
                                   On::Command<&CVantisDlg::OnMenuButton>(kIdMenu),
                                   On::Command<&CVantisDlg::OnMinimize>(kIdMinimize),
                                   On::Command<&CVantisDlg::OnCloseButton>(kIdClose),
                                   On::CommandRange<&CVantisDlg::OnMenuItem>(kItemShuffleOff, kItemRepeatOn),
                               }};
  return map;
}

BOOL CVantisDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(kTitle);
  CVemoCore::SetAppMainWnd(APP_ID_PLAYER_DOCK, m_hWnd);
  HideMouse();

  CClientDC dc(this);
  m_Background.Create(&dc, kScreenWidth, kScreenHeight);
  m_Screen.Create(&dc, kScreenWidth, kScreenHeight);
  m_Background.GetDC()->SetBkMode(TRANSPARENT);
  m_Screen.GetDC()->SetBkMode(TRANSPARENT);
  const HWND self = m_hWnd;
  m_Player.SetOwner(
      [self](UINT message, WPARAM wParam, LPARAM lParam) { ::PostMessage(self, message, wParam, lParam); },
      [](DWORD code) { CVemoCore::SendAppMsg(APP_ID_MANAGER, APP_ID_PLAYER_DOCK, code); });

  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    const ButtonPlace& place = kButtons[i];
    const RECT start{place.at.x, place.at.y, place.at.x + 10, place.at.y + 10};
    m_Buttons[i].Create(L"", WS_CHILD | WS_VISIBLE, start, this, place.id);
    m_Buttons[i].SetPosition(place.at.x, place.at.y);
    if (i == 0) {
      m_Buttons[0].SetBkDC(m_Background.GetDC());
      m_Buttons[0].SetCBStyle(kButtonStyle);
    } else {
      m_Buttons[i].CopyStyle(&m_Buttons[0]);
    }
  }

  m_ShuffleIcon.Create(&dc);
  m_RepeatIcon.Create(&dc);
  m_Menu.SetMenuWidth(kMenuWidth);
  for (const MenuRow& row : kMenuRows) m_Menu.AddItem(row.id, row.id ? CVemoSkins::GetString(row.textId) : nullptr);
  m_Menu.Init(kMenuAt.x, kMenuAt.y, this);

  m_CaptionFont.CreateFont(44, 0, 0, 0, 700, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                           L"Tahoma");
  m_Panel.Setup(m_Background.GetDC(), this, &m_Player);
  LoadSkin();
  DrawModeIcons();

  SetWindowPos(nullptr, 0, 0, kScreenWidth, kScreenHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
  SetTimer(kOpenTimer, kOpenDelayMs);
  return FALSE;
}

void CVantisDlg::LoadSkin() {
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  m_Background.LoadBitmapW(CVemoSkins::LoadBitmapW(L"Dockel", 0));
  DrawCaption();
  m_Screen.GetDC()->BitBlt(0, 0, kScreenWidth, kScreenHeight, m_Background.GetDC(), 0, 0, SRCCOPY);

  for (const MenuRow& row : kMenuRows) {
    if (row.id) m_Menu.SetItemText(row.id, CVemoSkins::GetString(row.textId));
  }
  m_Menu.SetBkColor(m_Background.GetDC()->GetPixel(kMenuAt.x, kMenuAt.y));
  m_Menu.SetTextColor(skin->crPopupText);

  m_ShuffleIcon.LoadBitmapW(CVemoSkins::LoadBitmapW(L"Dockel_SHUFFLE", 0));
  m_RepeatIcon.LoadBitmapW(CVemoSkins::LoadBitmapW(L"Dockel_REPEAT_ONE", 0));
  m_Panel.SetTextColor(skin->crPopupText);
  RedrawInfo();
  RedrawStatus();

  // One image a button: no pressed look.
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    if (HBITMAP normal = CVemoSkins::LoadBitmapW(kButtons[i].image, 0)) m_Buttons[i].LoadBitmaps(normal);
    m_Buttons[i].Invalidate();
  }
  Invalidate(FALSE);
}

void CVantisDlg::DrawCaption() {
  CDC* dc = m_Background.GetDC();
  CFont* old = dc->SelectObject(&m_CaptionFont);
  dc->SetTextColor(CVemoSkins::GetSkinInfo()->crMediaCaption);
  RECT rect = kCaption;
  dc->DrawText(CVemoSkins::GetString(kCaptionText), &rect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  dc->SelectObject(old);
}

void CVantisDlg::RedrawInfo() {
  m_Panel.DrawInfo(m_Screen.GetDC(), m_Player);
  if (m_Panel.IsBrowserShown()) m_Panel.BlitList(m_Screen.GetDC());
  InvalidateBox(vemo::sources::kPanel.Rect());
}

void CVantisDlg::RedrawStatus() {
  if (!m_Panel.IsBrowserShown()) {
    m_Panel.DrawStatus(m_Screen.GetDC(), m_Player);
    InvalidateBox(vemo::sources::kPanel.Rect());
  }
  DrawModeIcons();
}

void CVantisDlg::DrawModeIcons() {
  const bool shuffle = m_Player.IsShuffle() != 0;
  const bool repeat = m_Player.IsRepeat() != 0;
  m_Menu.SetCheck(kItemShuffleOff, !shuffle);
  m_Menu.SetCheck(kItemShuffleOn, shuffle);
  m_Menu.SetCheck(kItemRepeatOff, !repeat);
  m_Menu.SetCheck(kItemRepeatOn, repeat);
  CDC* dc = m_Screen.GetDC();
  const auto restore = [&](POINT at) {
    dc->BitBlt(at.x, at.y, kIconSize, kIconSize, m_Background.GetDC(), at.x, at.y, SRCCOPY);
  };
  const auto icon = [&](CMemSurface& surface, POINT at) {
    if (!surface.GetHandle() || surface.GetWidth() == 0) return;
    dc->TransparentBlt(at.x, at.y, surface.GetWidth(), surface.GetHeight(), surface.GetDC(), 0, 0, surface.GetWidth(),
                       surface.GetHeight(), 0xFF00FF);
  };
  // With the browser open, the shuffle place belongs to the list.
  if (shuffle) {
    icon(m_ShuffleIcon, kShuffleIconAt);
  } else if (!m_Panel.IsBrowserShown()) {
    restore(kShuffleIconAt);
  }
  restore(kRepeatIconAt);
  if (repeat) icon(m_RepeatIcon, kRepeatIconAt);
  InvalidateBox(RECT{kShuffleIconAt.x, kShuffleIconAt.y, kShuffleIconAt.x + kIconSize, kShuffleIconAt.y + kIconSize});
  InvalidateBox(RECT{kRepeatIconAt.x, kRepeatIconAt.y, kRepeatIconAt.x + kIconSize, kRepeatIconAt.y + kIconSize});
}

void CVantisDlg::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, kScreenWidth, kScreenHeight, m_Screen.GetDC(), 0, 0, SRCCOPY);
}

BOOL CVantisDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CVantisDlg::OnTimer(UINT_PTR id) {
  KillTimer(id);
  switch (id) {
    case kOpenTimer:
      ShowWindow(SW_SHOW);
      BringWindowToTop();
      SetForegroundWindow();
      m_Player.Open(m_strPort);  // the link thread tells Manager once it runs
      break;
    case kHideBrowserTimer: OnBrowserShow(1, 0); break;
    case kShuffleTimer:
    case kRepeatTimer: DrawModeIcons(); break;
    case kLoadCategoryTimer: m_Panel.LoadSelectedCategory(); break;
    default: break;
  }
}

void CVantisDlg::OnDestroy() {
  m_Player.Close();
  m_Panel.StopLoading();
  CDialog::OnDestroy();
}

void CVantisDlg::OnLButtonDown(UINT flags, CPoint point) {
  m_Panel.OnClick(point.x, point.y, m_Player);
  CDialog::OnLButtonDown(flags, point);
}

LRESULT CVantisDlg::OnCoreCommand(WPARAM wParam, LPARAM) {
  OnAppMessage(static_cast<DWORD>(wParam));
  return 0;
}

void CVantisDlg::OnAppMessage(DWORD code) {
  switch (code) {
    case CORE_CMD_SHOW:
      ShowWindow(SW_SHOW);
      BringWindowToTop();
      SetForegroundWindow();
      break;
    case CORE_CMD_EXIT: OnCloseButton(); break;
    case CORE_CMD_SKIN_CHANGED: LoadSkin(); break;
    case CORE_CMD_NEXT:
      HideBrowserNow();
      m_Player.NextTrack();
      break;
    case CORE_CMD_PREV:
      HideBrowserNow();
      m_Player.PrevTrack();
      break;
    case CORE_CMD_PLAY:
      HideBrowserNow();
      m_Player.PlayPause();
      break;
    default: break;
  }
}

LRESULT CVantisDlg::OnPlayerNotify(WPARAM wParam, LPARAM) {
  if (wParam == 1) {
    m_Player.RefreshTrackInfo();
    m_Player.RefreshStatus();
  } else {
    RedrawStatus();
  }
  return 0;
}

LRESULT CVantisDlg::OnPlayerRedraw(WPARAM wParam, LPARAM) {
  if (wParam & kRedrawInfo) {
    RedrawInfo();
    RedrawStatus();
  } else if (wParam & kRedrawStatus) {
    RedrawStatus();
  }
  return 0;
}

LRESULT CVantisDlg::OnBrowserShow(WPARAM wParam, LPARAM) {
  if (wParam == 1) {
    if (!m_Panel.IsBrowserShown()) return 0;
    m_Panel.ResetBrowser();
    m_Panel.BlitList(m_Screen.GetDC());
    RedrawInfo();
    RedrawStatus();
  } else {
    RedrawInfo();
    RedrawStatus();
    m_Panel.BlitList(m_Screen.GetDC());
  }
  InvalidateBox(vemo::sources::kBrowserArea.Rect());
  return 0;
}

LRESULT CVantisDlg::OnCategoryLoaded(WPARAM wParam, LPARAM) {
  m_Panel.OnCategoryLoaded(static_cast<int>(wParam));
  return 0;
}

void CVantisDlg::HideBrowserNow() { OnBrowserShow(1, 0); }

void CVantisDlg::OnPlayButton() {
  HideBrowserNow();
  m_Player.PlayPause();
}

void CVantisDlg::OnPrevButton() {
  HideBrowserNow();
  m_Player.PrevTrack();
}

void CVantisDlg::OnNextButton() {
  HideBrowserNow();
  m_Player.NextTrack();
}

void CVantisDlg::OnMenuButton() {
  HideBrowserNow();
  m_Menu.TrackMenu();
}

void CVantisDlg::OnMinimize() {
  ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CVantisDlg::OnCloseButton() {
  m_Player.Close();
  CVemoCore::SendAppMsg(APP_ID_MANAGER, APP_ID_PLAYER_DOCK, CORE_CMD_ACCESSORY_OFF);
  EndDialog(IDOK);
}

void CVantisDlg::OnMenuItem(UINT id) {
  switch (id) {
    case kItemShuffleOff:
    case kItemShuffleOn:
      m_Player.SendModeCommand(id == kItemShuffleOn ? kShuffleOn : kShuffleOff);
      SetTimer(kShuffleTimer, kModeDelayMs);
      break;
    case kItemRepeatOff:
    case kItemRepeatOn:
      m_Player.SendModeCommand(id == kItemRepeatOn ? kRepeatOn : kRepeatOff);
      SetTimer(kRepeatTimer, kModeDelayMs);
      break;
    default: break;
  }
}
