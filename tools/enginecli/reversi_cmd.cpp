// "vemo-engine reversi": the Reversi engine from the command line.
#include "cli_util.h"
#include "commands.h"

#include <flipora/board_text.h>
#include <flipora/reversi_search.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace flipora;

// Plays the Reversi engine against itself or asks it for one move. RunReversiCommand collects the
// options and up to two positional words, then calls SelfPlay or BestMove. Both set up a
// ReversiGame, put the side to move in computerColour and let PlayComputerMove update the game.
// They learn what happened from movesPlayed: if it grew, the move is in history at the old count,
// and if not, the side passed.
constexpr const char* kUsage =
    "usage: vemo-engine reversi selfplay [--level N]\n"
    "       vemo-engine reversi best BOARD SIDE [--level N] [--moves N]\n"
    "\n"
    "selfplay  the engine plays both sides of a game at level N (0 Easy, 1 Normal, 2 Hard; default 1)\n"
    "          and prints every move with its search size and time.\n"
    "best      prints the move the engine chooses for SIDE (X or O) on BOARD, and the nodes searched.\n"
    "\n"
    "BOARD is 64 characters, row 1 first and each row from column 1: X black, O white, - or . empty\n"
    "(blanks are skipped, so the eight rows may be passed as separate words inside one quoted argument).\n"
    "Squares are printed as row * 10 + column, rows and columns 1..8, with the row and column spelled out.\n"
    "--moves N sets the count of moves played, which picks the search depth (at most 10: opening depths,\n"
    "11..47: middle depths, 48 and more: search to the end); by default it is the number of discs - 4.\n"
    "\n"
    "example: vemo-engine reversi best \"---------------------------OX------XO---------------------------\" X\n";

// Any value other than kBlack comes out as O, so pass only kBlack or kWhite.
const char* ColourName(uint8_t colour) { return colour == kBlack ? "X" : "O"; }

int SelfPlay(int level) {
  ReversiGame game;
  InitBoard(game);
  game.level = static_cast<uint8_t>(level);
  uint8_t side = kBlack;
  uint64_t totalNodes = 0;
  double totalMs = 0;
  int result = kHumanToMove;
  // The results that end a game are numbered from kResultComputerWins up, so anything lower keeps
  // the loop going.
  while (result < kResultComputerWins) {
    // PlayComputerMove plays for computerColour; handing it the side to move each turn makes one
    // engine play both.
    game.computerColour = side;
    const int movesBefore = game.movesPlayed;
    const auto begin = std::chrono::steady_clock::now();
    result = PlayComputerMove(game);
    const double ms = MillisecondsSince(begin);
    totalNodes += game.search.nodes;
    totalMs += ms;
    if (game.movesPlayed > movesBefore) {
      // The count before the call is the index of the new move: the first move is history[0],
      // printed as 1. A square of 34 splits into row 3, column 4.
      const int square = game.history[movesBefore];
      std::printf("%2d. %s %d (row %d, column %d)  nodes %llu  %.2f ms\n", game.movesPlayed, ColourName(side), square,
                  square / 10, square % 10, static_cast<unsigned long long>(game.search.nodes), ms);
    } else {
      std::printf("    %s passes\n", ColourName(side));
    }
    // The turn goes over when the other side is to move and after a pass; on any other result that
    // leaves the game running, the same side plays again.
    if (result == kHumanToMove || result == kComputerPassed) side = Opponent(side);
  }
  uint16_t white = 0;
  uint16_t black = 0;
  CountDiscs(game.board, white, black);
  std::printf("%s", FormatBoardText(game.board).c_str());
  std::printf("X %u, O %u: %s\n", black, white, black > white ? "X wins" : (white > black ? "O wins" : "draw"));
  std::printf("nodes %llu in %.1f ms\n", static_cast<unsigned long long>(totalNodes), totalMs);
  return 0;
}

int BestMove(const Board& board, uint8_t side, int level, int movesPlayed) {
  ReversiGame game;
  InitBoard(game);
  // Must follow InitBoard, which would otherwise replace the given board with the starting one.
  game.board = board;
  game.computerColour = side;
  game.level = static_cast<uint8_t>(level);
  game.movesPlayed = static_cast<uint8_t>(movesPlayed);
  const auto begin = std::chrono::steady_clock::now();
  const int result = PlayComputerMove(game);
  const double ms = MillisecondsSince(begin);
  if (game.movesPlayed == movesPlayed) {
    std::printf("pass  nodes %llu\n", static_cast<unsigned long long>(game.search.nodes));
    return 0;
  }
  const int square = game.history[movesPlayed];
  std::printf("move %d (row %d, column %d)  nodes %llu  %.2f ms\n", square, square / 10, square % 10,
              static_cast<unsigned long long>(game.search.nodes), ms);
  if (result >= kResultComputerWins) std::printf("the game is over\n");
  return 0;
}

}  // namespace

int RunReversiCommand(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  const std::string command = argv[1];
  int level = 1;
  // -1 marks --moves as not given, since 0 is a valid count.
  int movesPlayed = -1;
  std::string positional[2];
  int positionals = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--level" || arg == "--moves") && i + 1 < argc) {
      const bool isLevel = arg == "--level";
      // One call serves both options: the conditionals pick the upper limit and the variable to be
      // written.
      if (!ParseNumber(argv[++i], 0, isLevel ? 2 : 60, isLevel ? level : movesPlayed)) {
        std::fprintf(stderr, "reversi: %s wants %s\n", arg.c_str(), isLevel ? "0, 1 or 2" : "0..60");
        return 2;
      }
    } else if (positionals < 2) {
      // Unknown options land here too; "selfplay --fast" then has one positional, matches no
      // command below and gets the usage text.
      positional[positionals++] = arg;
    } else {
      std::fprintf(stderr, "reversi: unexpected argument \"%s\"\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }

  if (command == "selfplay" && positionals == 0) return SelfPlay(level);
  if (command == "best" && positionals == 2) {
    Board board;
    if (!ParseBoardText(positional[0], board)) {
      std::fprintf(stderr, "reversi: the board must be 64 squares of X, O and -\n");
      return 2;
    }
    uint8_t side = 0;
    if (positional[1] == "X" || positional[1] == "x")
      side = kBlack;
    else if (positional[1] == "O" || positional[1] == "o")
      side = kWhite;
    else {
      std::fprintf(stderr, "reversi: the side to move is X or O\n");
      return 2;
    }
    // A game starts with four discs and each move adds one, so 14 discs mean 10 moves. Fewer than
    // four give 0 rather than a negative count.
    if (movesPlayed < 0) {
      uint16_t white = 0;
      uint16_t black = 0;
      CountDiscs(board, white, black);
      movesPlayed = white + black < 4 ? 0 : white + black - 4;
    }
    return BestMove(board, side, level, movesPlayed);
  }
  std::fputs(kUsage, stderr);
  return 2;
}
