// Positions for the chess tests, written in the engine tool's text form.
#pragma once

#include <hanbora/chess_notation.h>

#include <gtest/gtest.h>

#include <string>

struct TestPosition {
  CHESS_PIECES pieces{};
  CHESS_BOARD board{};
  int side = CHESS_SIDE_RED;
};

// Malformed text is reported through EXPECT, which does not stop the test, so the caller still
// gets a position back.
inline TestPosition MakePosition(const std::string& text) {
  CHESS_POSITION parsed;
  std::string error;
  EXPECT_TRUE(ParseChessPosition(text, parsed, &error)) << text << ": " << error;
  TestPosition position;
  position.pieces = parsed.pieces;
  position.side = parsed.side;
  // Parsing yields only the piece list; the board is derived from it here so that the two agree.
  RebuildChessBoard(position.pieces, position.board);
  return position;
}

inline const char* const kStartText = "rheakaehr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RHEAKAEHR r";
