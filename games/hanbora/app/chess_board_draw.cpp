// Drawing the board. The view surface always holds the whole picture, and the window remembers what
// each square of it shows. A change draws again only the squares that now look different: the board
// picture is copied back under them and every square that reaches into them is drawn again, in the
// order of a full repaint and clipped to them, so the pixels are those a full repaint would give.
#include <algorithm>

#include "chess_board_wnd.h"
#include "layout.h"

using namespace vemo::hanbora;

namespace {

// One glyph per piece type, red 0..6 and black 7..13.
constexpr wchar_t kGlyphs[] = L"帅仕相马车炮兵将士象马车炮卒";

// What a square's drawing covers: its cell, and the piece's shadow one pixel beyond it to the right.
// Nothing of a square reaches left of or above its cell, nor below it: a disc starts 5 pixels in from
// the left and 3 from the top, a mark further in. The area keeps a pixel or two to spare.
CRect SquareArea(int x, int y) {
  return CRect(kCellSize * (x - 1), kCellSize * (y - 1), std::min(kCellSize * x + 3, kBoardWidth),
               std::min(kCellSize * y + 1, kBoardHeight));
}

}  // namespace

CChessBoardWnd::SquareLook CChessBoardWnd::LookOf(int x, int y) const {
  const int piece = m_game.PieceAt(x, y);
  SquareLook look;
  look.piece = piece;
  if (m_marks[x][y]) look.mark = piece == CHESS_NO_PIECE ? kMarkEmptyTarget : kMarkPieceTarget;
  const CHESS_SQUARE here{x, y};
  look.lastMove = m_game.GetLastFrom().x != 0 && (m_game.GetLastFrom() == here || m_game.GetLastTo() == here);
  look.selected = piece != CHESS_NO_PIECE && piece == m_game.GetSelected();
  return look;
}

void CChessBoardWnd::RedrawAll() {
  m_shown = {};
  UpdateView();
}

void CChessBoardWnd::UpdateView() {
  SquareSet changed{};
  bool any = false;
  bool all = true;
  for (int x = 1; x <= 9; ++x) {
    for (int y = 1; y <= 10; ++y) {
      const SquareLook look = LookOf(x, y);
      if (look == m_shown[x][y]) {
        all = false;
        continue;
      }
      m_shown[x][y] = look;
      changed[x][y] = true;
      any = true;
    }
  }
  if (!any) return;
  if (all) {
    RedrawArea(CRect(0, 0, kBoardWidth, kBoardHeight), 1, 9, 1, 10);
    return;
  }
  // One area at a time under a plain rectangular clip, which the drawing is quickest under; where two
  // areas overlap, both give the same pixels.
  for (int x = 1; x <= 9; ++x) {
    for (int y = 1; y <= 10; ++y) {
      if (changed[x][y]) RedrawArea(SquareArea(x, y), std::max(1, x - 1), x, std::max(1, y - 1), y);
    }
  }
}

// The board picture is copied back under the area, then the squares that reach into it are drawn,
// in the order of a full repaint and clipped to it.
void CChessBoardWnd::RedrawArea(const CRect& area, int firstX, int lastX, int firstY, int lastY) {
  CDC& dc = *m_memView.GetDC();
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(&area);
  if (m_bHasBoardImage) {
    dc.BitBlt(area.left, area.top, area.Width(), area.Height(), m_memBoard.GetDC(), area.left, area.top, SRCCOPY);
  } else {
    dc.FillSolidRect(&area, kBoardBlue);
  }
  for (int x = firstX; x <= lastX; ++x) {
    for (int y = firstY; y <= lastY; ++y) DrawSquare(dc, x, y);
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
