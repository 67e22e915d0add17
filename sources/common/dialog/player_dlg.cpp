/*
 * Runs a full-screen skinned player by composing everything in an off-screen surface, which
 * painting merely copies to the window. A second surface holds the bare skin with its caption, and
 * areas are restored from it before something new is drawn. Model events arrive as posted messages
 * and timers, so drawing stays on the window's thread. Button clicks, menu rows and media codes
 * meet in the same few handlers, which put the browser away before they drive the model. Surfaces,
 * buttons and panel have to exist before a skin is loaded, and the model is opened only once the
 * message loop runs.
 */
#include <core/vemocore.h>
#include <gui/draw.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>
#include <sources/player_dlg.h>

#include <algorithm>

using namespace vemo::sources;

// The layout is kept as a reference, so the PLAYER_SCREEN passed in must outlive the dialog.
CPlayerDlg::CPlayerDlg(const PLAYER_SCREEN& screen, std::string portName)
    : CDialog(screen.dialogId), m_Layout(screen), m_strPort(std::move(portName)) {
  m_rcDialog = CRect(0, 0, kScreenWidth, kScreenHeight);
}

CPlayerDlg::~CPlayerDlg() = default;

// The buttons and menu rows differ by program, so their commands go through OnCommand instead.
const CMessageMap& CPlayerDlg::GetThisMessageMap() {
  // Built once on the first call and linked to CDialog's map, which handles the messages not
  // listed here.
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CPlayerDlg::OnPaint>(),
                                   On::EraseBkgnd<&CPlayerDlg::OnEraseBkgnd>(),
                                   On::Timer<&CPlayerDlg::OnTimer>(),
                                   On::Destroy<&CPlayerDlg::OnDestroy>(),
                                   On::LButtonDown<&CPlayerDlg::OnLButtonDown>(),
                                   On::Message<&CPlayerDlg::OnCoreCommand>(WM_CORE_COMMAND),
                                   On::Message<&CPlayerDlg::OnPlayerNotify>(WM_PLAYER_NOTIFY),
                                   On::Message<&CPlayerDlg::OnPlayerRedraw>(WM_PLAYER_REDRAW),
                                   On::Message<&CPlayerDlg::OnBrowserShow>(WM_BROWSER_SHOW),
                                   On::Message<&CPlayerDlg::OnCategoryLoaded>(WM_CATEGORY_LOADED),
                               }};
  return map;
}

BOOL CPlayerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_Layout.title);
  CVemoCore::SetAppMainWnd(APP_ID_PLAYER_DOCK, m_hWnd);
  HideMouse();

  CClientDC dc(this);
  m_Background.Create(&dc, kScreenWidth, kScreenHeight);
  m_Surface.Create(&dc, kScreenWidth, kScreenHeight);
  m_Background.GetDC()->SetBkMode(TRANSPARENT);
  m_Surface.GetDC()->SetBkMode(TRANSPARENT);
  // The callback holds the window handle instead of the dialog pointer. It may be called from
  // another thread, as PostMessage only queues the message for the window's own thread.
  const HWND self = m_hWnd;
  ConnectPlayer([self](UINT message, WPARAM wParam, LPARAM lParam) { ::PostMessage(self, message, wParam, lParam); },
                [](DWORD code) { CVemoCore::SendAppMsg(APP_ID_MANAGER, APP_ID_PLAYER_DOCK, code); });

  for (std::size_t i = 0; i < kButtonCount; ++i) {
    const ButtonPlace& place = m_Layout.buttons[i];
    const RECT start{place.at.x, place.at.y, place.at.x + 10, place.at.y + 10};
    m_Buttons[i].Create(L"", WS_CHILD | WS_VISIBLE, start, this, place.id);
    m_Buttons[i].SetPosition(place.at.x, place.at.y);
    // The first button gets the background and style, and the others copy them from it, so it has
    // to be set up first.
    if (i == 0) {
      m_Buttons[0].SetBkDC(m_Background.GetDC());
      m_Buttons[0].SetCBStyle(kButtonStyle);
    } else {
      m_Buttons[i].CopyStyle(&m_Buttons[0]);
    }
  }

  m_ShuffleIcon.Create(&dc);
  // The layout may name no more icons than m_RepeatIcons has room for, which is two.
  for (std::size_t i = 0; i < m_Layout.repeatIcons.size(); ++i) m_RepeatIcons[i].Create(&dc);
  m_Menu.SetMenuWidth(kMenuWidth);
  // A row with id 0 is added without text; the loops that set texts and checks and the command
  // lookup all skip it.
  for (const MenuRow& row : m_Layout.menuRows) {
    m_Menu.AddItem(row.id, row.id ? CVemoSkins::GetString(row.textId) : nullptr);
  }
  m_Menu.Init(kMenuAt.x, kMenuAt.y, this);

  m_CaptionFont.CreateFont(44, 0, 0, 0, 700, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                           L"Tahoma");
  // The panel keeps these pointers, so the model must stay in place as long as the panel uses it.
  // LoadSkin draws through the panel and therefore comes later.
  m_Panel.Setup(m_Background.GetDC(), this, &Player());
  LoadSkin();
  DrawModeIcons();

  SetWindowPos(nullptr, 0, 0, kScreenWidth, kScreenHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
  // Opening the model is left to the timer, so this method returns without waiting for it.
  SetTimer(kOpenTimer, kOpenDelayMs);
  // FALSE keeps the dialog manager from giving the focus to a control.
  return FALSE;
}

