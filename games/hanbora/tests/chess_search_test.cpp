/*
 * Exercises the computer player: its move sort, move generation, the scores of single moves, the
 * choice of a best move at given widths and depths, and stopping a search through a shared flag.
 * Node counts show which path a search took, so a change in pre-scoring is noticed even when the
 * chosen move stays the same. Search works on the board it is handed and has to leave it as it
 * was, while FindBestMove gets a position it may not change.
 */
#include "chess_test_util.h"

#include <hanbora/chess_engine.h>
#include <hanbora/chess_game.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

struct Entry {
  int score;
  int id;
};

// Tags each score with its index, sorts, and returns the tags in their new order. {3, 5} gives {1,
// 0}, because the highest score came from index 1. The squares carry the same tag, which shows
// whether all three arrays were permuted alike.
std::vector<int> SortedIds(const std::vector<int>& scores) {
  std::vector<int> s = scores;
  std::vector<int> pieces(scores.size());
  std::vector<CHESS_SQUARE> squares(scores.size());
  for (size_t i = 0; i < scores.size(); ++i) {
    pieces[i] = static_cast<int>(i);
    squares[i] = {static_cast<int>(i), static_cast<int>(i)};
  }
  // Both bounds are inclusive: 120 scores are sorted with 0 and 119.
  CChessEngine::SortMoves(s.data(), pieces.data(), squares.data(), 0, static_cast<int>(s.size()) - 1);
  for (size_t i = 0; i < scores.size(); ++i) {
    EXPECT_EQ(s[i], scores[pieces[i]]);  // the arrays move together
    EXPECT_EQ(squares[i].x, pieces[i]);
  }
  return pieces;
}

