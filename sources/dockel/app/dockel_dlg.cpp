#include "dockel_dlg.h"

#include <core/vemocore.h>
#include <gui/draw.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include "dockel_layout.h"

using namespace vemo::dockel;
using vemo::sources::kHideBrowserTimer;
using vemo::sources::kLoadCategoryTimer;

CDockelDlg::CDockelDlg(std::string portName) : CDialog(kDockelDialogId), m_strPort(std::move(portName)) {
  m_rcDialog = CRect(0, 0, kScreenWidth, kScreenHeight);
}

CDockelDlg::~CDockelDlg() = default;

const CMessageMap& CDockelDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CDockelDlg::OnPaint>(),
                                   On::EraseBkgnd<&CDockelDlg::OnEraseBkgnd>(),
                                   On::Timer<&CDockelDlg::OnTimer>(),
                                   On::Destroy<&CDockelDlg::OnDestroy>(),
                                   On::LButtonDown<&CDockelDlg::OnLButtonDown>(),
                                   On::Message<&CDockelDlg::OnCoreCommand>(WM_CORE_COMMAND),
                                   On::Message<&CDockelDlg::OnPlayerNotify>(WM_PLAYER_NOTIFY),
                                   On::Message<&CDockelDlg::OnPlayerRedraw>(WM_PLAYER_REDRAW),
                                   On::Message<&CDockelDlg::OnBrowserShow>(WM_BROWSER_SHOW),
                                   On::Message<&CDockelDlg::OnCategoryLoaded>(WM_CATEGORY_LOADED),
                                   On::Command<&CDockelDlg::OnPlayButton>(kIdPlay),
                                   On::Command<&CDockelDlg::OnPrevButton>(kIdPrev),
                                   On::Command<&CDockelDlg::OnNextButton>(kIdNext),
                                   On::Command<&CDockelDlg::OnMenuButton>(kIdMenu),
                                   On::Command<&CDockelDlg::OnMinimize>(kIdMinimize),
                                   On::Command<&CDockelDlg::OnCloseButton>(kIdClose),
                                   On::CommandRange<&CDockelDlg::OnMenuItem>(kItemShuffleSongs, kItemRepeatAll),
                               }};
  return map;
}

BOOL CDockelDlg::OnInitDialog() {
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
  m_Link.SetParts({[self](UINT message, WPARAM wParam, LPARAM lParam) { ::PostMessage(self, message, wParam, lParam); },
                   [](DWORD code) { CVemoCore::SendAppMsg(APP_ID_MANAGER, APP_ID_PLAYER_DOCK, code); }});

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
  m_RepeatAllIcon.Create(&dc);
  m_RepeatOneIcon.Create(&dc);
  m_Menu.SetMenuWidth(kMenuWidth);
  for (const MenuRow& row : kMenuRows) m_Menu.AddItem(row.id, row.id ? CVemoSkins::GetString(row.textId) : nullptr);
  m_Menu.Init(kMenuAt.x, kMenuAt.y, this);

  m_CaptionFont.CreateFont(44, 0, 0, 0, 700, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                           L"Tahoma");
  m_Panel.Setup(m_Background.GetDC(), this, &m_Link);
  LoadSkin();
  DrawModeIcons();

  SetWindowPos(nullptr, 0, 0, kScreenWidth, kScreenHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
  SetTimer(kOpenTimer, kOpenDelayMs);
  return FALSE;
}

void CDockelDlg::LoadSkin() {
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
  m_RepeatAllIcon.LoadBitmapW(CVemoSkins::LoadBitmapW(L"Dockel_REPEAT_ALL", 0));
  m_RepeatOneIcon.LoadBitmapW(CVemoSkins::LoadBitmapW(L"Dockel_REPEAT_ONE", 0));
  m_Panel.SetTextColor(skin->crPopupText);
  RedrawInfo();
  RedrawStatus();

  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    const std::wstring image = kButtons[i].image;
    if (HBITMAP normal = CVemoSkins::LoadBitmapW(image.c_str(), 0)) {
      m_Buttons[i].LoadBitmaps(normal, CVemoSkins::LoadBitmapW((image + L"_FOCUS").c_str(), 0));
    }
    m_Buttons[i].Invalidate();
  }
  Invalidate(FALSE);
}

