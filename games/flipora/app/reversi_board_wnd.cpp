#include "reversi_board_wnd.h"

#include <flipora/reversi_search.h>
#include <mfc/paintdc.h>
#include <sound/sound.h>

#include "layout.h"
#include "reversi_texts.h"

using namespace flipora;
using namespace vemo::flipora;

namespace {

constexpr UINT_PTR kAnimationTimer = 1;
constexpr UINT_PTR kPassTimer = 2;
constexpr uint8_t kHuman = kBlack;
constexpr uint8_t kComputer = kWhite;

}  // namespace

CReversiBoardWnd::CReversiBoardWnd() : m_nFrameMs(kFrameMs), m_beep([] { MessageBeep(0); }) {
  InitBoard(m_game);
  m_shown = m_game.board;
}

CReversiBoardWnd::~CReversiBoardWnd() { StopSearch(); }

const CMessageMap& CReversiBoardWnd::GetThisMessageMap() {
  static const CMessageMap map{&CWnd::GetThisMessageMap(),
                               {
                                   On::Paint<&CReversiBoardWnd::OnPaint>(),
                                   On::EraseBkgnd<&CReversiBoardWnd::OnEraseBkgnd>(),
                                   On::LButtonDown<&CReversiBoardWnd::OnLButtonDown>(),
                                   On::MouseMove<&CReversiBoardWnd::OnMouseMove>(),
                                   On::Timer<&CReversiBoardWnd::OnTimer>(),
                                   On::Message<&CReversiBoardWnd::OnComputerMove>(WM_REVERSI_COMPUTER),
                                   On::Destroy<&CReversiBoardWnd::OnDestroy>(),
                               }};
  return map;
}

BOOL CReversiBoardWnd::Create(const RECT& rect, CWnd* parent, UINT id) {
  m_brBackground.CreateSolidBrush(RGB(0, 0, 255));
  const LPCWSTR windowClass = AfxRegisterWndClass(0, nullptr, m_brBackground);
  const CRect place(rect.left, rect.top, rect.left + kBoardSize, rect.top + kBoardSize);
  if (!CWnd::Create(windowClass, L"", WS_CHILD | WS_VISIBLE, place, parent, id)) return FALSE;
  LoadImages();
  RedrawAll();
  return TRUE;
}

void CReversiBoardWnd::OnDestroy() {
  StopSearch();
  KillTimer(kAnimationTimer);
  KillTimer(kPassTimer);
  Default();
}

bool CReversiBoardWnd::IsHumanTurn() const {
  return m_sideToMove == kHuman && !m_current && m_flips.empty() && !m_bPassWait && !m_foundSquare && !m_pendingResult;
}

// ---- the human's input ---------------------------------------------------------------------------

void CReversiBoardWnd::OnLButtonDown(UINT, CPoint point) {
  PlayAt(point.y / kCellSize + 1, point.x / kCellSize + 1);
  Default();
}

void CReversiBoardWnd::OnMouseMove(UINT, CPoint point) {
  const int row = point.y / kCellSize;
  const int column = point.x / kCellSize;
  // The last pixels right and below the eighth cell belong to no square.
  if (row < 0 || row > 7 || column < 0 || column > 7) return;
  if (row == m_nCursorRow && column == m_nCursorColumn) return;
  const int oldRow = m_nCursorRow;
  const int oldColumn = m_nCursorColumn;
  m_nCursorRow = row;
  m_nCursorColumn = column;
  RedrawCell(oldRow, oldColumn);
  RedrawCell(row, column);
}

void CReversiBoardWnd::PlayAt(int row, int column) {
  if (!IsHumanTurn()) {
    Hold({HeldInput::Kind::kPlay, row, column, 0});
    return;
  }
  Play(row, column);
}

void CReversiBoardWnd::OnCursorKey(UINT key) {
  if (!IsHumanTurn()) {
    Hold({HeldInput::Kind::kKey, 0, 0, key});
    return;
  }
  MoveCursor(key);
}

void CReversiBoardWnd::UndoMove() {
  if (!IsHumanTurn()) {
    Hold({HeldInput::Kind::kUndo, 0, 0, 0});
    return;
  }
  Undo();
}

void CReversiBoardWnd::Hold(const HeldInput& input) { m_held.push_back(input); }