TEST(ChessSortMoves, OrdersHighestFirstWithItsOwnTieOrder) {
  EXPECT_EQ(SortedIds({3, 5}), (std::vector<int>{1, 0}));
  EXPECT_EQ(SortedIds({5, 3}), (std::vector<int>{0, 1}));
  EXPECT_EQ(SortedIds({5, 5}), (std::vector<int>{1, 0}));
  // Equal scores do not keep their input order. A stable sort would return {0, 1, 2} and fail
  // here, so this order is part of what the sort promises.
  EXPECT_EQ(SortedIds({4, 4, 4}), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(SortedIds({7}), (std::vector<int>{0}));
}

TEST(ChessSortMoves, SortsLongListsDescending) {
  std::vector<int> scores;
  unsigned seed = 12345;
  for (int i = 0; i < 120; ++i) {
    // A fixed seed gives the same list on every run, and unsigned arithmetic wraps by definition.
    // The scores lie between -20 and 20, 41 values for 120 entries, so ties are certain and
    // neighbours are compared with GE.
    seed = seed * 1103515245u + 12345u;
    scores.push_back(static_cast<int>((seed >> 16) % 41) - 20);
  }
  const std::vector<int> ids = SortedIds(scores);
  for (size_t i = 1; i < ids.size(); ++i) EXPECT_GE(scores[ids[i - 1]], scores[ids[i]]);
}

TEST(ChessFindBestMove, TakesAnOpenKingWithoutSearching) {
  const TestPosition p = MakePosition("4k4/9/9/9/9/9/9/9/9/3K4r b");
  CChessEngine engine;
  int piece = CHESS_NO_PIECE;
  CHESS_SQUARE to;
  ASSERT_EQ(engine.FindBestMove(p.board, p.pieces, CHESS_SIDE_BLACK, piece, to), 1);
  EXPECT_EQ(piece, 23);
  EXPECT_EQ(to, (CHESS_SQUARE{4, 10}));
  // The chariot on {9,10} has a clear rank to the king on {4,10}; a count of 0 shows that this
  // capture is found before any node is searched.
  EXPECT_EQ(engine.GetNodeCount(), 0u);
}

TEST(ChessSearch, ExposingTheOwnKingIsWorthTheKingCaptureScore) {
  // The red chariot on (4,8) shields its king from the black chariot on (4,5).
  TestPosition p = MakePosition("5k3/9/9/9/3r5/9/9/3R5/9/3K5 r");
  const TestPosition before = p;
  CChessEngine engine;
  // Chariot 7 steps aside to {5,8} and opens file 4. At depth 2 the move is worth the loss of the
  // king to black's reply; at depth 1 it gets the covers-king constant instead. Both values are
  // negated because they count against the side that moves.
  EXPECT_EQ(engine.Search(p.board, p.pieces, CHESS_SIDE_RED, 7, {5, 8}, CHESS_SCORE_MIN, 2),
            -CHESS_SCORE_CAN_TAKE_KING);
  EXPECT_EQ(engine.Search(p.board, p.pieces, CHESS_SIDE_RED, 7, {5, 8}, CHESS_SCORE_MIN, 1), -CHESS_SCORE_COVERS_KING);
  EXPECT_EQ(engine.Search(p.board, p.pieces, CHESS_SIDE_BLACK, 23, {4, 8}, CHESS_SCORE_MIN, 3),
            engine.Search(p.board, p.pieces, CHESS_SIDE_BLACK, 23, {4, 8}, CHESS_SCORE_MIN, 3));
  // Four searches have run on the same p by now. Each must put back what it moved, or the next
  // would start from a different position.
  EXPECT_EQ(p.board, before.board);
  EXPECT_EQ(p.pieces, before.pieces);
  // Taking a king is valued at once.
  EXPECT_EQ(engine.Search(p.board, p.pieces, CHESS_SIDE_BLACK, 16, {4, 10}, CHESS_SCORE_MIN, 5), CHESS_SCORE_TAKE_KING);
}

// After every red move black takes the red king, so each searched red move is a single node.
// Red has 10 moves in the first position and 11 (one more advisor) in the second.
const char* const kTenMoves = "5k3/3r5/4r4/7P1/9/9/P1P3P1P/5A3/9/3Kp4 r";
const char* const kElevenMoves = "5k3/3r5/4r4/7P1/9/9/P1P3P1P/5A3/9/3KpA3 r";

// Returns the nodes of one red search. The engine is new on each call, so no count or setting
// carries over from an earlier one.
std::uint64_t RootNodes(const char* text, int width, int depth) {
  const TestPosition p = MakePosition(text);
  CChessEngine engine;
  engine.SetSearchWidth(width);
  engine.SetSearchDepth(depth);
  int piece = CHESS_NO_PIECE;
  CHESS_SQUARE to;
  EXPECT_EQ(engine.FindBestMove(p.board, p.pieces, CHESS_SIDE_RED, piece, to), 1);
  return engine.GetNodeCount();
}

TEST(ChessFindBestMove, BeamPreScoresOnlyWhenThereAreMoreThanWidthPlusTwoMoves) {
  CChessEngine engine;
  for (const char* text : {kTenMoves, kElevenMoves}) {
    const TestPosition p = MakePosition(text);
    CHESS_MOVE_LIST moves;
    ASSERT_EQ(engine.GenerateMoves(p.board, p.pieces, CHESS_SIDE_RED, moves), 1);
    // text holds one of the two pointers themselves, so comparing addresses is enough to tell them
    // apart.
    EXPECT_EQ(moves.count, text == kTenMoves ? 10 : 11);
  }
  // Pre-scoring starts above width plus 2. With width 8 that limit is 10, so ten moves are simply
  // searched, one node each, while eleven cost 11 nodes to pre-score and 8 to search. With width 7
  // the limit drops to 9, and the same ten moves cost 10 + 7 = 17.
  EXPECT_EQ(RootNodes(kTenMoves, 8, 2), 10u);     // no pre-scoring
  EXPECT_EQ(RootNodes(kElevenMoves, 8, 2), 19u);  // 11 pre-scored, 8 searched
  EXPECT_EQ(RootNodes(kTenMoves, 7, 2), 17u);     // 10 > 7 + 2
  EXPECT_EQ(RootNodes(kElevenMoves, 8, 1), 11u);  // depth 1 never pre-scores
  EXPECT_EQ(RootNodes(kElevenMoves, 8, 3), 19u);  // inner nodes end at the king capture
}

TEST(ChessFindBestMove, AmongEqualValuesTheFirstMoveStays) {
  const TestPosition p = MakePosition(kTenMoves);
  CChessEngine engine;
  engine.SetSearchDepth(2);
  int piece = CHESS_NO_PIECE;
  CHESS_SQUARE to;
  ASSERT_EQ(engine.FindBestMove(p.board, p.pieces, CHESS_SIDE_RED, piece, to), 1);
  // Ten moves at the default width of 8 are not pre-scored, so they keep the order they were
  // generated in. A later move with an equal value must not replace the first.
  EXPECT_EQ(piece, CHESS_RED_KING);
  EXPECT_EQ(to, (CHESS_SQUARE{4, 9}));
}

TEST(ChessFindBestMove, ASideWithoutMovesHasNoChoice) {
  TestPosition p = MakePosition("4k4/9/9/9/9/9/9/9/9/3K5 b");
  // The text form demands a king on each side, so black's is parsed first and then removed by
  // setting x to 0. The board must be rebuilt afterwards, or it would still show the king.
  p.pieces[CHESS_BLACK_KING].x = 0;  // black has nothing left to move
  RebuildChessBoard(p.pieces, p.board);
  CChessEngine engine;
  // 0 is a real piece number, so finding CHESS_NO_PIECE afterwards proves that the call wrote it.
  int piece = 0;
  CHESS_SQUARE to{1, 1};
  EXPECT_EQ(engine.FindBestMove(p.board, p.pieces, CHESS_SIDE_BLACK, piece, to), 0);
  EXPECT_EQ(piece, CHESS_NO_PIECE);
}

TEST(ChessFindBestMove, WorksOnACopyOfTheCallersPosition) {
  CChessGame game;
  ASSERT_EQ(game.MakeMove(9, 5, 8), 1);
  const CHESS_BOARD board = game.GetBoard();
  const CHESS_PIECES pieces = game.GetPieces();
  CChessEngine engine;
  int piece = CHESS_NO_PIECE;
  CHESS_SQUARE to;
  ASSERT_EQ(engine.FindBestMove(game.GetBoard(), game.GetPieces(), CHESS_SIDE_BLACK, piece, to), 1);
  EXPECT_EQ(game.GetBoard(), board);
  EXPECT_EQ(game.GetPieces(), pieces);
  EXPECT_TRUE(game.IsLegalMove(board, piece, pieces[piece], to));
}

TEST(ChessFindBestMove, TwoEnginesSearchingAtOnceDoNotDisturbEachOther) {
  const TestPosition a = MakePosition(kStartText);
  const TestPosition b = MakePosition("1rek1aerc/4a4/c1h3hR1/4p1C1p/9/2C6/PpP1P1P1P/2R3H2/4H4/2EAKAE2 b");
  struct Result {
    int found = 0;
    int piece = CHESS_NO_PIECE;
    CHESS_SQUARE to;
    std::uint64_t nodes = 0;
  };
  auto run = [](const TestPosition& p) {
    CChessEngine engine;
    Result r;
    r.found = engine.FindBestMove(p.board, p.pieces, p.side, r.piece, r.to);
    r.nodes = engine.GetNodeCount();
    return r;
  };
  // The runs on their own give the reference. Node counts are compared too, since state shared
  // between engines could disturb a search and still leave the same move.
  const Result aAlone = run(a);
  const Result bAlone = run(b);
  Result aTogether;
  Result bTogether;
  std::thread first([&] { aTogether = run(a); });
  std::thread second([&] { bTogether = run(b); });
  // The results are plain variables written by the threads; joining first is what makes reading
  // them valid.
  first.join();
  second.join();
  EXPECT_EQ(aTogether.piece, aAlone.piece);
  EXPECT_EQ(aTogether.to, aAlone.to);
  EXPECT_EQ(aTogether.nodes, aAlone.nodes);
  EXPECT_EQ(bTogether.piece, bAlone.piece);
  EXPECT_EQ(bTogether.to, bAlone.to);
  EXPECT_EQ(bTogether.nodes, bAlone.nodes);
}

TEST(ChessFindBestMove, AStopRaisedBeforehandEndsTheSearchAtOnce) {
  const TestPosition p = MakePosition(kStartText);
  CChessEngine engine;
  engine.SetLevel(3);
  std::atomic<bool> stop{true};
  int piece = 0;
  CHESS_SQUARE to{1, 1};
  EXPECT_EQ(engine.FindBestMove(p.board, p.pieces, CHESS_SIDE_RED, piece, to, &stop), 0);
  EXPECT_TRUE(engine.WasStopped());
  EXPECT_EQ(piece, CHESS_NO_PIECE);
  // The bound allows two nodes for each of red's 44 opening moves, 88 in all, so a search that
  // goes deeper after the flag is raised fails.
  EXPECT_LE(engine.GetNodeCount(), 44u * 2);

  // The engine searches normally again afterwards.
  stop = false;
  EXPECT_EQ(engine.FindBestMove(p.board, p.pieces, CHESS_SIDE_RED, piece, to, &stop), 1);
  EXPECT_FALSE(engine.WasStopped());
}

TEST(ChessFindBestMove, AStopDuringALongSearchReturnsPromptly) {
  const TestPosition p = MakePosition(kStartText);
  CChessEngine engine;
  engine.SetSearchWidth(12);
  engine.SetSearchDepth(9);  // far longer than any test may take
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  int found = -1;
  int piece = 0;
  CHESS_SQUARE to;
  std::thread worker([&] {
    found = engine.FindBestMove(p.board, p.pieces, CHESS_SIDE_RED, piece, to, &stop);
    done = true;
  });
  // The pause lets the worker get into its search; done must still be false, or the stop would
  // come too late to test anything.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done.load());
  // The clock is read before the flag is raised, so the measured wait covers the whole reaction,
  // the join included.
  const auto raised = std::chrono::steady_clock::now();
  stop = true;
  worker.join();
  const auto waited = std::chrono::steady_clock::now() - raised;
  EXPECT_EQ(found, 0);
  EXPECT_EQ(piece, CHESS_NO_PIECE);
  EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST(ChessEngineLevels, WidthsAndDepths) {
  CChessEngine engine;
  EXPECT_EQ(engine.GetSearchWidth(), 8);
  EXPECT_EQ(engine.GetSearchDepth(), 5);
  engine.SetLevel(1);
  EXPECT_EQ(engine.GetSearchWidth(), 7);
  EXPECT_EQ(engine.GetSearchDepth(), 5);
  engine.SetLevel(3);
  EXPECT_EQ(engine.GetSearchWidth(), 8);
  EXPECT_EQ(engine.GetSearchDepth(), 6);
  // Setting a level replaces both values: going from 3 to 2 brings the depth back from 6 to 5.
  // Level 2 equals the defaults of a new engine.
  engine.SetLevel(2);
  EXPECT_EQ(engine.GetSearchWidth(), 8);
  EXPECT_EQ(engine.GetSearchDepth(), 5);
}

}  // namespace