// The caption is part of the background, so everything restored from it keeps it.
void CDockelDlg::DrawCaption() {
  CDC* dc = m_Background.GetDC();
  CFont* old = dc->SelectObject(&m_CaptionFont);
  dc->SetTextColor(CVemoSkins::GetSkinInfo()->crMediaCaption);
  RECT rect = kCaption;
  dc->DrawText(CVemoSkins::GetString(kCaptionText), &rect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  dc->SelectObject(old);
}

void CDockelDlg::RedrawInfo() {
  m_Panel.DrawInfo(m_Screen.GetDC(), m_Link);
  if (m_Panel.IsBrowserShown()) m_Panel.BlitList(m_Screen.GetDC());
  InvalidateBox(vemo::sources::kPanel.Rect());
}

void CDockelDlg::RedrawStatus() {
  if (!m_Panel.IsBrowserShown()) {
    m_Panel.DrawStatus(m_Screen.GetDC(), m_Link);
    InvalidateBox(vemo::sources::kPanel.Rect());
  }
  DrawModeIcons();
}

void CDockelDlg::DrawModeIcons() {
  const ACCESSORY_STATE s = m_Link.GetState();
  m_Menu.SetCheck(kItemShuffleOff, s.shuffle == 0);
  m_Menu.SetCheck(kItemShuffleSongs, s.shuffle == 1);
  m_Menu.SetCheck(kItemShuffleAlbums, s.shuffle == 2);
  m_Menu.SetCheck(kItemRepeatOff, s.repeat == 0);
  m_Menu.SetCheck(kItemRepeatOne, s.repeat == 1);
  m_Menu.SetCheck(kItemRepeatAll, s.repeat == 2);
  CDC* dc = m_Screen.GetDC();
  const auto restore = [&](POINT at) {
    dc->BitBlt(at.x, at.y, kIconSize, kIconSize, m_Background.GetDC(), at.x, at.y, SRCCOPY);
  };
  const auto icon = [&](CMemSurface& surface, POINT at) {
    if (!surface.GetHandle() || surface.GetWidth() == 0) return;
    dc->TransparentBlt(at.x, at.y, surface.GetWidth(), surface.GetHeight(), surface.GetDC(), 0, 0, surface.GetWidth(),
                       surface.GetHeight(), 0xFF00FF);
  };
  if (s.shuffle != 0) {
    icon(m_ShuffleIcon, kShuffleIconAt);
  } else {
    restore(kShuffleIconAt);
  }
  restore(kRepeatIconAt);
  if (s.repeat == 1) icon(m_RepeatOneIcon, kRepeatIconAt);
  if (s.repeat == 2) icon(m_RepeatAllIcon, kRepeatIconAt);
  InvalidateBox(RECT{kShuffleIconAt.x, kShuffleIconAt.y, kShuffleIconAt.x + kIconSize, kShuffleIconAt.y + kIconSize});
  InvalidateBox(RECT{kRepeatIconAt.x, kRepeatIconAt.y, kRepeatIconAt.x + kIconSize, kRepeatIconAt.y + kIconSize});
}

void CDockelDlg::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, kScreenWidth, kScreenHeight, m_Screen.GetDC(), 0, 0, SRCCOPY);
}

