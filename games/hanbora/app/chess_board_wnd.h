// CChessBoardWnd: Hanbora's board. It owns the game and the engine, draws the pieces and the square
// marks over the skin's board picture, turns taps into selections and moves, and has the computer's
// move searched on a worker thread. It tells the dialog what to show by text id (WM_CHESS_STATUS).
#pragma once

#include <gui/mem_surface.h>
#include <hanbora/chess_engine.h>
#include <hanbora/chess_game.h>
#include <mfc/wnd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

// To the dialog, sent: lParam is the id of the text to show.
inline constexpr UINT WM_CHESS_STATUS = 0x1121;
// From the worker to the board, posted: wParam the game generation the move was searched for,
// lParam the move (piece | x << 8 | y << 16), or -1 when there was none.
inline constexpr UINT WM_CHESS_COMPUTER_MOVE = 0x1122;

class CChessBoardWnd : public CWnd {
 public:
  using CWnd::Create;  // the window-class form stays callable beside this class's own
  using MarkGrid = std::array<std::array<bool, 12>, 11>;

  CChessBoardWnd();
  ~CChessBoardWnd() override;

  BOOL Create(CWnd* parent, UINT id);

  // Stops a running search at once (its move never lands) and sets up a new game.
  void NewGame();
  // Takes back the human's last move and the computer's reply; refused while the computer moves.
  void UndoMove();
  int GetSideToMove() const { return m_game.GetSideToMove(); }
  // The engine's beam width and depth for a level (1 Easy, 2 Normal, 3 Hard). Not while it searches.
  void SetSearchLevel(int level);
  bool IsThinking() const { return m_worker.joinable(); }
  // Forgets what the view shows and draws every square again.
  void RedrawAll();

  // Test hook: run on the worker before each search, with the stop flag it must give way to.
  void SetSearchHook(std::function<void(const std::atomic<bool>& stop)> hook) { m_searchHook = std::move(hook); }

  const CChessGame& GetGame() const { return m_game; }
  const MarkGrid& GetMarks() const { return m_marks; }
  const CChessEngine& GetEngine() const { return m_engine; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  LRESULT OnComputerMove(WPARAM generation, LPARAM move);
  void OnDestroy();

 private:
  // Makes the move on the game and updates marks, squares and status; false when it was refused.
  bool MakeMove(int piece, int x, int y);
  void StartComputerMove();
  // Raises the stop flag and waits for the worker, which then ends at once.
  void StopComputerMove();
  // The marks become the targets of `piece` (none for CHESS_NO_PIECE).
  void SetMarks(int piece);
  void Report(int textId);

  // What one square shows. The view remembers it per square, so that a change draws again only the
  // squares that now look different.
  struct SquareLook {
    int piece = -1;  // -1 before the square was first drawn
    int mark = -1;   // kMarkEmptyTarget, kMarkPieceTarget or -1
    bool lastMove = false;
    bool selected = false;
    bool operator==(const SquareLook&) const = default;
  };
  using LookGrid = std::array<std::array<SquareLook, 11>, 10>;
  using SquareSet = std::array<std::array<bool, 11>, 10>;

  // Drawing (chess_board_draw.cpp). After every change the view surface is brought up to date and
  // the changed area invalidated, so that everything one event changes reaches the screen in one paint.
  SquareLook LookOf(int x, int y) const;
  void UpdateView();
  void RedrawArea(const CRect& area, int firstX, int lastX, int firstY, int lastY);
  void DrawSquare(CDC& dc, int x, int y);
  void DrawPiece(CDC& dc, int x, int y, int piece);
  void DrawMark(CDC& dc, int x, int y, int mode);

  CChessGame m_game;
  CChessEngine m_engine;
  MarkGrid m_marks{};
  LookGrid m_shown{};      // what each square of the view surface shows
  CMemSurface m_memBoard;  // the skin's board picture, when it has one
  bool m_bHasBoardImage = false;
  CMemSurface m_memView;  // what the window shows
  CFont m_fontPiece;
  CBrush m_brBackground;
  std::thread m_worker;
  std::atomic<bool> m_stop{false};
  std::function<void(const std::atomic<bool>&)> m_searchHook;
};