// Held input is handled in the order it came, as long as it stays the human's turn.
void CReversiBoardWnd::RunHeldInput() {
  while (!m_held.empty() && IsHumanTurn()) {
    const HeldInput input = m_held.front();
    m_held.pop_front();
    switch (input.kind) {
      case HeldInput::Kind::kPlay: Play(input.row, input.column); break;
      case HeldInput::Kind::kKey: MoveCursor(input.key); break;
      case HeldInput::Kind::kUndo: Undo(); break;
    }
  }
}

void CReversiBoardWnd::Play(int row, int column) {
  // A move after the end of the game, or of a human without any, is refused like any other.
  if (m_game.gameOver || !PlayMove(m_game, SquareAt(row, column), kHuman, this)) {
    Beep();
    return;
  }
  m_sideToMove = kComputer;
  SendScore(false);
  StartSearch();
}

void CReversiBoardWnd::MoveCursor(UINT key) {
  const int oldRow = m_nCursorRow;
  const int oldColumn = m_nCursorColumn;
  switch (key) {
    case VK_LEFT: m_nCursorColumn = (m_nCursorColumn + 7) % 8; break;
    case VK_RIGHT: m_nCursorColumn = (m_nCursorColumn + 1) % 8; break;
    case VK_UP: m_nCursorRow = (m_nCursorRow + 7) % 8; break;
    case VK_DOWN: m_nCursorRow = (m_nCursorRow + 1) % 8; break;
    case VK_RETURN: Play(m_nCursorRow + 1, m_nCursorColumn + 1); return;
    default: return;
  }
  RedrawCell(oldRow, oldColumn);
  RedrawCell(m_nCursorRow, m_nCursorColumn);
}

// Takes back to the position before the human's last move: the computer's moves after it (one, or
// several when the human had to pass) and that move itself. Each move is replayed in its own
// colour, so a pass earlier in the game does not mix the colours up.
void CReversiBoardWnd::Undo() {
  if (m_game.movesPlayed >= 2) {
    if (m_game.gameOver) {
      Report(kTextGameOver);
      return;
    }
    int count = m_game.movesPlayed;
    while (count > 0 && m_game.historyColour[count - 1] == kComputer) --count;
    if (count > 0) --count;
    m_sideToMove = ReplayHistory(m_game, count);
    ++m_nGeneration;
    m_shown = m_game.board;
    RedrawAll();
  }
  SendScore(true);
}

void CReversiBoardWnd::NewGame() {
  StopSearch();
  KillTimer(kAnimationTimer);
  KillTimer(kPassTimer);
  m_flips.clear();
  m_current.reset();
  m_held.clear();
  m_foundSquare.reset();
  m_pendingResult.reset();
  m_bPassWait = false;
  ++m_nGeneration;
  InitBoard(m_game);
  m_game.gameOver = false;
  m_sideToMove = kHuman;
  m_shown = m_game.board;
  RedrawAll();
}

void CReversiBoardWnd::SetGame(const ReversiGame& game) {
  NewGame();
  m_game = game;
  m_shown = m_game.board;
  RedrawAll();
}

// ---- the computer's move -------------------------------------------------------------------------

void CReversiBoardWnd::StartSearch() {
  StopSearch();
  m_stop.store(false);
  ReversiGame copy = m_game;
  const WPARAM generation = m_nGeneration;
  const HWND window = m_hWnd;
  m_worker = std::thread([this, copy, generation, window]() mutable {
    const uint16_t square = FindComputerMove(copy, &m_stop);
    if (copy.search.stopped) return;
    ::PostMessage(window, WM_REVERSI_COMPUTER, generation, square);
  });
}

void CReversiBoardWnd::StopSearch() {
  if (!m_worker.joinable()) return;
  m_stop.store(true);
  m_worker.join();
}

LRESULT CReversiBoardWnd::OnComputerMove(WPARAM generation, LPARAM square) {
  // The worker posts as its last act; it is done or about to be.
  if (m_worker.joinable()) m_worker.join();
  if (generation != m_nGeneration || m_sideToMove != kComputer) return 0;
  m_foundSquare = static_cast<uint16_t>(square);
  TryApplyComputerMove();
  return 0;
}

