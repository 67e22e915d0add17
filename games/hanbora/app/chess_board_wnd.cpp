/*
 * Runs one game from tap to screen, with red as the human and black as the computer. A tap selects
 * a red piece or, with one selected, goes to MakeMove; when that leaves the computer to move, a
 * worker thread searches copies of the position and posts its answer, which OnComputerMove plays
 * through the same MakeMove. A joinable m_worker is what marks a search as running, so it must be
 * joined before the engine's settings change or another search starts. OnPaint merely copies
 * m_memView out.
 */
#include "chess_board_wnd.h"

#include <mfc/paintdc.h>
#include <mfc/winapp.h>
#include <skins/vemo_skins.h>

#include <cstdlib>

#include "layout.h"

using namespace vemo::hanbora;

namespace {

// Piece 20 going to (5, 8) packs as 20 + 1280 + 524288 = 525588. The result is never negative,
// which leaves -1 free to mean no move.
LPARAM PackMove(int piece, CHESS_SQUARE to) { return piece | to.x << 8 | to.y << 16; }

}  // namespace

CChessBoardWnd::CChessBoardWnd() = default;

// Destroying a joinable std::thread ends the program, and the worker still uses m_engine and
// m_stop through this, so it has to be joined first.
CChessBoardWnd::~CChessBoardWnd() { StopComputerMove(); }

const CMessageMap& CChessBoardWnd::GetThisMessageMap() {
  static const CMessageMap map{&CWnd::GetThisMessageMap(),
                               {
                                   On::Paint<&CChessBoardWnd::OnPaint>(),
                                   On::EraseBkgnd<&CChessBoardWnd::OnEraseBkgnd>(),
                                   On::LButtonDown<&CChessBoardWnd::OnLButtonDown>(),
                                   On::Message<&CChessBoardWnd::OnComputerMove>(WM_CHESS_COMPUTER_MOVE),
                                   On::Destroy<&CChessBoardWnd::OnDestroy>(),
                               }};
  return map;
}

BOOL CChessBoardWnd::Create(CWnd* parent, UINT id) {
  m_brBackground.CreateSolidBrush(kBoardBlue);
  const LPCWSTR windowClass = AfxRegisterWndClass(0, nullptr, m_brBackground);
  if (!CWnd::Create(windowClass, L"", WS_CHILD | WS_VISIBLE, kBoardRect, parent, id)) return FALSE;
  if (AfxGetApp() == nullptr) {
    // Nothing can run without the application; say so before going.
    Report(kTextError);
    std::exit(1);
  }
  m_fontPiece.CreateFont(26, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 4, 0x20, L"宋体");
  {
    CClientDC dc(this);
    m_memView.Create(&dc, kBoardWidth, kBoardHeight);
    m_memBoard.Create(&dc);
  }
  if (HBITMAP board = CVemoSkins::LoadBitmapW(L"hanbora_Board", 0)) {
    m_memBoard.LoadBitmapW(board);
    m_bHasBoardImage = true;
  }
  m_engine.SetLevel(2);
  RedrawAll();
  return TRUE;
}

void CChessBoardWnd::OnDestroy() {
  // Once the worker is joined, it can no longer post to the window handle it captured, so this
  // comes before the window goes.
  StopComputerMove();
  Default();
}

void CChessBoardWnd::NewGame() {
  StopComputerMove();
  m_game.InitPosition();
  m_marks = {};
  UpdateView();
}

void CChessBoardWnd::UndoMove() {
  if (IsThinking() || !m_game.UndoMove()) return;
  m_marks = {};
  UpdateView();
}

void CChessBoardWnd::SetSearchLevel(int level) {
  // The worker reads the engine's width and depth without a lock, so a level given during a search
  // is dropped.
  if (!IsThinking()) m_engine.SetLevel(level);
}

void CChessBoardWnd::OnLButtonDown(UINT, CPoint point) {
  if (m_game.IsGameOver()) {
    Report(kTextGameOver);
    return;
  }
  if (m_game.GetSideToMove() == CHESS_SIDE_BLACK) return;
  // A tap at (70, 344) gives 65 / 46 + 1 = 2 and 341 / 46 + 1 = 8, square (2, 8). The range check
  // that follows keeps PieceAt on the board.
  const POINT square = SquareOfPoint(point.x, point.y);
  if (square.x < 1 || square.x > 9 || square.y < 1 || square.y > 10) return;
  const int piece = m_game.PieceAt(square.x, square.y);
  if (piece != CHESS_NO_PIECE && kChessPieceSide[piece] == CHESS_SIDE_RED) {
    m_game.SetSelected(piece);
    SetMarks(piece);
    UpdateView();
  } else if (m_game.GetSelected() != CHESS_NO_PIECE) {
    MakeMove(m_game.GetSelected(), square.x, square.y);
  }
  Default();
}

