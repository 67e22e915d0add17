// The help page's title in every language.
#include <games/game_screen_fixture.h>
#include <games/help_title_probe.h>

#include "chess_texts.h"

namespace {

using namespace vemo::games::testing;

class ChessHelpTest : public GameScreenTest {};

TEST_F(ChessHelpTest, TheHelpTitleFitsItsBoxInEveryLanguage) {
  InGame([] {
    // The shared probe does the checking; this test supplies only the chess texts, the title's id
    // and a name of its own.
    ExpectHelpTitleFitsInEveryLanguage(vemo::hanbora::ChessTexts(), vemo::hanbora::kTextHelpTitle, "hanbora_help");
  });
}

}  // namespace