BOOL CDockelDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CDockelDlg::OnTimer(UINT_PTR id) {
  KillTimer(id);
  switch (id) {
    case kOpenTimer:
      ShowWindow(SW_SHOW);
      BringWindowToTop();
      SetForegroundWindow();
      // Manager hears of the dock only when its port is really there.
      if (m_Link.Open(m_strPort) == 0) {
        CVemoCore::SendAppMsg(APP_ID_MANAGER, APP_ID_PLAYER_DOCK, CORE_CMD_ACCESSORY_ON);
      }
      break;
    case kHideBrowserTimer:
      OnBrowserShow(1, 0);
      m_Link.EnableNotifications();
      break;
    case kShuffleTimer:
      m_Link.SetShuffle(m_nShuffleChoice);
      DrawModeIcons();
      break;
    case kRepeatTimer:
      m_Link.SetRepeat(m_nRepeatChoice);
      DrawModeIcons();
      break;
    case kLoadCategoryTimer: m_Panel.LoadSelectedCategory(); break;
    default: break;
  }
}

void CDockelDlg::OnDestroy() {
  m_Link.Close();
  m_Panel.StopLoading();
  CDialog::OnDestroy();
}

void CDockelDlg::OnLButtonDown(UINT flags, CPoint point) {
  m_Panel.OnClick(point.x, point.y, m_Link);
  CDialog::OnLButtonDown(flags, point);
}

LRESULT CDockelDlg::OnCoreCommand(WPARAM wParam, LPARAM) {
  OnAppMessage(static_cast<DWORD>(wParam));
  return 0;
}

void CDockelDlg::OnAppMessage(DWORD code) {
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
      m_Link.NextTrack();
      break;
    case CORE_CMD_PREV:
      HideBrowserNow();
      m_Link.PrevTrack();
      break;
    case CORE_CMD_PLAY:
      HideBrowserNow();
      m_Link.PlayPause();
      break;
    default: break;
  }
}

LRESULT CDockelDlg::OnPlayerNotify(WPARAM wParam, LPARAM) {
  if (wParam == 1) {
    m_Link.DisableNotifications();
    m_Link.RefreshTrackInfo();
    m_Link.RefreshPlayStatus();
  } else {
    RedrawStatus();
  }
  return 0;
}

LRESULT CDockelDlg::OnPlayerRedraw(WPARAM wParam, LPARAM) {
  if (wParam & kRedrawInfo) {
    RedrawInfo();
    RedrawStatus();
  } else if (wParam & kRedrawStatus) {
    RedrawStatus();
  }
  return 0;
}

LRESULT CDockelDlg::OnBrowserShow(WPARAM wParam, LPARAM) {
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

LRESULT CDockelDlg::OnCategoryLoaded(WPARAM wParam, LPARAM) {
  m_Panel.OnCategoryLoaded(static_cast<int>(wParam));
  return 0;
}

void CDockelDlg::HideBrowserNow() { OnBrowserShow(1, 0); }

void CDockelDlg::OnPlayButton() {
  HideBrowserNow();
  m_Link.PlayPause();
}

void CDockelDlg::OnPrevButton() {
  HideBrowserNow();
  m_Link.PrevTrack();
}

void CDockelDlg::OnNextButton() {
  HideBrowserNow();
  m_Link.NextTrack();
}

void CDockelDlg::OnMenuButton() {
  HideBrowserNow();
  m_Menu.TrackMenu();
}

void CDockelDlg::OnMinimize() {
  ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CDockelDlg::OnCloseButton() {
  CVemoCore::SendAppMsg(APP_ID_MANAGER, APP_ID_PLAYER_DOCK, CORE_CMD_ACCESSORY_OFF);
  EndDialog(IDOK);
}

void CDockelDlg::OnMenuItem(UINT id) {
  switch (id) {
    case kItemShuffleOff:
    case kItemShuffleSongs:
    case kItemShuffleAlbums:
      m_nShuffleChoice = id == kItemShuffleOff ? 0 : id == kItemShuffleSongs ? 1 : 2;
      SetTimer(kShuffleTimer, kModeDelayMs);
      break;
    case kItemRepeatOff:
    case kItemRepeatOne:
    case kItemRepeatAll:
      m_nRepeatChoice = static_cast<std::uint8_t>(id - kItemRepeatOff);
      SetTimer(kRepeatTimer, kModeDelayMs);
      break;
    default: break;
  }
}
