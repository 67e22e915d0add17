// vemo-engine: plays the game engines against themselves or asks them for a move, from the shell.
#include "commands.h"

#include <cstdio>
#include <cstring>

namespace {

void PrintUsage(std::FILE* out) {
  std::fputs(
      "usage: vemo-engine chess ...     Chinese chess engine (vemo-engine chess --help)\n"
      "       vemo-engine reversi ...   Reversi engine (vemo-engine reversi --help)\n",
      out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  if (std::strcmp(argv[1], "chess") == 0) return RunChessCommand(argc - 1, argv + 1);
  if (std::strcmp(argv[1], "reversi") == 0) return RunReversiCommand(argc - 1, argv + 1);
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintUsage(stdout);
    return 0;
  }
  std::fprintf(stderr, "vemo-engine: unknown game '%s'\n", argv[1]);
  PrintUsage(stderr);
  return 2;
}
