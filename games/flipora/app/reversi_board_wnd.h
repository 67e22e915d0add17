// CReversiBoardWnd: Flipora's board. It keeps the game, draws the board and its discs, takes the
// human's moves by tap and keys, animates every flipped disc on timers, and has the computer's move
// searched on a worker from the moment the human's disc is down. Whose turn it is is kept
// explicitly: input made while the computer moves or a disc turns waits, in order, for the human's
// turn. It reports to the dialog with WM_REVERSI_SCORE and WM_REVERSI_STATUS.
#pragma once

#include <flipora/reversi_board.h>
#include <gui/mem_surface.h>
#include <mfc/wnd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

// To the dialog, sent. wParam: the white (computer's) count, with bit 31 set when the score is to
// be shown (else the thinking text); lParam: the black (human's) count.
inline constexpr UINT WM_REVERSI_SCORE = 0x464;
// From the worker to the board, posted: wParam the search's generation, lParam the square (0: none).
inline constexpr UINT WM_REVERSI_COMPUTER = 0x465;
// To the dialog, sent: lParam the id of the text to show.
inline constexpr UINT WM_REVERSI_STATUS = 0x466;
inline constexpr WPARAM kReversiShowScore = 0x80000000u;

class CReversiBoardWnd : public CWnd, private flipora::DiscObserver {
 public:
  using CWnd::Create;  // the window-class form stays callable beside this class's own
  // One animation frame as it was shown, for tests.
  struct FrameRecord {
    int square;
    int frame;
    DWORD tick;
  };

  CReversiBoardWnd();
  ~CReversiBoardWnd() override;

  BOOL Create(const RECT& rect, CWnd* parent, UINT id);

  // The human's move at a square (row and column 1..8); refused ones beep.
  void PlayAt(int row, int column);
  // Enter and the arrow keys.
  void OnCursorKey(UINT key);
  // Stops everything that runs (search, animation, pass wait), forgets held input and starts again.
  void NewGame();
  // Takes back the human's last move and what the computer played after it.
  void UndoMove();
  // The level of the next search (0 Easy, 1 Normal, 2 Hard).
  void SetLevel(int level) { m_game.level = static_cast<uint8_t>(level); }

  const flipora::ReversiGame& GetGame() const { return m_game; }
  uint8_t GetSideToMove() const { return m_sideToMove; }
  POINT GetCursor() const { return {m_nCursorColumn, m_nCursorRow}; }
  bool IsAnimating() const { return m_current.has_value(); }
  bool IsSearching() const { return m_worker.joinable(); }
  // Whether the human may act now: the human's turn, nothing turning, no pass being shown.
  bool IsHumanTurn() const;
  size_t HeldInputCount() const { return m_held.size(); }

  // Test hooks: a position to play on (the human to move, nothing running), the frame time, what a refused move does
  // instead of beeping, and a log of frames.
  void SetGame(const flipora::ReversiGame& game);
  void SetFrameTime(UINT milliseconds) { m_nFrameMs = milliseconds; }
  void SetBeep(std::function<void()> beep) { m_beep = std::move(beep); }
  void SetFrameLog(std::vector<FrameRecord>* log) { m_pFrameLog = log; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  LRESULT OnComputerMove(WPARAM generation, LPARAM square);
  void OnDestroy();

 private:
  struct HeldInput {
    enum class Kind { kPlay, kKey, kUndo } kind;
    int row = 0;
    int column = 0;
    UINT key = 0;
  };
  struct Flip {
    int square;
    uint8_t colour;
  };
  struct Animation {
    Flip flip;
    int frame;
    int shown;  // frames shown so far
  };

  void DiscChanged(uint16_t square, uint8_t colour, uint16_t index) override;
  void Hold(const HeldInput& input);
  void RunHeldInput();
  void Play(int row, int column);
  void MoveCursor(UINT key);
  void Undo();

  void StartSearch();
  void StopSearch();
  // Plays the computer's found move once nothing turns and no pass is being shown.
  void TryApplyComputerMove();
  void HandleComputerResult(int result);
  void StartNextFlip();
  void OnAnimationsDone();
  void SendScore(bool show);
  void Report(int textId);
  void Beep();

  // Drawing (reversi_board_draw.cpp).
  void LoadImages();
  void RedrawRect(const CRect& area);
  void RedrawCell(int row, int column) { RedrawRect(CellOf(row, column)); }
  void RedrawSquare(int square) { RedrawCell(square / 10 - 1, square % 10 - 1); }
  void RedrawAll();
  void DrawCell(CDC& dc, int row, int column);
  static CRect CellOf(int row, int column);

  flipora::ReversiGame m_game;
  uint8_t m_sideToMove = flipora::kBlack;
  flipora::Board m_shown{};  // what each square shows; a flip waiting for its turn shows the old colour
  std::uint32_t m_nGeneration = 0;

  std::thread m_worker;
  std::atomic<bool> m_stop{false};
  std::optional<uint16_t> m_foundSquare;  // the computer's move, waiting to be played
  bool m_bPassWait = false;               // the human passes: the computer moves again a second later
  std::optional<int> m_pendingResult;     // what the computer's move led to, told once its discs have turned

  std::deque<Flip> m_flips;
  std::optional<Animation> m_current;
  std::deque<HeldInput> m_held;
  int m_nCursorRow = 4;
  int m_nCursorColumn = 4;

  UINT m_nFrameMs;
  std::function<void()> m_beep;
  std::vector<FrameRecord>* m_pFrameLog = nullptr;

  CMemSurface m_memView;
  std::array<CMemSurface, 8> m_memFrames;  // 0 white .. 7 black
  std::array<bool, 8> m_bHasFrame{};
  CBrush m_brBackground;
};
