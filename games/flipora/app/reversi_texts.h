// Flipora's own texts, in English and Chinese, by text id.
#pragma once

#include <games/game_dlg.h>

#include <span>

namespace vemo::flipora {

enum ReversiTextId {
  kTextStart = 0,
  kTextEasy = 1,
  kTextNormal = 2,
  kTextHard = 3,
  kTextScore = 4,
  kTextThinking = 5,
  kTextHumanWins = 6,
  kTextComputerWins = 7,
  kTextDraw = 8,
  kTextComputerPassed = 9,
  kTextHumanPassed = 10,
  kTextGameOver = 11,
  kTextHelp = 12,
  kTextHelpTitle = 13,
  kTextNew = 14,
  kTextUndo = 15,
};

std::span<const GAME_TEXT> ReversiTexts();

}  // namespace vemo::flipora