void CReversiBoardWnd::TryApplyComputerMove() {
  if (!m_foundSquare || m_current || !m_flips.empty() || m_bPassWait) return;
  const uint16_t square = *m_foundSquare;
  m_foundSquare.reset();
  const int result = ApplyComputerMove(m_game, square, this);
  // The outcome is told once the computer's discs have turned.
  m_pendingResult = result;
  if (!m_current) OnAnimationsDone();
}

void CReversiBoardWnd::HandleComputerResult(int result) {
  switch (result) {
    case kHumanToMove:
      m_sideToMove = kHuman;
      SendScore(true);
      break;
    case kHumanMustPass:
      Report(kTextHumanPassed);
      // The computer searches at once; its move is shown when the second is over.
      m_bPassWait = true;
      SetTimer(kPassTimer, kPassDelayMs);
      StartSearch();
      break;
    case kComputerPassed:
      m_sideToMove = kHuman;
      Report(kTextComputerPassed);
      break;
    default:
      // The end; the human's taps are refused from now on.
      m_sideToMove = kHuman;
      Report(result == kResultComputerWins ? kTextComputerWins
                                           : (result == kResultHumanWins ? kTextHumanWins : kTextDraw));
      break;
  }
}

void CReversiBoardWnd::OnAnimationsDone() {
  if (m_pendingResult) {
    const int result = *m_pendingResult;
    m_pendingResult.reset();
    HandleComputerResult(result);
  }
  if (m_sideToMove == kComputer) {
    TryApplyComputerMove();
  } else {
    RunHeldInput();
  }
}

// ---- discs and their animation -------------------------------------------------------------------

// The placed disc shows at once; each flipped disc turns in its turn, in the order of the move list.
void CReversiBoardWnd::DiscChanged(uint16_t square, uint8_t colour, uint16_t index) {
  if (index == 0) {
    m_shown[square] = colour;
    RedrawSquare(square);
    return;
  }
  m_flips.push_back({square, colour});
  if (!m_current) StartNextFlip();
}

void CReversiBoardWnd::StartNextFlip() {
  if (m_flips.empty()) {
    m_current.reset();
    KillTimer(kAnimationTimer);
    OnAnimationsDone();
    return;
  }
  const Flip flip = m_flips.front();
  m_flips.pop_front();
  // Frames 0 (white) to 7 (black) for a disc turning black, the other way for one turning white.
  m_current = Animation{flip, flip.colour == kBlack ? 0 : kFrameCount - 1, 1};
  if (m_pFrameLog) m_pFrameLog->push_back({flip.square, m_current->frame, GetTickCount()});
  RedrawSquare(flip.square);
  SetTimer(kAnimationTimer, m_nFrameMs);
}

void CReversiBoardWnd::OnTimer(UINT_PTR id) {
  if (id == kPassTimer) {
    KillTimer(kPassTimer);
    m_bPassWait = false;
    TryApplyComputerMove();
    return;
  }
  if (id != kAnimationTimer || !m_current) return;
  Animation& a = *m_current;
  if (a.shown == kFrameCount) {
    m_shown[a.flip.square] = a.flip.colour;
    const int square = a.flip.square;
    m_current.reset();
    RedrawSquare(square);
    StartNextFlip();
    return;
  }
  a.frame += a.flip.colour == kBlack ? 1 : -1;
  ++a.shown;
  if (m_pFrameLog) m_pFrameLog->push_back({a.flip.square, a.frame, GetTickCount()});
  RedrawSquare(a.flip.square);
}

// ---- telling the dialog --------------------------------------------------------------------------

void CReversiBoardWnd::SendScore(bool show) {
  uint16_t white = 0;
  uint16_t black = 0;
  CountDiscs(m_game.board, white, black);
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_REVERSI_SCORE, white | (show ? kReversiShowScore : 0), black);
}

void CReversiBoardWnd::Report(int textId) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_REVERSI_STATUS, 0, textId);
}

void CReversiBoardWnd::Beep() {
  if (m_beep) m_beep();
}

void CReversiBoardWnd::OnPaint() {
  CPaintDC dc(this);
  const CRect& dirty = static_cast<const CRect&>(dc.m_ps.rcPaint);
  dc.BitBlt(dirty.left, dirty.top, dirty.Width(), dirty.Height(), m_memView.GetDC(), dirty.left, dirty.top, SRCCOPY);
}

BOOL CReversiBoardWnd::OnEraseBkgnd(CDC*) { return TRUE; }
