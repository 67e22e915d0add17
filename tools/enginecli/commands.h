// The sub-commands of vemo-engine; each takes the arguments after its own name (argv[0] is that name).
#pragma once

int RunChessCommand(int argc, char** argv);
int RunReversiCommand(int argc, char** argv);