// Also runs on a skin change while the screen is up. The new background and caption overwrite the
// whole surface, so info, status and icons are all drawn again afterwards.
void CPlayerDlg::LoadSkin() {
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  m_Background.LoadBitmapW(CVemoSkins::LoadBitmapW(L"Dockel", 0));
  DrawCaption();
  m_Surface.GetDC()->BitBlt(0, 0, kScreenWidth, kScreenHeight, m_Background.GetDC(), 0, 0, SRCCOPY);

  for (const MenuRow& row : m_Layout.menuRows) {
    if (row.id) m_Menu.SetItemText(row.id, CVemoSkins::GetString(row.textId));
  }
  // Sampled from the background just loaded, so the menu matches the new skin where it opens.
  m_Menu.SetBkColor(m_Background.GetDC()->GetPixel(kMenuAt.x, kMenuAt.y));
  m_Menu.SetTextColor(skin->crPopupText);

  m_ShuffleIcon.LoadBitmapW(CVemoSkins::LoadBitmapW(L"Dockel_SHUFFLE", 0));
  for (std::size_t i = 0; i < m_Layout.repeatIcons.size(); ++i) {
    m_RepeatIcons[i].LoadBitmapW(CVemoSkins::LoadBitmapW(m_Layout.repeatIcons[i], 0));
  }
  m_Panel.SetTextColor(skin->crPopupText);
  RedrawInfo();
  RedrawStatus();

  for (std::size_t i = 0; i < kButtonCount; ++i) {
    const std::wstring image = m_Layout.buttons[i].image;
    // A button whose image the skin lacks keeps the bitmaps it had.
    if (HBITMAP normal = CVemoSkins::LoadBitmapW(image.c_str(), 0)) {
      if (m_Layout.pressedImages) {
        m_Buttons[i].LoadBitmaps(normal, CVemoSkins::LoadBitmapW((image + L"_FOCUS").c_str(), 0));
      } else {
        m_Buttons[i].LoadBitmaps(normal);
      }
    }
    m_Buttons[i].Invalidate();
  }
  Invalidate(FALSE);
}

