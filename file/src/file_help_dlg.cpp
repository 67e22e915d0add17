/*
 * Paints a full-screen page of icon, title and scrolling text on one background colour, from which
 * the text colour is also derived. The constructor only stores its input; OnInitDialog builds the
 * fonts, controls and brush and moves the icon bitmap into a surface. OnPaint then draws
 * background and icon, while the child controls get matching colours through OnCtlColor.
 */
#include "file_help_dlg.h"

#include <gui/draw.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include "file_box_layout.h"

namespace {

constexpr RECT kCloseRect = vemo::file::layout::kHelpClose;
constexpr RECT kTitleRect = vemo::file::layout::kHelpTitle;
constexpr RECT kHelpTextRect = vemo::file::layout::kHelpText;
constexpr POINT kIconAt = vemo::file::layout::kHelpIconAt;
constexpr COLORREF kIconKey = 0xFF00FF;
constexpr int kTitleHeight = 50;
constexpr int kSmallestTitleHeight = 12;

HFONT MakeFont(int height) {
  return ::CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY,
                      FF_SWISS, L"Arial");
}

// The title keeps its font's size while it fits its box on one line; a longer title (or a longer
// translation of it) gets the largest size that does, instead of wrapping out of the box.
int TitleHeightFor(const CString& title) {
  const int width = kTitleRect.right - kTitleRect.left;
  const int height = kTitleRect.bottom - kTitleRect.top;
  HDC screen = ::GetDC(nullptr);
  int size = kTitleHeight;
  // Tries 50, 49 and so on down to 13; if none of them fits, the loop ends with 12, which is
  // returned unmeasured. Each trial font is deselected before it is deleted, as a GDI object must
  // not be deleted while selected into a device context.
  for (; size > kSmallestTitleHeight; --size) {
    HFONT font = MakeFont(size);
    HGDIOBJ previous = ::SelectObject(screen, font);
    SIZE extent{};
    ::GetTextExtentPoint32(screen, title, title.GetLength(), &extent);
    ::SelectObject(screen, previous);
    ::DeleteObject(font);
    if (extent.cx <= width && extent.cy <= height) break;
  }
  ::ReleaseDC(nullptr, screen);
  return size;
}

}  // namespace

CFileHelpDlg::CFileHelpDlg(HBITMAP icon, const wchar_t* title, const wchar_t* text, COLORREF background)
    : CDialog(IDD_FILEHELP),
      m_strTitle(title ? title : L""),
      m_strText(text ? text : L""),
      m_hIcon(icon),
      m_crBk(background) {
  m_rcDialog = CRect(0, 0, 800, 480);
}

CFileHelpDlg::~CFileHelpDlg() {
  // An icon that never reached the surface is still ours.
  if (m_hIcon) ::DeleteObject(m_hIcon);
}

const CMessageMap& CFileHelpDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CFileHelpDlg::OnPaint>(),
                                   On::EraseBkgnd<&CFileHelpDlg::OnEraseBkgnd>(),
                                   On::CtlColor<&CFileHelpDlg::OnCtlColor>(),
                               }};
  return map;
}

BOOL CFileHelpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  HideMouse();
  if (m_hIcon) {
    BITMAP info{};
    ::GetObject(m_hIcon, sizeof info, &info);
    m_IconSize = {info.bmWidth, info.bmHeight};
    CDC* dc = GetDC();
    m_IconSurface.Create(dc);
    ReleaseDC(dc);
    m_IconSurface.LoadBitmapW(m_hIcon);
    // The surface has the bitmap now; clearing the member keeps the destructor from deleting it a
    // second time.
    m_hIcon = nullptr;
  }
  m_TextFont.Attach(MakeFont(36));
  m_TitleFont.Attach(MakeFont(TitleHeightFor(m_strTitle)));
  const COLORREF text = CVemoSkins::GetReserveColor(m_crBk);
  m_btnClose.Create(L"X", WS_CHILD | WS_VISIBLE | WS_TABSTOP, kCloseRect, this, IDCANCEL);
  m_btnClose.SetCBStyle(CBSTYLE_ROUNDBORDER | CBSTYLE_TRANSPARENT);
  m_btnClose.SetBkColor(m_crBk);
  m_btnClose.SetTextColor(text);
  m_btnClose.SetBorderColor(text);
  m_btnClose.SetFont(&m_TextFont);
  m_btnClose.SetButtonSize(kCloseRect.right - kCloseRect.left, kCloseRect.bottom - kCloseRect.top);
  m_btnClose.SetPosition(kCloseRect.left, kCloseRect.top);
  m_Title.Create(m_strTitle, WS_CHILD | WS_VISIBLE, kTitleRect, this, IDC_FILEHELP_TITLE);
  m_Title.SetFont(&m_TitleFont);
  m_Text.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                kHelpTextRect, this, IDC_FILEHELP_TEXT);
  m_Text.SetFont(&m_TextFont);
  m_Text.SetWindowText(m_strText);
  m_BkBrush.CreateSolidBrush(m_crBk);
  return TRUE;
}

void CFileHelpDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, m_crBk);
  // The size stays zero without an icon, so nothing is drawn then. Pixels in the key colour,
  // magenta, are left out and the background shows through.
  if (m_IconSurface.GetHandle() != nullptr && m_IconSize.cx > 0) {
    dc.TransparentBlt(kIconAt.x, kIconAt.y, m_IconSize.cx, m_IconSize.cy, m_IconSurface.GetDC(), 0, 0, m_IconSize.cx,
                      m_IconSize.cy, kIconKey);
  }
}

// Reports the background as erased: OnPaint fills the whole client area itself, and a separate
// erase would flicker.
BOOL CFileHelpDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// The controls paint with the returned brush after this call, so it is a member that lives as long
// as the dialog; the text background is set to the same colour.
HBRUSH CFileHelpDlg::OnCtlColor(CDC* dc, CWnd*, UINT) {
  dc->SetTextColor(CVemoSkins::GetReserveColor(m_crBk));
  dc->SetBkColor(m_crBk);
  return static_cast<HBRUSH>(m_BkBrush);
}
