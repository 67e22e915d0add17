// The preset table: its cells, its drawing and the tap that becomes a click or a hold.
#include "tuners/table_monitor.h"

#include <algorithm>

#include <tuners/tuner_messages.h>

const CMessageMap& CTableMonitor::GetThisMessageMap() {
  static const CMessageMap map{&CMonitorWnd::GetThisMessageMap(),
                               {
                                   On::LButtonDown<&CTableMonitor::OnLButtonDown>(),
                                   On::LButtonUp<&CTableMonitor::OnLButtonUp>(),
                                   On::Timer<&CTableMonitor::OnTimer>(),
                               }};
  return map;
}

void CTableMonitor::SetCells(const Cells& cells, int current) {
  m_cells = cells;
  // An index outside the table becomes -1, which matches no cell, so DrawContent fills none.
  m_nCurrent = (current >= 0 && current < kCellCount) ? current : -1;
}

void CTableMonitor::SetTextFont(int height, int weight) {
  m_nFontHeight = height;
  m_nFontWeight = weight;
  // With the handle gone, the next DrawContent builds the font again from the new height and
  // weight.
  m_font.DeleteObject();
}

int CTableMonitor::CellAt(int width, int height, POINT point) {
  // Division truncates toward zero, so without this test x = -1 would land in column 0.
  if (point.x < 0 || point.y < 0) return -1;
  const int rowPitch = (height - 6) / 2 + 2;
  const int columnPitch = (width - 8) / 3 + 2;
  // Guards the divisions below: a height or width of 2 gives a pitch of 0.
  if (rowPitch <= 0 || columnPitch <= 0) return -1;
  const int row = point.y / rowPitch;
  // The pitch rounds down, so the last pixels of a row would count as a fourth column, which is the
  // first cell of the next row.
  const int column = std::min(point.x / columnPitch, 2);
  const int cell = row * 3 + column;
  return cell < kCellCount ? cell : -1;
}

// At 630x160, cell 5 is (420, 79)-(629, 158). Drawn columns start 2 pixels in, while CellAt counts
// its columns from 0.
CRect CTableMonitor::CellRect(int width, int height, int cell) {
  const int cellWidth = (width - 2) / 3;
  const int cellHeight = (height - 2) / 2;
  const int left = 2 + (cell % 3) * cellWidth;
  const int top = (cell / 3) * cellHeight;
  return CRect(left, top, left + cellWidth, top + cellHeight);
}

CRect CTableMonitor::TextRect(int width, int height, int cell) {
  CRect rect = CellRect(width, height, cell);
  rect.DeflateRect(2, 2);
  return rect;
}

void CTableMonitor::DrawContent(CDC& dc) {
  if (!m_font.GetSafeHandle()) {
    m_font.CreateFont(m_nFontHeight, 0, 0, 0, m_nFontWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  }
  dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  for (int cell = 0; cell < kCellCount; ++cell) {
    const Cell& c = m_cells[static_cast<std::size_t>(cell)];
    if (!c.valid) continue;
    const bool current = cell == m_nCurrent;
    if (current) {
      CRect fill = CellRect(Width(), Height(), cell);
      fill.DeflateRect(kCurrentInset, kCurrentInset);
      dc.FillSolidRect(&fill, kCurrentFill);
    }
    dc.SetTextColor(current ? m_crCurrent : m_crText);
    CRect text = TextRect(Width(), Height(), cell);
    dc.DrawText(c.text.c_str(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
}

void CTableMonitor::Post(UINT message, int cell) {
  // Posted, not sent, so the parent acts after the mouse or timer handler here has returned.
  if (HWND parent = ::GetParent(m_hWnd)) ::PostMessage(parent, message, static_cast<WPARAM>(cell), 0);
}

void CTableMonitor::OnLButtonDown(UINT, CPoint point) {
  const int cell = CellAt(Width(), Height(), point);
  if (cell < 0) return;
  SetCapture();
  m_nPressed = cell;
  m_dwPressTime = ::GetTickCount();
  // A finished hold leaves this at kHoldMs or more, which would make OnLButtonUp ignore the next
  // tap.
  m_dwHeld = 0;
  SetTimer(IDT_TABLE_HOLD, kHoldTickMs);
}

void CTableMonitor::OnTimer(UINT_PTR id) {
  if (id != IDT_TABLE_HOLD) return;
  m_dwHeld += kHoldTickMs;
  if (m_dwHeld >= kHoldMs) {
    KillTimer(IDT_TABLE_HOLD);
    // m_nPressed and m_dwHeld stay set, so the release that follows sees the hold as already
    // reported and posts nothing.
    if (m_nPressed >= 0) Post(WM_PRESET_HOLD, m_nPressed);
  }
}

void CTableMonitor::OnLButtonUp(UINT, CPoint point) {
  KillTimer(IDT_TABLE_HOLD);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  const int pressed = m_nPressed;
  m_nPressed = -1;
  // Capture also delivers releases from outside the window, and CellAt clamps the column: on a
  // table 630 wide, x = 700 would still count as the third cell.
  const bool inside = point.x >= 0 && point.y >= 0 && point.x < Width() && point.y < Height();
  if (!inside || pressed < 0 || m_dwHeld >= kHoldMs || CellAt(Width(), Height(), point) != pressed) return;
  // Ticks can arrive late or merged, so the clock decides here whether an unreported press was
  // long enough to be a hold. The unsigned subtraction stays right when the tick count wraps
  // between press and release.
  const DWORD elapsed = ::GetTickCount() - m_dwPressTime;
  Post(elapsed < kHoldMs ? WM_PRESET_CLICK : WM_PRESET_HOLD, pressed);
}
