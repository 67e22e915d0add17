// The help page's title in every language.
#include <games/game_screen_fixture.h>
#include <games/help_title_probe.h>

#include "reversi_texts.h"

namespace {

using namespace vemo::games::testing;

class ReversiHelpTest : public GameScreenTest {};

// Passes this game's texts and help title id to the common probe, so the check across languages
// lives there, not here.
TEST_F(ReversiHelpTest, TheHelpTitleFitsItsBoxInEveryLanguage) {
  InGame([] {
    ExpectHelpTitleFitsInEveryLanguage(vemo::flipora::ReversiTexts(), vemo::flipora::kTextHelpTitle, "flipora_help");
  });
}

}  // namespace
