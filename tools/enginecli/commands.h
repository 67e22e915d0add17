// The sub-commands of vemo-engine; argv[0] of each is the sub-command's own name.
#pragma once

int RunChessCommand(int argc, char** argv);
int RunReversiCommand(int argc, char** argv);
