/*
 * Applies the rules of the game to the byte board: it finds moves, plays them, counts discs and
 * rebuilds earlier positions. FindNextMove is where legality is decided, and both HasMove and
 * PlayMove rest on it. PlayMove appends to the history, and ReplayHistory feeds that history back
 * through PlayMove, so a rebuilt position passes the same checks. InitBoard must have set the
 * frame first, since the walks over opposing discs stop on it.
 */
#include <flipora/reversi_board.h>

namespace flipora {

void InitBoard(Board& board) {
  board.fill(kEmpty);
  for (int i = 0; i < 10; ++i) {
    board[SquareAt(0, i)] = kBorder;
    board[SquareAt(9, i)] = kBorder;
    board[SquareAt(i, 0)] = kBorder;
    board[SquareAt(i, 9)] = kBorder;
  }
  board[44] = kWhite;
  board[55] = kWhite;
  board[45] = kBlack;
  board[54] = kBlack;
}

void InitBoard(ReversiGame& game) {
  InitBoard(game.board);
  game.movesPlayed = 0;
  game.computerColour = kWhite;
}

int FindNextMove(const Board& board, int start, uint8_t colour, MoveList& list) {
  const uint8_t opponent = Opponent(colour);
  for (int p = start < 0 ? 0 : start; p <= kLastSquare; ++p) {
    if (board[p] != kEmpty) continue;
    int n = 1;
    // Each direction writes its run provisionally from list[n]; only an own disc at the far end
    // keeps it by raising n, otherwise the next direction overwrites it. From the opening, black
    // on 34 walks over white 44 to black 54, giving {34, 44} and n = 2.
    for (const int d : kDirections) {
      int q = p + d;
      int noted = 0;
      while (board[q] == opponent) {
        list[n + noted] = static_cast<uint16_t>(q);
        ++noted;
        q += d;
      }
      if (board[q] == colour) n += noted;
    }
    if (n > 1) {
      list[0] = static_cast<uint16_t>(p);
      return n;
    }
  }
  return 0;
}

bool HasMove(const Board& board, uint8_t colour) {
  MoveList list;
  return FindNextMove(board, kFirstSquare, colour, list) > 0;
}

int PlayMove(ReversiGame& game, int square, uint8_t colour, DiscObserver* window) {
  if (square < kFirstSquare || square > kLastSquare || game.movesPlayed >= kMaxHistory) return 0;
  MoveList list;
  const int n = FindNextMove(game.board, square, colour, list);
  // The scan runs on past an illegal square, so the move found may belong to a later one.
  if (n == 0 || list[0] != square) return 0;
  for (int i = 0; i < n; ++i) {
    game.board[list[i]] = colour;
    if (window) window->DiscChanged(list[i], colour, static_cast<uint16_t>(i));
  }
  game.history[game.movesPlayed] = static_cast<uint16_t>(square);
  game.historyColour[game.movesPlayed] = colour;
  ++game.movesPlayed;
  return 1;
}

void CountDiscs(const Board& board, uint16_t& white, uint16_t& black) {
  white = 0;
  black = 0;
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      const uint8_t disc = board[SquareAt(row, column)];
      if (disc == kWhite)
        ++white;
      else if (disc == kBlack)
        ++black;
    }
  }
}

int16_t DiscBalance(const Board& board, uint8_t colour) {
  uint16_t white = 0;
  uint16_t black = 0;
  CountDiscs(board, white, black);
  // Both counts promote to int, so the difference can go negative.
  const int balance = white - black;
  return static_cast<int16_t>(colour == kWhite ? balance : -balance);
}

int GetGameResult(ReversiGame& game) {
  game.gameOver = true;
  const int16_t balance = DiscBalance(game.board, game.computerColour);
  if (balance > 0) return kResultComputerWins;
  if (balance < 0) return kResultHumanWins;
  return kResultDraw;
}

uint8_t ReplayHistory(ReversiGame& game, int count) {
  const int played = game.movesPlayed;
  if (count > played) count = played;
  if (count < 0) count = 0;
  // Copied by value, because PlayMove writes to the game's own arrays while the replay reads them.
  const auto history = game.history;
  const auto colours = game.historyColour;
  const uint8_t computer = game.computerColour;

  InitBoard(game);
  game.computerColour = computer;
  for (int i = 0; i < count; ++i) {
    if (!PlayMove(game, history[i], colours[i], nullptr))
      break;  // only a corrupted history can get here; keep what replays cleanly
  }
  if (game.movesPlayed < played) return colours[game.movesPlayed];
  return game.movesPlayed > 0 ? Opponent(colours[game.movesPlayed - 1]) : kBlack;
}

}  // namespace flipora
