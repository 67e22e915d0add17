// Drawing the board. The view surface always holds the whole picture; a change redraws the cells it
// touches there, clipped to them, and invalidates them, so that the window copies them in one paint.
// While a disc turns, its cell shows the animation's frame and every other cell its disc.
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include <algorithm>
#include <string>

#include "layout.h"
#include "reversi_board_wnd.h"

using namespace flipora;
using namespace vemo::flipora;

void CReversiBoardWnd::LoadImages() {
  CClientDC dc(this);
  m_memView.Create(&dc, kBoardSize, kBoardSize);
  for (int frame = 0; frame < kFrameCount; ++frame) {
    const std::wstring name = frame == 0                 ? L"FLP_White"
                              : frame == kFrameCount - 1 ? L"FLP_Black"
                                                         : L"FLP_turn" + std::to_wstring(frame);
    m_memFrames[frame].Create(&dc);
    if (HBITMAP image = CVemoSkins::LoadBitmapW(name.c_str(), 0)) {
      m_memFrames[frame].LoadBitmapW(image);
      m_bHasFrame[frame] = true;
    }
  }
}

CRect CReversiBoardWnd::CellOf(int row, int column) { return CRect(CellRect(row, column)); }

void CReversiBoardWnd::RedrawAll() { RedrawRect(CRect(0, 0, kBoardSize, kBoardSize)); }

void CReversiBoardWnd::RedrawRect(const CRect& wanted) {
  const CRect area(std::max<int>(wanted.left, 0), std::max<int>(wanted.top, 0), std::min<int>(wanted.right, kBoardSize),
                   std::min<int>(wanted.bottom, kBoardSize));
  if (area.IsRectEmpty()) return;
  CDC& dc = *m_memView.GetDC();
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(&area);
  dc.FillSolidRect(&area, kBoardGreen);
  CPen grid(PS_SOLID, 2, kGridColour);
  CPen* oldPen = dc.SelectObject(&grid);
  // Only the lines that reach into the area (each is 2 pixels wide, on either side of its place).
  for (int at = 0; at <= 8 * kCellSize; at += kCellSize) {
    if (at + 1 >= area.top && at - 1 < area.bottom) {
      dc.MoveTo(area.left, at);
      dc.LineTo(area.right, at);
    }
    if (at + 1 >= area.left && at - 1 < area.right) {
      dc.MoveTo(at, area.top);
      dc.LineTo(at, area.bottom);
    }
  }
  dc.SelectObject(oldPen);
  for (int row = std::max(0, area.top / kCellSize); row <= std::min(7, (area.bottom - 1) / kCellSize); ++row) {
    for (int column = std::max(0, area.left / kCellSize); column <= std::min(7, (area.right - 1) / kCellSize);
         ++column) {
      DrawCell(dc, row, column);
    }
  }
  dc.RestoreDC(saved);
  InvalidateRect(&area, FALSE);
}

void CReversiBoardWnd::DrawCell(CDC& dc, int row, int column) {
  const CRect cell = CellOf(row, column);
  const int square = SquareAt(row + 1, column + 1);
  const auto drawFrame = [&](int frame, int inset) {
    if (!m_bHasFrame[frame]) return;
    CDC* image = m_memFrames[frame].GetDC();
    BITMAP info{};
    ::GetObject(image->GetCurrentBitmap()->m_hObject, sizeof info, &info);
    dc.StretchBlt(cell.left + inset, cell.top + inset, kDiscSize, kDiscSize, image, 0, 0, info.bmWidth, info.bmHeight,
                  SRCCOPY);
  };
  if (m_current && m_current->flip.square == square) {
    drawFrame(m_current->frame, kFrameInset);
  } else if (m_shown[square] == kBlack) {
    drawFrame(kFrameCount - 1, kDiscInset);
  } else if (m_shown[square] == kWhite) {
    drawFrame(0, kDiscInset);
  }
  if (row == m_nCursorRow && column == m_nCursorColumn) {
    CPen pen(PS_SOLID, 1, kCursorColour);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1);
    dc.SelectObject(oldPen);
  }
}
