/*
 * Converts a board to and from text, one character per square, row by row; the parser skips
 * whitespace, so it accepts the formatter's line breaks.
 */
#include <flipora/board_text.h>

namespace flipora {

bool ParseBoardText(std::string_view text, Board& board) {
  // Filled separately so that `board` keeps its old contents when parsing fails.
  Board parsed;
  InitBoard(parsed);
  int square = 0;
  for (const char ch : text) {
    if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') continue;
    uint8_t disc = 0;
    switch (ch) {
      case 'X':
      case 'x': disc = kBlack; break;
      case 'O':
      case 'o': disc = kWhite; break;
      case '-':
      case '.': disc = kEmpty; break;
      default: return false;
    }
    // A 65th disc would otherwise land on row 9.
    if (square >= 64) return false;
    parsed[SquareAt(square / 8 + 1, square % 8 + 1)] = disc;
    ++square;
  }
  if (square != 64) return false;
  board = parsed;
  return true;
}

std::string FormatBoardText(const Board& board) {
  std::string text;
  // Eight rows of eight squares plus a newline: 8 * 9 = 72.
  text.reserve(72);
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      const uint8_t disc = board[SquareAt(row, column)];
      text += disc == kBlack ? 'X' : (disc == kWhite ? 'O' : '-');
    }
    text += '\n';
  }
  return text;
}

}  // namespace flipora
