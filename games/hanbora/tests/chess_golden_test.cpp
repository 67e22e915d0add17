// Golden searches: for each fixture position and level, the chosen move and the number of Search
// nodes. Any change in move order, pruning or evaluation shows here. The values were taken from the
// first, plain implementation of the engine and must stay as they are.
#include "chess_test_util.h"

#include <hanbora/chess_engine.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

// The member order matters, because kGolden fills this struct by position. In the "start" case {1,
// 6, 7, 8, 27578u} reads as: a move was found, piece 6 goes to x 7, y 8, after 27578 nodes.
struct GoldenResult {
  int found;
  int piece;
  int x;
  int y;
  std::uint64_t nodes;
};

// One fixture with its expected results. The position text carries the side to move as its last
// letter, and MakePosition turns that into the side handed to the search.
struct GoldenCase {
  const char* name;
  const char* position;
  // Indexed by level - 1, since the engine's levels run from 1 to 3.
  GoldenResult level[3];  // Easy, Normal, Hard
};

// Ranks are written from y = 1 down to y = 10, a digit stands for that many empty squares, and
// upper case is red. In "end_horse_pawn" the P in the fourth rank is pawn 11 on (5,4), so {1, 11,
// 5, 3, ...} is its step forward to (5,3). Black ids start at 16: in "end_pawns" pawn 27 steps
// from (3,5) to (3,6), towards higher y. Two levels may share a node count, as the 446 there
// shows.
const GoldenCase kGolden[] = {
    {"start",
     "rheakaehr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RHEAKAEHR r",
     {{1, 6, 7, 8, 27578u}, {1, 6, 7, 8, 32126u}, {1, 6, 7, 8, 189240u}}},
    {"opening_black_reply",
     "rheakae1r/9/1c4hc1/p1p1p1p1p/9/9/P1P1P1P1P/1C4H1C/9/RHEAKAE1R b",
     {{1, 21, 3, 3, 23030u}, {1, 21, 3, 3, 24748u}, {1, 21, 3, 3, 119144u}}},
    {"opening_chariots_out",
     "2eakaer1/9/rch3hc1/p1p1p1p1p/9/1C7/P1P1P1P1P/6H1C/9/RHEAKAER1 r",
     {{1, 9, 1, 6, 27053u}, {1, 9, 1, 6, 28201u}, {1, 9, 1, 6, 124415u}}},
    {"opening_cannon_raid",
     "3akaer1/4h4/e5h2/p1p1p1p1p/1c7/6P2/P1P1P3P/H5H1C/7c1/R1EAKAER1 r",
     {{1, 7, 1, 9, 23568u}, {1, 7, 1, 9, 26887u}, {1, 2, 5, 9, 165868u}}},
    {"opening_horses_black",
     "r1eakaehr/9/1ch4c1/p1p1p1p1p/9/9/P1P1P1P1P/1CH3HC1/9/R1EAKAE1R b",
     {{1, 22, 7, 3, 21755u}, {1, 22, 7, 3, 25003u}, {1, 22, 7, 3, 169733u}}},
    {"opening_developed",
     "1reakae1r/9/c1h3hc1/p1p1p1p1p/9/9/P1P1P1P1P/2C3HC1/4H4/R1EAKAE1R r",
     {{1, 10, 8, 6, 19869u}, {1, 10, 8, 6, 23680u}, {1, 10, 8, 6, 178072u}}},
    {"middle_cannon_in_camp",
     "3akaer1/4h4/e5hc1/p1p1p1p1p/9/9/P1P1P1P1P/6H1c/4H4/R1EAKAER1 r",
     {{1, 8, 8, 6, 13180u}, {1, 8, 8, 6, 15794u}, {1, 4, 9, 8, 85071u}}},
    {"middle_pawn_crossed",
     "1re1kae1r/4a4/c1h3h1c/2C1p1p1p/9/p3C4/P1P1P1P1P/6H2/4H4/R1EAKAER1 r",
     {{1, 9, 3, 1, 26785u}, {1, 9, 3, 1, 31063u}, {1, 8, 8, 3, 154029u}}},
    {"middle_open_files",
     "2eakae2/4h4/6h2/p3p1p1p/1cp6/6P2/P1P1P3P/8C/2H3R2/2EAKAE2 r",
     {{1, 7, 7, 7, 18318u}, {1, 5, 5, 8, 23867u}, {1, 7, 5, 9, 139309u}}},
    {"middle_open_files_black",
     "2eakae2/4h4/6h2/p3p1p1p/1cp6/6P2/P1P1P3P/8C/2H3R2/2EAKAE2 b",
     {{1, 20, 5, 3, 15641u}, {1, 20, 5, 3, 18424u}, {1, 25, 2, 8, 113328u}}},
    {"middle_rook_on_seventh",
     "1rek1aerc/4a4/c1h3hR1/4p1C1p/9/2C6/PpP1P1P1P/2R3H2/4H4/2EAKAE2 r",
     {{1, 8, 8, 1, 21864u}, {1, 8, 8, 1, 25365u}, {1, 14, 7, 6, 146576u}}},
    {"middle_rook_on_seventh_black",
     "1rek1aerc/4a4/c1h3hR1/4p1C1p/9/2C6/PpP1P1P1P/2R3H2/4H4/2EAKAE2 b",
     {{1, 27, 3, 7, 25402u}, {1, 27, 3, 7, 29697u}, {1, 29, 9, 5, 149263u}}},
    {"middle_horse_cannon",
     "3akaeh1/4h4/e8/p1p1p1p1p/9/6P2/P1P1P3P/6H1E/4c4/1REAKA3 r",
     {{1, 5, 5, 9, 10332u}, {1, 5, 5, 9, 12343u}, {1, 5, 5, 9, 62437u}}},
    {"middle_chariot_raid",
     "1re1ka2c/4a4/c3e4/3CR3p/9/2C3P2/P1P1P3P/1p4H2/4Hr3/2EAKAE2 r",
     {{1, 10, 4, 9, 32462u}, {1, 10, 4, 9, 42558u}, {1, 9, 5, 6, 187285u}}},
    {"middle_cannon_behind",
     "2eakae2/4h4/6h2/4p1p1p/p1p6/5CP2/P1P1P1R1P/4H4/9/c1EAKAE2 r",
     {{1, 9, 6, 2, 14547u}, {1, 9, 6, 2, 18607u}, {1, 9, 6, 2, 76905u}}},
    {"middle_cannon_deep",
     "2eakae2/4h4/5Ch2/4p1p1p/p1p6/6P2/P1P1P1R1P/4H4/9/c1EAKAE2 r",
     {{1, 9, 6, 2, 14146u}, {1, 9, 6, 2, 17056u}, {1, 9, 6, 2, 69833u}}},
    {"end_two_horses_pawns",
     "2eaka3/4hh3/e8/p3p1P1p/2p6/8P/P1P1P4/E5R1E/4H4/3AKA3 r",
     {{1, 14, 7, 3, 14259u}, {1, 14, 7, 3, 17595u}, {1, 12, 3, 6, 75998u}}},
    {"end_chariot_horse",
     "2eaka3/9/e8/p3p3p/2ph5/8P/P1P5R/9/4H4/2EAKAE2 r",
     {{1, 7, 4, 7, 12436u}, {1, 7, 4, 7, 16758u}, {1, 7, 4, 7, 40024u}}},
    {"end_chariot_vs_advisors",
     "4k4/4a4/3a5/9/9/9/9/9/4A4/3K1R3 b",
     {{1, 16, 4, 1, 2449u}, {1, 16, 4, 1, 2576u}, {1, 16, 4, 1, 9482u}}},
    {"end_horse_pawn",
     "3k5/9/9/4P4/9/9/9/9/4H4/4K4 r",
     {{1, 11, 5, 3, 1690u}, {1, 11, 5, 3, 2068u}, {1, 11, 5, 3, 3602u}}},
    {"end_cannon_check",
     "4k4/9/4e4/9/2e6/9/9/4C4/4A4/3AK4 b",
     {{1, 16, 6, 1, 2724u}, {1, 16, 6, 1, 2873u}, {1, 16, 4, 1, 17598u}}},
    {"end_pawns", "3k5/9/9/9/2p3p2/9/4P4/9/9/5K3 b", {{1, 27, 3, 6, 446u}, {1, 27, 3, 6, 446u}, {1, 16, 4, 2, 3089u}}},
    {"end_chariots",
     "4ka3/9/4e4/9/9/2R6/9/9/4r4/3K5 r",
     {{1, 7, 3, 3, 14717u}, {1, 7, 4, 6, 20095u}, {1, 7, 4, 6, 40636u}}},
    {"end_two_horses",
     "3aka3/9/9/9/9/9/9/2H3H2/9/3K5 r",
     {{1, 5, 5, 7, 4020u}, {1, 5, 5, 7, 4803u}, {1, 5, 5, 7, 5943u}}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoldenCase. Without it a failing case would print its parameter as raw bytes instead of a
// position that can be set up again.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.position; }

class ChessGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(ChessGolden, ChosenMoveAndNodeCountPerLevel) {
  const GoldenCase& c = GetParam();
  const TestPosition p = MakePosition(c.position);
  for (int level = 1; level <= 3; ++level) {
    // A new engine for each level keeps anything an earlier search left behind out of the next
    // node count. SetSearchDepth is not called, so the counts also depend on the depth the engine
    // uses by itself.
    CChessEngine engine;
    engine.SetLevel(level);
    int piece = CHESS_NO_PIECE;
    CHESS_SQUARE to;
    const int found = engine.FindBestMove(p.board, p.pieces, p.side, piece, to);
    const GoldenResult& want = c.level[level - 1];
    // Puts the level into the message of each failed expectation below, which would otherwise look
    // the same for all three levels.
    SCOPED_TRACE(testing::Message() << "level " << level);
    // These are EXPECT checks, so one mismatch still shows the other values and lets the remaining
    // levels run.
    EXPECT_EQ(found, want.found);
    EXPECT_EQ(piece, want.piece);
    // The extra parentheses keep the comma inside the braces from being read as a macro argument
    // separator.
    EXPECT_EQ(to, (CHESS_SQUARE{want.x, want.y}));
    // The strictest check: a change in pruning or move order can leave the chosen move alone and
    // still alter this count.
    EXPECT_EQ(engine.GetNodeCount(), want.nodes);
  }
}

// The case name becomes the end of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, ChessGolden, testing::ValuesIn(kGolden),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