bool CChessBoardWnd::MakeMove(int piece, int x, int y) {
  if (piece < 0 || piece >= CHESS_PIECE_COUNT) return false;
  if (!m_game.MakeMove(piece, x, y)) return false;
  SetMarks(piece);
  // The computer starts thinking at once, on its worker, while the board is drawn here.
  if (m_game.GetLastOutcome() == CHESS_OUTCOME_COMPUTER_TO_MOVE) StartComputerMove();
  UpdateView();
  switch (m_game.GetLastOutcome()) {
    case CHESS_OUTCOME_COMPUTER_WINS: Report(kTextComputerWins); break;
    case CHESS_OUTCOME_HUMAN_WINS: Report(kTextHumanWins); break;
    case CHESS_OUTCOME_COMPUTER_TO_MOVE: Report(kTextThinking); break;
    default: break;
  }
  return true;
}

void CChessBoardWnd::SetMarks(int piece) {
  MarkGrid marks{};
  if (piece != CHESS_NO_PIECE && m_game.GetPieces()[piece].x != 0) {
    const CHESS_SQUARE at = m_game.GetPieces()[piece];
    for (int x = 1; x <= 9; ++x) {
      for (int y = 1; y <= 10; ++y) marks[x][y] = CChessGame::IsLegalMove(m_game.GetBoard(), piece, at, {x, y});
    }
  }
  m_marks = marks;
}

// The worker searches copies of the position; only this thread touches the game. The result comes
// back as a message stamped with the game's generation, so a move searched for an earlier game is
// recognised and dropped.
void CChessBoardWnd::StartComputerMove() {
  StopComputerMove();
  // Cleared only after the join above, or the old worker could miss its stop; assigning to a
  // thread still joinable would also end the program.
  m_stop.store(false);
  const CHESS_BOARD board = m_game.GetBoard();
  const CHESS_PIECES pieces = m_game.GetPieces();
  const int side = m_game.GetSideToMove();
  const WPARAM generation = m_game.GetGeneration();
  const HWND window = m_hWnd;
  m_worker = std::thread([this, board, pieces, side, generation, window, hook = m_searchHook] {
    if (hook) hook(m_stop);
    int piece = CHESS_NO_PIECE;
    CHESS_SQUARE to{0, 0};
    const int found = m_engine.FindBestMove(board, pieces, side, piece, to, &m_stop);
    // A stopped search returns 0, which would otherwise be posted as -1 and read as the computer
    // having no move.
    if (m_stop.load()) return;
    ::PostMessage(window, WM_CHESS_COMPUTER_MOVE, generation, found ? PackMove(piece, to) : -1);
  });
}

void CChessBoardWnd::StopComputerMove() {
  if (!m_worker.joinable()) return;
  m_stop.store(true);
  m_worker.join();
}

LRESULT CChessBoardWnd::OnComputerMove(WPARAM generation, LPARAM move) {
  // The worker posts as its last act; it is done or about to be.
  if (m_worker.joinable()) m_worker.join();
  if (generation != m_game.GetGeneration() || m_game.GetSideToMove() != CHESS_SIDE_BLACK || m_game.IsGameOver()) {
    return 0;
  }
  if (move < 0) {
    m_game.SetGameOver(true);
    Report(kTextGameOver);
    return 0;
  }
  const int piece = static_cast<int>(move & 0xFF);
  const int x = static_cast<int>((move >> 8) & 0xFF);
  const int y = static_cast<int>((move >> 16) & 0xFF);
  // A winning move has already had its result reported by MakeMove, and this text would replace
  // it.
  if (MakeMove(piece, x, y) && !m_game.IsGameOver()) Report(kTextYourTurn);
  return 0;
}

void CChessBoardWnd::Report(int textId) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_CHESS_STATUS, 0, textId);
}

void CChessBoardWnd::OnPaint() {
  CPaintDC dc(this);
  const CRect& dirty = static_cast<const CRect&>(dc.m_ps.rcPaint);
  dc.BitBlt(dirty.left, dirty.top, dirty.Width(), dirty.Height(), m_memView.GetDC(), dirty.left, dirty.top, SRCCOPY);
}

// TRUE tells Windows the background is done, so the blue brush doesn't flash before OnPaint copies
// the surface.
BOOL CChessBoardWnd::OnEraseBkgnd(CDC*) { return TRUE; }
