// vemo-engine chess: self-play and best-move queries for the Chinese chess engine.
#include "cli_util.h"
#include "commands.h"

#include <hanbora/chess_engine.h>
#include <hanbora/chess_game.h>
#include <hanbora/chess_notation.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Runs the Chinese chess engine from the shell, against itself or on one position typed in.
// RunChessCommand answers help requests, has ParseOptions fill an Options and hands that to
// RunSelfPlay or RunBestMove. Both create their own engine, set its level before the first search,
// time FindBestMove and read the node count after it. Messages about bad usage go to stderr with
// exit code 2.
const char kChessHelp[] =
    "usage: vemo-engine chess selfplay [--level 1|2|3] [--moves N]\n"
    "       vemo-engine chess best [--level 1|2|3] POSITION\n"
    "\n"
    "selfplay  plays the engine against itself from the starting position for N moves (default 20),\n"
    "          printing each move, its search node count and time, then the final position.\n"
    "best      prints the move the engine chooses for the side to move in POSITION and its node count.\n"
    "--level   1 Easy (width 7, depth 5), 2 Normal (width 8, depth 5, the default), 3 Hard (width 8, depth 6).\n"
    "\n"
    "POSITION is one argument (quote it): ten ranks separated by '/', rank 1 (black's back rank, the top\n"
    "of the screen) first, each rank from file 1 to file 9; a letter is a piece, a digit 1..9 that many\n"
    "empty squares. K king, A advisor, E elephant, H horse, R chariot, C cannon, P pawn; upper case red,\n"
    "lower case black. Then a space and the side to move, 'r' or 'b'. The starting position:\n"
    "    rheakaehr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RHEAKAEHR r\n"
    "Squares are printed as x,y: x the file 1..9 from the left, y the rank 1..10 from the top.\n"
    "Piece ids (which decide the search order) go to the pieces of one kind by file, then by rank.\n";

// The defaults are the ones the help text states; position points into argv and is not owned.
struct Options {
  int level = 2;
  int moves = 20;
  const char* position = nullptr;
};

// Starts at 2, since argv[0] is the command's own name and argv[1] the sub-command. An option that
// ends the line has no value, matches neither option branch and is reported as unexpected:
// "selfplay --level" fails on '--level'.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 2; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--level") == 0 && hasValue) {
      if (!ParseNumber(argv[++i], 1, 3, options.level)) {
        std::fprintf(stderr, "vemo-engine chess: the level is 1, 2 or 3\n");
        return false;
      }
    } else if (std::strcmp(argv[i], "--moves") == 0 && hasValue) {
      if (!ParseNumber(argv[++i], 1, 1000, options.moves)) {
        std::fprintf(stderr, "vemo-engine chess: the number of moves is 1..1000\n");
        return false;
      }
    } else if (argv[i][0] != '-' && options.position == nullptr) {
      // Only the first bare word is taken. An unquoted position splits at its space, so the 'r' or
      // 'b' arrives as a second word and is rejected.
      options.position = argv[i];
    } else {
      std::fprintf(stderr, "vemo-engine chess: unexpected argument '%s'\n", argv[i]);
      return false;
    }
  }
  return true;
}

int RunSelfPlay(const Options& options) {
  CChessGame game;
  CChessEngine engine;
  engine.SetLevel(options.level);
  // Stops at the move limit or the end of the game, whichever comes first; n counts single moves,
  // so 20 is ten a side.
  for (int n = 1; n <= options.moves && !game.IsGameOver(); ++n) {
    const int side = game.GetSideToMove();
    int piece = CHESS_NO_PIECE;
    CHESS_SQUARE to;
    const auto start = std::chrono::steady_clock::now();
    const int found = engine.FindBestMove(game.GetBoard(), game.GetPieces(), side, piece, to);
    const double ms = MillisecondsSince(start);
    if (!found) {
      std::printf("%3d %s: no move\n", n, side == CHESS_SIDE_RED ? "red  " : "black");
      break;
    }
    // Copied before MakeMove changes the game, because the line printed below needs the square the
    // piece left.
    const CHESS_SQUARE from = game.GetPieces()[piece];
    game.MakeMove(piece, to.x, to.y);
    std::printf("%3d %s: %-14s nodes %10llu  %8.1f ms\n", n, side == CHESS_SIDE_RED ? "red  " : "black",
                FormatChessMove(piece, from, to).c_str(), static_cast<unsigned long long>(engine.GetNodeCount()), ms);
  }
  // The game names its outcomes for a human and a computer; here the human stands for red and the
  // computer for black. Any other outcome prints nothing.
  if (game.GetLastOutcome() == CHESS_OUTCOME_HUMAN_WINS)
    std::printf("red took the black king\n");
  else if (game.GetLastOutcome() == CHESS_OUTCOME_COMPUTER_WINS)
    std::printf("black took the red king\n");
  CHESS_POSITION position;
  position.pieces = game.GetPieces();
  position.side = game.GetSideToMove();
  std::printf("position: %s\n", FormatChessPosition(position).c_str());
  return 0;
}

int RunBestMove(const Options& options) {
  if (options.position == nullptr) {
    std::fprintf(stderr, "vemo-engine chess best: give a POSITION (see --help)\n");
    return 2;
  }
  CHESS_POSITION position;
  std::string error;
  if (!ParseChessPosition(options.position, position, &error)) {
    std::fprintf(stderr, "vemo-engine chess best: %s\n", error.c_str());
    return 2;
  }
  CHESS_BOARD board;
  // The search wants a board beside the piece list, so it is built from the parsed pieces first.
  RebuildChessBoard(position.pieces, board);
  CChessEngine engine;
  engine.SetLevel(options.level);
  int piece = CHESS_NO_PIECE;
  CHESS_SQUARE to;
  const auto start = std::chrono::steady_clock::now();
  const int found = engine.FindBestMove(board, position.pieces, position.side, piece, to);
  const double ms = MillisecondsSince(start);
  // A readable position for which the engine finds no move exits with 1, apart from the 2 of bad
  // input.
  if (!found) {
    std::printf("move: none\nnodes: %llu\n", static_cast<unsigned long long>(engine.GetNodeCount()));
    return 1;
  }
  std::printf("move: %s (piece %d)\nnodes: %llu\ntime: %.1f ms\n",
              FormatChessMove(piece, position.pieces[piece], to).c_str(), piece,
              static_cast<unsigned long long>(engine.GetNodeCount()), ms);
  return 0;
}

}  // namespace

// Help is recognised only as the first word. Asked for, it goes to stdout with 0; when no
// sub-command is given, the same text goes to stderr with 2.
int RunChessCommand(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::fputs(kChessHelp, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  if (std::strcmp(argv[1], "selfplay") == 0) {
    if (options.position != nullptr) {
      std::fprintf(stderr, "vemo-engine chess selfplay: takes no position\n");
      return 2;
    }
    return RunSelfPlay(options);
  }
  if (std::strcmp(argv[1], "best") == 0) return RunBestMove(options);
  std::fprintf(stderr, "vemo-engine chess: unknown command '%s' (see --help)\n", argv[1]);
  return 2;
}
