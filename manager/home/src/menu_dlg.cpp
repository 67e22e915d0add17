// CMenuDlg: the menu screen. Its buttons run launcher functions through the host; closing always
// goes through the owner, which destroys the screen.
#include <gui/draw.h>
#include <manager/home/menu_dlg.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

using namespace vemo::home;

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
constexpr UINT kLastCommandId = 1019;
constexpr COLORREF kNoBackground = RGB(0x10, 0x20, 0x40);

}  // namespace

// Only the members are set here. The window, its surfaces and its buttons do not exist until
// Create is called.
CMenuDlg::CMenuDlg(CWnd* owner, IMenuHost& host) : CDialog(kTemplateId, owner), m_Host(host), m_pOwner(owner) {
  m_rcDialog = CRect(0, 0, kScreenWidth, kScreenHeight);
}

CMenuDlg::~CMenuDlg() {
  // The window goes while the surfaces, fonts and button groups are still alive, because its
  // handlers use them.
  if (GetSafeHwnd()) DestroyWindow();
}

const CMessageMap& CMenuDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CMenuDlg::OnPaint>(),
                                   On::EraseBkgnd<&CMenuDlg::OnEraseBkgnd>(),
                                   On::LButtonDown<&CMenuDlg::OnLButtonDown>(),
                                   On::LButtonUp<&CMenuDlg::OnLButtonUp>(),
                                   On::Message<&CMenuDlg::OnCloseMenu>(WM_CLOSE_MENU),
                               }};
  return map;
}

