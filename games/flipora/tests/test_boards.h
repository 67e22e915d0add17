// Helpers shared by the engine tests.
#pragma once

#include <flipora/board_text.h>
#include <flipora/reversi_board.h>

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace flipora::testing {

inline Board BoardFromText(std::string_view text) {
  Board board{};
  EXPECT_TRUE(ParseBoardText(text, board)) << text;
  return board;
}

// A game set up on `text` with the computer playing white; passes aside, every disc beyond the first
// four is one move played.
inline ReversiGame GameFromText(std::string_view text, uint8_t level = 1) {
  ReversiGame game;
  InitBoard(game);
  game.board = BoardFromText(text);
  uint16_t white = 0;
  uint16_t black = 0;
  CountDiscs(game.board, white, black);
  game.movesPlayed = static_cast<uint8_t>(white + black - 4);
  game.level = level;
  return game;
}

inline std::vector<int> AllMoves(const Board& board, uint8_t colour) {
  std::vector<int> moves;
  MoveList list;
  for (int start = kFirstSquare; FindNextMove(board, start, colour, list) > 0; start = list[0] + 1)
    moves.push_back(list[0]);
  return moves;
}

// An empty framed board.
inline Board EmptyBoard() {
  Board board;
  InitBoard(board);
  for (const int square : {44, 45, 54, 55}) board[square] = kEmpty;
  return board;
}

}  // namespace flipora::testing
