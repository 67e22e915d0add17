// CTableMonitor: the 2x3 preset table of the tuner programs. It shows six cells of text in two rows
// of three, the current one filled, and tells its parent about taps: WM_PRESET_CLICK (cell) for a
// short tap and WM_PRESET_HOLD (cell) once a cell has been held for 2 s.
#pragma once

#include <array>
#include <string>

#include <mfc/gdiobj.h>
#include <tuners/monitor_wnd.h>

// Counts the hold time of a pressed cell, 100 ms a tick.
constexpr UINT_PTR IDT_TABLE_HOLD = 200;

class CTableMonitor : public CMonitorWnd {
 public:
  static constexpr int kCellCount = 6;
  static constexpr int kHoldTickMs = 100;
  static constexpr DWORD kHoldMs = 2000;
  static constexpr COLORREF kCurrentFill = RGB(0x00, 0x3A, 0x3E);
  static constexpr int kCurrentInset = 8;

  struct Cell {
    bool valid = false;
    std::wstring text;
  };
  using Cells = std::array<Cell, kCellCount>;

  CTableMonitor() = default;
  ~CTableMonitor() override = default;

  // What the table shows from the next redraw on; current is -1 for none.
  void SetCells(const Cells& cells, int current);
  const Cells& GetCells() const { return m_cells; }
  int GetCurrent() const { return m_nCurrent; }
  // Arial of this height and weight (Radio 40/600, Stelmar 35/600).
  void SetTextFont(int height, int weight);
  void SetTextColors(COLORREF normal, COLORREF current) {
    m_crText = normal;
    m_crCurrent = current;
  }

  // The cell under a point of a table of this size, or -1 outside the six cells. A point in the
  // few pixels right of the third column still belongs to the third column.
  static int CellAt(int width, int height, POINT point);
  // Where a cell's text goes, and the cell's own rectangle.
  static CRect CellRect(int width, int height, int cell);
  static CRect TextRect(int width, int height, int cell);

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void DrawContent(CDC& dc) override;
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);

 private:
  void Post(UINT message, int cell);

  Cells m_cells;
  int m_nCurrent = -1;
  CFont m_font;
  int m_nFontHeight = 40;
  int m_nFontWeight = 600;
  COLORREF m_crText = RGB(0xFF, 0xFF, 0xFF);
  COLORREF m_crCurrent = RGB(0xFF, 0xFF, 0x00);
  int m_nPressed = -1;
  DWORD m_dwPressTime = 0;
  DWORD m_dwHeld = 0;
};