BOOL CMenuDlg::Create() {
  if (!CreatePopup(kTemplateId, m_pOwner)) return FALSE;
  // The window is given the size of the two off-screen surfaces, so client coordinates, surface
  // pixels and button rectangles all agree.
  MoveWindow(0, 0, kScreenWidth, kScreenHeight);
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CMenuDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(L"Menu");
  HideMouse();
  CClientDC screen(this);
  // Both surfaces must exist before the groups are set up, since SetBkDC below hands them the
  // background's context.
  m_Background.Create(&screen, kScreenWidth, kScreenHeight);
  m_Screen.Create(&screen, kScreenWidth, kScreenHeight);
  m_TitleFont.CreateFont(44, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");

  // Ids are added in record order, so record i belongs to kFirstButtonId + i. Redraw counts on the
  // same numbering when it fills the buttons.
  for (UINT i = 0; i < kMenuRecords.size(); ++i) m_Launchers.AddId(kFirstButtonId + i);
  m_Launchers.SetStyle(kMenuStyle);
  m_Launchers.SetDrawText(true);
  m_Launchers.CreateFonts(L"Arial", 32, 30);
  m_Launchers.SetBkDC(m_Background.GetDC());
  m_Launchers.CreateButtons(m_hWnd, kMenuRects.data(), static_cast<int>(kMenuRects.size()));

  // The bar buttons carry their caption centred over their image.
  for (UINT i = 0; i < kMenuBarRecords.size(); ++i) m_Bar.AddId(kMenuBarFirstId + i);
  m_Bar.SetStyle(kMenuBarStyle | CBSTYLE_TEXTOVERIMAGE);
  m_Bar.SetDrawText(true);
  m_Bar.CreateFonts(L"Arial", 24, 24);
  m_Bar.SetBkDC(m_Background.GetDC());
  m_Bar.CreateButtons(m_hWnd, kMenuBarRects.data(), static_cast<int>(kMenuBarRects.size()));

  // This comes last because it fills in the buttons that CreateButtons has just made.
  Redraw();
  return TRUE;
}

void CMenuDlg::DrawBackground() {
  CDC* dc = m_Background.GetDC();
  if (HBITMAP image = CVemoSkins::LoadBitmapW(L"MAGR_MENU", 1)) {
    CDC source;
    source.CreateCompatibleDC(dc);
    // The old bitmap is kept so it can be selected back before the image is deleted, as GDI does
    // not delete a bitmap that is still selected into a context.
    const HGDIOBJ old = ::SelectObject(source.GetSafeHdc(), image);
    dc->BitBlt(0, 0, kScreenWidth, kScreenHeight, &source, 0, 0, SRCCOPY);
    ::SelectObject(source.GetSafeHdc(), old);
    ::DeleteObject(image);
  } else {
    // The fill covers the whole surface, so a title from an earlier call does not show through the
    // new one.
    dc->FillSolidRect(0, 0, kScreenWidth, kScreenHeight, kNoBackground);
  }
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  CFont* oldFont = dc->SelectObject(&m_TitleFont);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(skin->crMenuText);
  CRect title(kMenuTitleRect);
  dc->DrawText(CString(CVemoSkins::GetString(kMenuTitleStringId)), &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
}

// Rebuilds everything that depends on language, skin or MCU version, and may be called again
// whenever one of them changes. Before OnInitDialog has made the background surface it does
// nothing. The buttons only get new content here; OnPaint draws them.
void CMenuDlg::Redraw() {
  if (!m_Background.GetHandle()) return;
  const int language = m_Host.GetLanguage();
  DrawBackground();
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  m_Launchers.SetLanguage(language);
  m_Launchers.SetTextColor(skin->crMenuButton);
  for (std::size_t i = 0; i < kMenuRecords.size(); ++i) {
    m_Launchers.SetButton(kFirstButtonId + static_cast<UINT>(i), kMenuRecords[i]);
  }
  m_Bar.SetLanguage(language);
  m_Bar.SetTextColor(skin->crMenuText);
  const auto bar = MenuBarRecords(m_Host.GetMcuVersionDigit());
  for (std::size_t i = 0; i < bar.size(); ++i) m_Bar.SetButton(kMenuBarFirstId + static_cast<UINT>(i), bar[i]);
  // A focused button that has just been hidden gives up the focus.
  if (m_nFocusId && !ExistsId(m_nFocusId)) m_nFocusId = 0;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CMenuDlg::OnPaint() {
  CPaintDC dc(this);
  CDC& screen = *m_Screen.GetDC();
  // The whole screen is composed in memory each time and only the invalid part is copied to the
  // window. Starting from a fresh background matters for buttons with a focus image, which do not
  // paint their own.
  screen.BitBlt(0, 0, kScreenWidth, kScreenHeight, m_Background.GetDC(), 0, 0, SRCCOPY);
  m_Launchers.Draw(&screen);
  m_Bar.Draw(&screen);
  const CRect& dirty = static_cast<const CRect&>(dc.m_ps.rcPaint);
  dc.BitBlt(dirty.left, dirty.top, dirty.Width(), dirty.Height(), &screen, dirty.left, dirty.top, SRCCOPY);
}

// Returning TRUE skips the default erase, which would flicker, as OnPaint covers every invalid
// pixel itself.
BOOL CMenuDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// Both groups see every tap, so a tap on one group also clears a press left over in the other.
void CMenuDlg::OnLButtonDown(UINT, CPoint point) {
  m_Launchers.OnLButtonDown(point);
  m_Bar.OnLButtonDown(point);
}

void CMenuDlg::OnLButtonUp(UINT, CPoint point) {
  m_Launchers.OnLButtonUp(point);
  m_Bar.OnLButtonUp(point);
}

BOOL CMenuDlg::OnCommand(WPARAM wparam, LPARAM lparam) {
  const UINT id = LOWORD(wparam);
  // Ids outside the button range, such as IDCANCEL, keep the dialog's usual handling.
  if (id < kFirstButtonId || id > kLastCommandId) return CDialog::OnCommand(wparam, lparam);
  int function = m_Launchers.GetFunction(id);
  // kFunctionHidden also serves as the answer for an id the launchers do not have, so the bar is
  // asked next. If it gives the same answer, the command is swallowed without running anything.
  if (function == kFunctionHidden) function = m_Bar.GetFunction(id);
  if (function == kFunctionCloseMenu) {
    RequestClose();
  } else if (function != kFunctionHidden) {
    // The menu stays open; the started program comes to the front over it.
    m_Host.RunFunction(function);
  }
  return TRUE;
}

void CMenuDlg::OnOK() { RequestClose(); }
void CMenuDlg::OnCancel() { RequestClose(); }

LRESULT CMenuDlg::OnCloseMenu(WPARAM, LPARAM) {
  RequestClose();
  return 0;
}

// All ways of closing end here. The flag lets only the first request through, so the owner gets
// one WM_CLOSE_MENU however often close is asked for. Posting lets the current handler return
// before the owner destroys the screen.
void CMenuDlg::RequestClose() {
  if (m_bCloseRequested) return;
  m_bCloseRequested = true;
  if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->PostMessage(WM_CLOSE_MENU);
}

BOOL CMenuDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_LBUTTONDOWN && m_Host.IsDisplayOff()) {
    // The tap only switches the display back on.
    m_Host.WakeDisplay();
    // Since the button-down is swallowed, no button becomes pressed, and the matching release then
    // finds nothing to send.
    return TRUE;
  }
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN: MoveFocus(static_cast<UINT>(msg->wParam)); return TRUE;
      case VK_RETURN:
        // Without a focused button FindButton returns null and Enter is still swallowed. Passed
        // on, it could count as the dialog's OK, and OnOK closes the menu.
        if (CImageButton* b = FindButton(m_nFocusId)) b->OnKeyDown(VK_RETURN);
        return TRUE;
      default: break;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

CImageButton* CMenuDlg::FindButton(UINT id) {
  if (id == 0) return nullptr;
  if (CImageButton* b = m_Launchers.FindById(id)) return b;
  return m_Bar.FindById(id);
}

bool CMenuDlg::ExistsId(UINT id) {
  const CImageButton* b = FindButton(id);
  return b && b->IsVisible();
}

// The old button loses its focus look before the new one gains it, so at most one shows it. An id
// without a button just clears the old look.
void CMenuDlg::SetFocusId(UINT id) {
  if (CImageButton* old = FindButton(m_nFocusId)) old->SetFocus(false);
  m_nFocusId = id;
  if (CImageButton* now = FindButton(id)) now->SetFocus(true);
}

void CMenuDlg::MoveFocus(UINT key) {
  UINT id = m_nFocusId == kLastCommandId ? kFirstButtonId : m_nFocusId;
  // No focus yet, or a focused button that is no longer visible: the key only selects the first
  // button and does not move further.
  if (id == 0 || !ExistsId(id)) {
    SetFocusId(kFirstButtonId);
    return;
  }
  // Ids run in rows of six, so one step sideways is 1 and one step up or down is 6; the second
  // offset is tried when the first leads to no visible button. Left from 1002 finds no 1001 and
  // wraps by +5 to 1007. Down from 1009 goes straight to 1015.
  int first = 0, second = 0;
  switch (key) {
    case VK_LEFT: first = -1, second = 5; break;
    case VK_UP: first = -6, second = 6; break;
    case VK_RIGHT: first = 1, second = -5; break;
    default: first = 6, second = -6; break;
  }
  // The negative offset is converted to unsigned and the sum wraps around, so 1002 + -1 still
  // gives 1001. If neither target is visible the focus stays put.
  if (ExistsId(id + first)) {
    SetFocusId(id + first);
  } else if (ExistsId(id + second)) {
    SetFocusId(id + second);
  }
}
