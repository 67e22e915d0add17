// Hanbora's own texts, in English and Chinese, by text id.
#pragma once

#include <games/game_dlg.h>

#include <span>

namespace vemo::hanbora {

enum ChessTextId {
  kTextStart = 0,
  kTextEasy = 1,
  kTextNormal = 2,
  kTextHard = 3,
  kTextGameOver = 4,
  kTextThinking = 5,
  kTextHumanWins = 6,
  kTextComputerWins = 7,
  kTextYourTurn = 8,
  kTextError = 9,
  kTextHelp = 10,
  kTextHelpTitle = 11,
  kTextNew = 12,
  kTextUndo = 13,
};

std::span<const GAME_TEXT> ChessTexts();

}  // namespace vemo::hanbora
