// Drawing the board. The view surface always holds the whole picture; a change redraws the areas it
// touches there, clipped to them, and invalidates them, so that the window copies them in one paint.
#include <algorithm>

#include "chess_board_wnd.h"
#include "layout.h"

using namespace vemo::hanbora;

namespace {

// One glyph per piece type, red 0..6 and black 7..13.
constexpr wchar_t kGlyphs[] = L"帅仕相马车炮兵将士象马车炮卒";

}  // namespace

void CChessBoardWnd::RedrawSquare(int x, int y) {
  // The cell and the 5 pixels right and below it that its piece's shadow reaches.
  RedrawRect(CRect(kCellSize * (x - 1), kCellSize * (y - 1), kCellSize * x + 5, kCellSize * y + 5));
}

void CChessBoardWnd::RedrawAll() { RedrawRect(CRect(0, 0, kBoardWidth, kBoardHeight)); }

void CChessBoardWnd::RedrawRect(const CRect& wanted) {
  const CRect area(std::max<int>(wanted.left, 0), std::max<int>(wanted.top, 0),
                   std::min<int>(wanted.right, kBoardWidth), std::min<int>(wanted.bottom, kBoardHeight));
  if (area.IsRectEmpty()) return;
  CDC& dc = *m_memView.GetDC();
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(&area);
  if (m_bHasBoardImage) {
    dc.BitBlt(area.left, area.top, area.Width(), area.Height(), m_memBoard.GetDC(), area.left, area.top, SRCCOPY);
  } else {
    dc.FillSolidRect(&area, kBoardBlue);
  }
  // A square draws a little beyond its cell (the shadow), so the squares left of and above the area
  // are drawn as well; the clip keeps everything else as it was.
  const int firstColumn = std::max(0, area.left / kCellSize - 1);
  const int lastColumn = std::min(8, area.right / kCellSize);
  const int firstRow = std::max(0, area.top / kCellSize - 1);
  const int lastRow = std::min(9, area.bottom / kCellSize);
  for (int x = firstColumn + 1; x <= lastColumn + 1; ++x) {
    for (int y = firstRow + 1; y <= lastRow + 1; ++y) DrawSquare(dc, x, y);
  }
  dc.RestoreDC(saved);
  InvalidateRect(&area, FALSE);
}

void CChessBoardWnd::DrawSquare(CDC& dc, int x, int y) {
  const int piece = m_game.PieceAt(x, y);
  if (m_marks[x][y]) DrawMark(dc, x, y, piece == CHESS_NO_PIECE ? kMarkEmptyTarget : kMarkPieceTarget);
  if (piece != CHESS_NO_PIECE) DrawPiece(dc, x, y, piece);
  const CHESS_SQUARE here{x, y};
  if (m_game.GetLastFrom().x != 0 && (m_game.GetLastFrom() == here || m_game.GetLastTo() == here)) {
    DrawMark(dc, x, y, kMarkLastMove);
  }
  if (piece != CHESS_NO_PIECE && piece == m_game.GetSelected()) DrawMark(dc, x, y, kMarkSelected);
}

void CChessBoardWnd::DrawPiece(CDC& dc, int x, int y, int piece) {
  const POINT corner = PieceCorner(x, y);
  const CRect face(corner.x, corner.y, corner.x + kPieceSize, corner.y + kPieceSize);
  const bool red = kChessPieceSide[piece] == CHESS_SIDE_RED;
  const COLORREF fill = red ? kRedFace : kBlackFace;
  const COLORREF ink = red ? kRedInk : kBlackInk;

  CPen shadowPen(PS_SOLID, 2, RGB(0, 0, 0));
  CBrush shadowBrush(kShadowColour);
  CPen* oldPen = dc.SelectObject(&shadowPen);
  CBrush* oldBrush = dc.SelectObject(&shadowBrush);
  CRect shadow = face;
  shadow.OffsetRect(kShadowOffset, kShadowOffset);
  dc.Ellipse(&shadow);

  CPen facePen(PS_SOLID, 1, fill);
  CBrush faceBrush(fill);
  dc.SelectObject(&facePen);
  dc.SelectObject(&faceBrush);
  dc.Ellipse(&face);

  CRect ring = face;
  ring.DeflateRect(2, 2);
  CPen ringPen(PS_SOLID, 1, ink);
  dc.SelectObject(&ringPen);
  dc.SelectStockObject(NULL_BRUSH);
  dc.Ellipse(&ring);

  CFont* oldFont = dc.SelectObject(&m_fontPiece);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(ink);
  const int type = kChessPieceType[piece];
  dc.DrawText(CString(std::wstring(1, kGlyphs[type]).c_str()), &ring, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SetBkMode(oldMode);
  dc.SelectObject(oldFont);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

void CChessBoardWnd::DrawMark(CDC& dc, int x, int y, int mode) {
  const MarkLook& look = kMarkLooks[mode];
  const POINT c = SquareCentre(x, y);
  CPen pen(PS_SOLID, 2, look.colour);
  CPen* oldPen = dc.SelectObject(&pen);
  for (const int sx : {-1, 1}) {
    for (const int sy : {-1, 1}) {
      const POINT bracket[3] = {{c.x + sx * look.outer, c.y + sy * look.inner},
                                {c.x + sx * look.outer, c.y + sy * look.outer},
                                {c.x + sx * look.inner, c.y + sy * look.outer}};
      dc.Polyline(bracket, 3);
    }
  }
  dc.SelectObject(oldPen);
}