// The caption is part of the background, so everything restored from it keeps it.
void CPlayerDlg::DrawCaption() {
  CDC* dc = m_Background.GetDC();
  CFont* old = dc->SelectObject(&m_CaptionFont);
  dc->SetTextColor(CVemoSkins::GetSkinInfo()->crMediaCaption);
  RECT rect = kCaption;
  dc->DrawText(CVemoSkins::GetString(m_Layout.captionText), &rect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  // The font must not stay selected: m_CaptionFont is declared last and so destroyed before the
  // surface whose DC would still hold it.
  dc->SelectObject(old);
}

// Drawing the info covers the panel area, so an open browser's list is copied back on top of it.
void CPlayerDlg::RedrawInfo() {
  m_Panel.DrawInfo(m_Surface.GetDC(), Player());
  if (m_Panel.IsBrowserShown()) m_Panel.BlitList(m_Surface.GetDC());
  InvalidateBox(kPanel.Rect());
}

// With the browser open the status is not drawn, as it would paint over the list. Hiding the
// browser calls this again and catches up. The mode icons are updated in both cases.
void CPlayerDlg::RedrawStatus() {
  if (!m_Panel.IsBrowserShown()) {
    m_Panel.DrawStatus(m_Surface.GetDC(), Player());
    InvalidateBox(kPanel.Rect());
  }
  DrawModeIcons();
}

void CPlayerDlg::DrawModeIcons() {
  // One copy serves both the menu checks and the icons, so they cannot disagree.
  const MODES modes = Modes();
  for (const MenuRow& row : m_Layout.menuRows) {
    if (row.id) m_Menu.SetCheck(row.id, (row.mode == PlayMode::kShuffle ? modes.shuffle : modes.repeat) == row.value);
  }
  CDC* dc = m_Surface.GetDC();
  const auto restore = [&](POINT at) {
    dc->BitBlt(at.x, at.y, kIconSize, kIconSize, m_Background.GetDC(), at.x, at.y, SRCCOPY);
  };
  const auto icon = [&](CMemSurface& surface, POINT at) {
    if (!surface.GetHandle() || surface.GetWidth() == 0) return;
    dc->TransparentBlt(at.x, at.y, surface.GetWidth(), surface.GetHeight(), surface.GetDC(), 0, 0, surface.GetWidth(),
                       surface.GetHeight(), 0xFF00FF);
  };
  // An active shuffle icon is simply drawn. When shuffle is off, the background is put back,
  // except under an open browser in layouts that set browserKeepsShufflePlace, where the pixels
  // there are left alone.
  if (modes.shuffle != 0) {
    icon(m_ShuffleIcon, kShuffleIconAt);
  } else if (!m_Layout.browserKeepsShufflePlace || !m_Panel.IsBrowserShown()) {
    restore(kShuffleIconAt);
  }
  restore(kRepeatIconAt);
  // Repeat modes count from 1 and the icons from 0, so mode 2 shows m_RepeatIcons[1]. Mode 0, or
  // one beyond the icons, leaves just the restored background.
  if (modes.repeat != 0 && modes.repeat <= m_Layout.repeatIcons.size()) {
    icon(m_RepeatIcons[modes.repeat - 1], kRepeatIconAt);
  }
  InvalidateBox(RECT{kShuffleIconAt.x, kShuffleIconAt.y, kShuffleIconAt.x + kIconSize, kShuffleIconAt.y + kIconSize});
  InvalidateBox(RECT{kRepeatIconAt.x, kRepeatIconAt.y, kRepeatIconAt.x + kIconSize, kRepeatIconAt.y + kIconSize});
}

void CPlayerDlg::OnPaint() {
  // CPaintDC marks the window as painted; without it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  dc.BitBlt(0, 0, kScreenWidth, kScreenHeight, m_Surface.GetDC(), 0, 0, SRCCOPY);
}

// OnPaint covers the whole screen, so erasing first would only cause flicker.
BOOL CPlayerDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CPlayerDlg::OnTimer(UINT_PTR id) {
  // Stopping the timer first makes each one fire once, and a handler may start the same timer
  // again without losing it.
  KillTimer(id);
  switch (id) {
    case kOpenTimer:
      ShowWindow(SW_SHOW);
      BringWindowToTop();
      SetForegroundWindow();
      OpenPlayer(m_strPort);
      break;
    case kHideBrowserTimer:
      OnBrowserShow(1, 0);
      OnBrowserTimedOut();
      break;
    case kShuffleTimer:
      OnModeDue(PlayMode::kShuffle);
      DrawModeIcons();
      break;
    case kRepeatTimer:
      OnModeDue(PlayMode::kRepeat);
      DrawModeIcons();
      break;
    case kLoadCategoryTimer: m_Panel.LoadSelectedCategory(); break;
    default: break;
  }
}

void CPlayerDlg::OnDestroy() {
  // The model closes first so that a category load still in progress ends soon. In the other order
  // the window thread could wait through the remaining round trips.
  ClosePlayer();
  m_Panel.StopLoading();
  CDialog::OnDestroy();
}

void CPlayerDlg::OnLButtonDown(UINT flags, CPoint point) {
  m_Panel.OnClick(point.x, point.y, Player());
  CDialog::OnLButtonDown(flags, point);
}

LRESULT CPlayerDlg::OnCoreCommand(WPARAM wParam, LPARAM) {
  OnAppMessage(static_cast<DWORD>(wParam));
  return 0;
}

// Media codes take the same path as the buttons on the screen, so CORE_CMD_NEXT also hides the
// browser before it changes the track.
void CPlayerDlg::OnAppMessage(DWORD code) {
  switch (code) {
    case CORE_CMD_SHOW:
      ShowWindow(SW_SHOW);
      BringWindowToTop();
      SetForegroundWindow();
      break;
    case CORE_CMD_EXIT: OnCloseButton(); break;
    case CORE_CMD_SKIN_CHANGED: LoadSkin(); break;
    case CORE_CMD_NEXT: OnButton(kNextButton); break;
    case CORE_CMD_PREV: OnButton(kPrevButton); break;
    case CORE_CMD_PLAY: OnButton(kPlayButton); break;
    default: break;
  }
}

LRESULT CPlayerDlg::OnPlayerNotify(WPARAM wParam, LPARAM) {
  if (wParam == 1) {
    OnTrackChanged();
  } else {
    RedrawStatus();
  }
  return 0;
}

LRESULT CPlayerDlg::OnPlayerRedraw(WPARAM wParam, LPARAM) {
  // Redrawing the info includes the status, so a message with both bits set draws each once.
  if (wParam & kRedrawInfo) {
    RedrawInfo();
    RedrawStatus();
  } else if (wParam & kRedrawStatus) {
    RedrawStatus();
  }
  return 0;
}

LRESULT CPlayerDlg::OnBrowserShow(WPARAM wParam, LPARAM) {
  if (wParam == 1) {
    // Makes hiding harmless when no browser is open, so the button handlers call it without
    // checking.
    if (!m_Panel.IsBrowserShown()) return 0;
    // Has to come before the redraws, because both of them ask whether the browser is shown. Here
    // the list surface is copied first and the panel drawn over it; when showing, the list goes
    // last to end up on top.
    m_Panel.ResetBrowser();
    m_Panel.BlitList(m_Surface.GetDC());
    RedrawInfo();
    RedrawStatus();
  } else {
    RedrawInfo();
    RedrawStatus();
    m_Panel.BlitList(m_Surface.GetDC());
  }
  // The browser reaches down to y 462 while the panel ends at 430, so the panel's own invalidation
  // would miss its lowest 32 lines.
  InvalidateBox(kBrowserArea.Rect());
  return 0;
}

LRESULT CPlayerDlg::OnCategoryLoaded(WPARAM wParam, LPARAM) {
  m_Panel.OnCategoryLoaded(static_cast<int>(wParam));
  return 0;
}

void CPlayerDlg::HideBrowserNow() { OnBrowserShow(1, 0); }

BOOL CPlayerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CDialog::OnCommand(wParam, lParam)) return TRUE;
  // BN_CLICKED is 0, and so is the high word of a menu command, so this test lets menu rows
  // through as well as buttons.
  return HIWORD(wParam) == BN_CLICKED && OnControl(LOWORD(wParam));
}

