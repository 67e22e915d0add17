// Whole games played by the Hard search, move by move: the square each search chose and the nodes it
// visited. A faster search must still visit the very same tree, so every figure here stays put.
#include <flipora/reversi_search.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

namespace flipora {
namespace {

struct RecordedMove {
  uint8_t colour;
  uint16_t square;  // 0: the side had to pass
  uint64_t nodes;
};

#include "hard_game_records.inc"

struct GameRecord {
  const char* name;
  uint8_t blackLevel;  // white always plays Hard
  std::span<const RecordedMove> moves;
};

const GameRecord kRecords[] = {
    {"HardAgainstItself", 2, kHardSelfPlay},
    {"HardAgainstEasy", 0, kHardAgainstEasy},
};

class HardGameRecord : public ::testing::TestWithParam<GameRecord> {};

TEST_P(HardGameRecord, EveryMoveAndNodeCountIsReplayed) {
  const GameRecord& record = GetParam();
  ReversiGame game;
  InitBoard(game);
  uint8_t side = kBlack;
  int result = kHumanToMove;
  size_t turn = 0;
  for (; result < kResultComputerWins && turn < record.moves.size(); ++turn) {
    const RecordedMove& expected = record.moves[turn];
    SCOPED_TRACE("turn " + std::to_string(turn));
    ASSERT_EQ(side, expected.colour);
    game.computerColour = side;
    game.level = side == kBlack ? record.blackLevel : 2;
    const uint16_t square = FindComputerMove(game);
    EXPECT_EQ(square, expected.square);
    EXPECT_EQ(game.search.nodes, expected.nodes);
    result = ApplyComputerMove(game, expected.square);
    if (result == kHumanToMove || result == kComputerPassed) side = Opponent(side);
  }
  EXPECT_EQ(turn, record.moves.size());
  EXPECT_GE(result, kResultComputerWins) << "the game is over where the record ends";
}

INSTANTIATE_TEST_SUITE_P(Games, HardGameRecord, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flipora
