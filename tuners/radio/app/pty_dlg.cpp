/*
 * Shows the programme types 0 to 31 on two pages of a three-column grid and hands the tapped one
 * to the tuner. Draw composes the current page in m_memScreen from the background, the grid and
 * the names, and OnPaint just copies that surface, so each change of page or selection must go
 * through Draw. A tap is turned into a type by PtyAt, which must agree with CellRect on the cell
 * order. The choice takes effect on the press, so every way of closing ends with IDCANCEL and the
 * caller reads the result from the tuner.
 */
#include "pty_dlg.h"

#include <core/core_cmd.h>
#include <mfc/paintdc.h>
#include <radio/rds_decoder.h>
#include <skins/vemo_skins.h>

namespace {
constexpr UINT kIdCancel = 2, kIdNext = 3;
constexpr COLORREF kSelectedFill = RGB(0x19, 0x70, 0x70);
}  // namespace

CPtyDlg::CPtyDlg(CRadioTuner& tuner, CWnd* parent) : CDialog(172, parent), m_tuner(tuner) {
  m_rcDialog = CRect(50, 35, 750, 445);
}

const CMessageMap& CPtyDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CPtyDlg::OnPaint>(),
                                   On::EraseBkgnd<&CPtyDlg::OnEraseBkgnd>(),
                                   On::LButtonDown<&CPtyDlg::OnLButtonDown>(),
                                   On::LButtonUp<&CPtyDlg::OnLButtonUp>(),
                                   On::Timer<&CPtyDlg::OnTimer>(),
                                   On::Command<&CPtyDlg::OnNextPage>(kIdNext),
                                   On::Command<&CPtyDlg::OnCancelButton>(kIdCancel),
                               }};
  return map;
}

int CPtyDlg::PtyAt(int page, POINT p) {
  // The right and bottom edges are excluded, which keeps the column within 0..2 and the row within
  // 0..5.
  if (p.x < kGridLeft || p.x >= kGridRight || p.y < kGridTop || p.y >= kGridBottom) return -1;
  // The point (300, 140) is in row 110 / 50 = 2 and column 265 / 210 = 1, which is cell 7.
  const int cell = ((p.y - kGridTop) / kCellHeight) * 3 + (p.x - kGridLeft) / kCellWidth;
  // The second page starts at type 18 and fills 14 cells: cell 13 is type 31, and the last four
  // are blank.
  if (page == 1) return cell > 13 ? -1 : 18 + cell;
  return cell;
}

RECT CPtyDlg::CellRect(int cell) {
  const int left = kGridLeft + (cell % 3) * kCellWidth, top = kGridTop + (cell / 3) * kCellHeight;
  return RECT{left, top, left + kCellWidth, top + kCellHeight};
}

BOOL CPtyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.CreateFont(25, 0, 0, 0, 600, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  {
    CClientDC dc(this);
    m_memBackground.Create(&dc, 700, 410);
    m_memScreen.Create(&dc, 700, 410);
  }
  if (HBITMAP picture = CVemoSkins::LoadBitmapW(L"radio_dlg", 0)) {
    m_memBackground.LoadBitmapW(picture);
  } else {
    m_memBackground.GetDC()->FillSolidRect(0, 0, 700, 410, RGB(0x10, 0x20, 0x40));
  }
  // The dialog opens on the page that holds the selected type.
  m_nPage = m_tuner.GetSelectedPty() >= 18 ? 1 : 0;
  const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
  m_btnNext.Create(m_nPage == 0 ? L">>" : L"<<", style, CRect(150, 345, 270, 390), this, kIdNext);
  m_btnCancel.Create(CVemoSkins::GetString(112), style, CRect(420, 345, 540, 390), this, kIdCancel);
  for (CCoolButton* b : {&m_btnNext, &m_btnCancel}) {
    b->SetCBStyle(CBSTYLE_3DBORDER);
    b->SetBkColor(RGB(0, 0, 0));
    b->SetTextColor(RGB(0xFF, 0xFF, 0xFF));
    b->SetFont(&m_font);
  }
  Draw();
  return TRUE;
}

void CPtyDlg::Draw() {
  CDC* dc = m_memScreen.GetDC();
  // Copying the background first wipes the previous page's names and highlight.
  dc->BitBlt(0, 0, 700, 410, m_memBackground.GetDC(), 0, 0, SRCCOPY);
  const COLORREF white = RGB(0xFF, 0xFF, 0xFF);
  for (int y = kGridTop; y <= kGridBottom; y += kCellHeight)
    dc->FillSolidRect(kGridLeft, y, kGridRight - kGridLeft, 2, white);
  for (int x = kGridLeft; x <= kGridRight; x += kCellWidth)
    dc->FillSolidRect(x, kGridTop, 2, kGridBottom - kGridTop, white);
  CFont* old = dc->SelectObject(&m_font);
  dc->SetBkMode(TRANSPARENT);
  const int first = m_nPage == 0 ? 0 : 18;
  const int count = m_nPage == 0 ? 18 : 14;
  for (int cell = 0; cell < count; ++cell) {
    const int pty = first + cell;
    RECT rect = CellRect(cell);
    const bool selected = pty == m_tuner.GetSelectedPty();
    if (selected) {
      // The fill is inset by 3 pixels so that it doesn't cover the grid lines, which are 2 wide.
      dc->FillSolidRect(rect.left + 3, rect.top + 3, kCellWidth - 6, kCellHeight - 6, kSelectedFill);
    }
    dc->SetTextColor(selected ? RGB(0xFF, 0xFF, 0x00) : white);
    dc->DrawText(CRdsDecoder::PtyName(pty).c_str(), &rect,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  dc->SelectObject(old);
  Invalidate(FALSE);
}

void CPtyDlg::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, 700, 410, m_memScreen.GetDC(), 0, 0, SRCCOPY);
}

BOOL CPtyDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CPtyDlg::OnLButtonDown(UINT, CPoint point) {
  const int pty = PtyAt(m_nPage, point);
  if (pty < 0) return;
  // OnLButtonUp closes the dialog only once this is set, so a release without a press on a type
  // leaves it open.
  m_nPressed = pty;
  m_tuner.SendCommand(CORE_CMD_PTY_BASE + static_cast<DWORD>(pty));
  m_tuner.SetSelectedPty(pty);
  // The timer closes the dialog if no release arrives within a second.
  SetTimer(kTimerClose, 1000);
  Draw();
}

void CPtyDlg::OnLButtonUp(UINT, CPoint) {
  if (m_nPressed >= 0) EndDialog(IDCANCEL);
}

void CPtyDlg::OnTimer(UINT_PTR id) {
  if (id != kTimerClose) return;
  KillTimer(kTimerClose);
  EndDialog(IDCANCEL);
}

void CPtyDlg::OnNextPage() {
  m_nPage = m_nPage == 0 ? 1 : 0;
  m_btnNext.SetWindowText(m_nPage == 0 ? L">>" : L"<<");
  m_btnNext.Invalidate(FALSE);
  Draw();
}
