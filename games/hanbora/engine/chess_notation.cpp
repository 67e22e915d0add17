/*
 * Turns a position into one line of text and back: ranks split by '/', digits for runs of empty
 * squares, upper case letters for red and lower case for black, then the side to move. Parsing
 * first collects squares by side and kind, then checks the counts and hands out ids. It builds a
 * separate result, so the caller's position changes only on success.
 */
#include <hanbora/chess_notation.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace {

// The index of a letter is the kind number, in both directions, so the order must match
// kChessPieceKind.
constexpr std::string_view kKindLetters = "KAEHRCP";
// First id of each kind on the red side and how many pieces of it a side has.
constexpr std::array<int, 7> kKindFirstId = {0, 1, 3, 5, 7, 9, 11};
// With the first ids these fill 0 to 15 without gaps: the five pawns take 11 to 15. Black ids are
// 16 higher.
constexpr std::array<int, 7> kKindCount = {1, 2, 2, 2, 2, 2, 5};

bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

}  // namespace

char ChessPieceLetter(int piece) {
  if (piece < 0 || piece >= CHESS_PIECE_COUNT) return '.';
  const char letter = kKindLetters[kChessPieceKind[piece]];
  return kChessPieceSide[piece] == CHESS_SIDE_RED ? letter : static_cast<char>(std::tolower(letter));
}

bool ParseChessPosition(std::string_view text, CHESS_POSITION& position, std::string* error) {
  // Squares of each side and kind, in reading order; ids are handed out once all are known.
  std::array<std::array<std::vector<CHESS_SQUARE>, 7>, 2> found;
  // The next square to fill; x is 10 once a rank is full.
  int x = 1;
  int y = 1;
  size_t i = 0;
  for (; i < text.size() && text[i] != ' '; ++i) {
    const char c = text[i];
    if (c == '/') {
      if (x != 10) return Fail(error, "rank " + std::to_string(y) + " does not cover nine files");
      ++y;
      x = 1;
      if (y > 10) return Fail(error, "more than ten ranks");
      continue;
    }
    // A digit skips that many files: '9' at the start of a rank takes x from 1 to 10, while '5' at
    // x = 6 would give 11 and fails.
    if (c >= '1' && c <= '9') {
      x += c - '0';
      if (x > 10) return Fail(error, "rank " + std::to_string(y) + " is longer than nine files");
      continue;
    }
    const size_t kind = kKindLetters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (kind == std::string_view::npos) return Fail(error, std::string("unknown letter '") + c + "'");
    if (x > 9) return Fail(error, "rank " + std::to_string(y) + " is longer than nine files");
    const int side = std::isupper(static_cast<unsigned char>(c)) ? CHESS_SIDE_RED : CHESS_SIDE_BLACK;
    // Black types follow the seven red ones, the numbering that IsValidChessSquare switches on: a
    // black pawn is 6 + 7 = 13.
    const int type = static_cast<int>(kind) + 7 * side;
    if (!IsValidChessSquare(type, {x, y}))
      return Fail(error, std::string("'") + c + "' cannot stand on " + std::to_string(x) + "," + std::to_string(y));
    found[side][kind].push_back({x, y});
    ++x;
  }
  if (y != 10 || x != 10) return Fail(error, "the board needs ten ranks of nine files");

  int side = CHESS_SIDE_RED;
  while (i < text.size() && text[i] == ' ') ++i;
  // Without a side field, red is to move.
  if (i < text.size()) {
    const std::string_view rest = text.substr(i);
    if (rest == "r" || rest == "w")
      side = CHESS_SIDE_RED;
    else if (rest == "b")
      side = CHESS_SIDE_BLACK;
    else
      return Fail(error, "the side to move must be 'r' or 'b'");
  }

  CHESS_POSITION result;
  result.side = side;
  for (int s = 0; s < 2; ++s) {
    for (int kind = 0; kind < 7; ++kind) {
      auto& squares = found[s][kind];
      if (static_cast<int>(squares.size()) > kKindCount[kind])
        return Fail(error, std::string("too many of '") + ChessPieceLetter(kKindFirstId[kind] + 16 * s) + "'");
      // Ids go by file, then rank, not by reading order: of two red chariots on files 9 and 1, the
      // one on file 1 gets id 7 and the other id 8.
      std::sort(squares.begin(), squares.end(),
                [](CHESS_SQUARE a, CHESS_SQUARE b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
      for (size_t n = 0; n < squares.size(); ++n)
        result.pieces[kKindFirstId[kind] + 16 * s + static_cast<int>(n)] = squares[n];
    }
  }
  if (result.pieces[CHESS_RED_KING].x == 0 || result.pieces[CHESS_BLACK_KING].x == 0)
    return Fail(error, "both kings must be on the board");
  position = result;
  return true;
}

std::string FormatChessPosition(const CHESS_POSITION& position) {
  CHESS_BOARD board;
  RebuildChessBoard(position.pieces, board);
  std::string text;
  for (int y = 1; y <= 10; ++y) {
    int empty = 0;
    for (int x = 1; x <= 9; ++x) {
      const int piece = board[x][y];
      if (piece == CHESS_NO_PIECE) {
        ++empty;
        continue;
      }
      // The run of empty squares has to be written before the letter that ends it; a run reaching
      // file 9 is written after the loop.
      if (empty > 0) text += static_cast<char>('0' + empty);
      empty = 0;
      text += ChessPieceLetter(piece);
    }
    if (empty > 0) text += static_cast<char>('0' + empty);
    if (y < 10) text += '/';
  }
  text += position.side == CHESS_SIDE_RED ? " r" : " b";
  return text;
}

// A red cannon going from file 2, rank 8 to file 5 gives "C 2,8-5,8".
std::string FormatChessMove(int piece, CHESS_SQUARE from, CHESS_SQUARE to) {
  std::string text(1, ChessPieceLetter(piece));
  text += ' ' + std::to_string(from.x) + ',' + std::to_string(from.y) + '-' + std::to_string(to.x) + ',' +
          std::to_string(to.y);
  return text;
}