bool CPlayerDlg::OnControl(UINT id) {
  const auto& buttons = m_Layout.buttons;
  const auto button =
      std::find_if(buttons.begin(), buttons.end(), [id](const ButtonPlace& place) { return place.id == id; });
  if (button != buttons.end()) {
    // A button's index in the layout is its role, so the layout must list the buttons in
    // ButtonRole order.
    OnButton(static_cast<ButtonRole>(button - buttons.begin()));
    return true;
  }
  const auto row = std::find_if(m_Layout.menuRows.begin(), m_Layout.menuRows.end(),
                                [id](const MenuRow& r) { return r.id != 0 && r.id == id; });
  if (row == m_Layout.menuRows.end()) return false;
  OnMenuItem(*row);
  return true;
}

void CPlayerDlg::OnButton(ButtonRole role) {
  switch (role) {
    case kMenuButton:
      HideBrowserNow();
      m_Menu.TrackMenu();
      break;
    case kPrevButton:
      HideBrowserNow();
      Player().PrevTrack();
      break;
    case kPlayButton:
      HideBrowserNow();
      Player().PlayPause();
      break;
    case kNextButton:
      HideBrowserNow();
      Player().NextTrack();
      break;
    case kMinimizeButton: OnMinimize(); break;
    case kCloseButton: OnCloseButton(); break;
  }
}

// The window is not minimised but moved behind the others at its full size; CORE_CMD_SHOW brings
// it back to the front.
void CPlayerDlg::OnMinimize() {
  ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The program's own closing step runs before Manager is told. The model itself is closed later, in
// OnDestroy.
void CPlayerDlg::OnCloseButton() {
  OnClosing();
  CVemoCore::SendAppMsg(APP_ID_MANAGER, APP_ID_PLAYER_DOCK, CORE_CMD_ACCESSORY_OFF);
  EndDialog(IDOK);
}

void CPlayerDlg::OnMenuItem(const MenuRow& row) {
  OnModeChosen(row);
  // Setting a running timer again restarts it, so several quick choices of one mode lead to a
  // single OnModeDue, modeDelayMs after the last. Shuffle and repeat have separate timers and do
  // not delay each other.
  SetTimer(row.mode == PlayMode::kShuffle ? kShuffleTimer : kRepeatTimer, m_Layout.modeDelayMs);
}
