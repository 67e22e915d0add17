/*
 * Hosts the time, audio and system pages behind a tab strip and paints from memory. m_Background
 * holds the skin's picture; LoadSkin copies it to m_Back, RedrawStrip draws the tabs on top, and
 * OnPaint copies m_Back to the screen. Application messages arrive in OnAppMessage, which reloads
 * the skin or hands audio values to the audio page.
 */
#include "confiva_dlg.h"

#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <gui/draw.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>
#include <util/sip.h>

#include "layout.h"

namespace layout = vemo::confiva::layout;

CConfivaDlg::CConfivaDlg(vemo::confiva::IConfivaHost& host)
    : CDialog(102), host_(host), m_TimePage(host), m_AudioPage(host), m_SystemPage(host) {}

CConfivaDlg::~CConfivaDlg() = default;

const CMessageMap& CConfivaDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CConfivaDlg::OnPaint>(),
                                   On::EraseBkgnd<&CConfivaDlg::OnEraseBkgnd>(),
                                   On::LButtonDown<&CConfivaDlg::OnLButtonDown>(),
                                   On::Destroy<&CConfivaDlg::OnDestroy>(),
                                   On::Command<&CConfivaDlg::OnCloseButton>(layout::kIdClose),
                                   On::Message<&CConfivaDlg::OnAppMessage>(WM_CORE_COMMAND),
                               }};
  return map;
}

BOOL CConfivaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(L"SET");
  CVemoCore::SetAppMainWnd(APP_ID_SETTINGS, m_hWnd);
  HideMouse();

  // Both surfaces must exist before the tab strip, the pages and the close button, which are given
  // their DCs below.
  CClientDC dc(this);
  m_Background.Create(&dc, layout::kScreen.Width(), layout::kScreen.Height());
  m_Background.GetDC()->SetBkMode(TRANSPARENT);
  m_Back.Create(&dc, layout::kScreen.Width(), layout::kScreen.Height());

  RECT area{layout::kTabArea.left, layout::kTabArea.top, layout::kTabArea.right, layout::kTabArea.bottom};
  m_Tab.Init(m_Background.GetDC(), &area, m_hWnd);

  CConfivaPage* pages[3] = {&m_TimePage, &m_AudioPage, &m_SystemPage};
  // The position in this array is also the tab index, and LoadSkin uses the same index into
  // kTitleTexts to set the titles again.
  for (int i = 0; i < 3; ++i) {
    pages[i]->CreatePage(this, m_Background.GetDC());
    m_Tab.InsertPage(CVemoSkins::GetString(layout::kTitleTexts[i]), layout::kTitleWidths[i], pages[i]->m_hWnd);
  }
  m_Tab.SelectPage(0);

  m_btnClose.Create(L"X", WS_CHILD | WS_VISIBLE,
                    CRect(layout::kClose.left, layout::kClose.top, layout::kClose.right, layout::kClose.bottom), this,
                    layout::kIdClose);
  m_btnClose.SetBkDC(m_Back.GetDC());
  m_btnClose.SetFont(m_Tab.GetFont());
  m_btnClose.SetCBStyle(CBSTYLE_ROUNDBORDER);
  // Comes after the pages are created, because it calls their LoadSkin, and the audio page's
  // version uses the settings_ object made in its OnInitDialog.
  LoadSkin();
  MoveWindow(0, 0, layout::kScreen.Width(), layout::kScreen.Height());
  ShowWindow(SW_SHOW);
  return FALSE;
}

void CConfivaDlg::LoadSkin() {
  // Without a NORMAL bitmap the previous background stays in use. The transparent text mode is set
  // again because the surface has just been recreated.
  if (HBITMAP normal = CVemoSkins::LoadBitmapW(L"NORMAL", 0)) {
    CClientDC dc(this);
    m_Background.Create(&dc);
    m_Background.LoadBitmapW(normal);
    m_Background.GetDC()->SetBkMode(TRANSPARENT);
  }
  // Starts m_Back afresh from the background, so that RedrawStrip at the end does not draw new
  // titles over old ones.
  m_Back.GetDC()->BitBlt(0, 0, layout::kScreen.Width(), layout::kScreen.Height(), m_Background.GetDC(), 0, 0, SRCCOPY);
  const SKIN_INFO* info = CVemoSkins::GetSkinInfo();
  m_btnClose.SetTextColor(info->crSetupButton);
  m_btnClose.SetBorderColor(info->crSetupButton);
  m_btnClose.Invalidate();
  m_Tab.SetColor(info->crTab, info->crTabSelected);
  for (int i = 0; i < 3; ++i) m_Tab.SetPageTitle(i, CVemoSkins::GetString(layout::kTitleTexts[i]));
  m_TimePage.LoadSkin();
  m_AudioPage.LoadSkin();
  m_SystemPage.LoadSkin();
  RedrawStrip();
}

void CConfivaDlg::RedrawStrip() {
  m_Tab.Draw(m_Back.GetDC());
  Invalidate(FALSE);
}

// Page Up and Page Down switch tabs here, before the focused control can see them. They are
// swallowed even when the tab does not change; other messages take the normal route.
BOOL CConfivaDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT)) {
    if (m_Tab.OnKeyPress(static_cast<BYTE>(msg->wParam))) {
      RedrawStrip();
      if (HWND page = m_Tab.GetSelectedWnd()) ::SetFocus(page);
    }
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CConfivaDlg::OnLButtonDown(UINT, CPoint point) {
  if (m_Tab.OnMouseClick(point)) {
    RedrawStrip();
    // Moves the keyboard focus to the newly selected page, as it would otherwise stay where it was
    // before the switch.
    if (HWND page = m_Tab.GetSelectedWnd()) ::SetFocus(page);
  }
  Default();
}

void CConfivaDlg::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, layout::kScreen.Width(), layout::kScreen.Height(), m_Back.GetDC(), 0, 0, SRCCOPY);
}

// Ends DoModal, which lets CConfivaApp::InitInstance go on to clear the application's status.
void CConfivaDlg::OnCloseButton() { EndDialog(IDCANCEL); }

LRESULT CConfivaDlg::OnAppMessage(WPARAM code, LPARAM value) {
  switch (code) {
    case CORE_CMD_SHOW:
      BringWindowToTop();
      SetForegroundWindow();
      break;
    case CORE_CMD_EXIT: PostQuitMessage(0); break;
    // Both skin codes lead to a full reload, which also fetches the tab titles again.
    case CORE_CMD_REDRAW_SKIN:
    case CORE_CMD_SKIN_CHANGED: LoadSkin(); break;
    case CORE_CMD_AUDIO_VALUE: m_AudioPage.OnAudioValue(value); break;
    default: break;
  }
  return 0;
}

// Tells Manager that audio adjustment is over, however the dialog came to be closed, and hides the
// input panel.
void CConfivaDlg::OnDestroy() {
  host_.SendToManager(CORE_CMD_AUDIO_DONE, APP_ID_SETTINGS);
  SipHideIM();
}
