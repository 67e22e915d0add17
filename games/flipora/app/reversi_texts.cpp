/*
 * Holds the game's wording as one constant table with English and Chinese side by side in each
 * row. A row's position is its text id, so callers pass a ReversiTextId and nothing is searched.
 * The two long help texts stand apart and enter the table as pointers.
 */
#include "reversi_texts.h"

namespace vemo::flipora {
namespace {

// The adjacent literals join into one string, so each numbered rule must end with its own \r\n,
// and wrapped pieces need their trailing space.
constexpr wchar_t kEnglishHelp[] =
    L"Game Rules:\r\n"
    L"1. Black always moves first.\r\n"
    L"2. If on your turn you cannot outflank and flip at least one opposing disc, your turn is forfeited "
    L"and your opponent moves again. But if a move is available to you, you may not forfeit your turn.\r\n"
    L"3. A disc may outflank any number of discs in one or more rows in any number of directions at the "
    L"same time - horizontally, vertically or diagonally.\r\n"
    L"4. You may not skip over your own colour disc to outflank an opposing disc.\r\n"
    L"5. Discs may only be outflanked as a direct result of a move and must fall in the direct line of "
    L"the disc placed down.\r\n"
    L"6. All discs outflanked in any one move must be flipped, even if it is to the player's advantage "
    L"not to flip them at all.\r\n"
    L"7. A player who flips a disc which should not have been turned may correct the mistake as long as "
    L"the opponent has not made a subsequent move.\r\n"
    L"8. Once a disc is placed on a square, it can never be moved to another square later in the game.\r\n"
    L"9. If a player runs out of discs, but still has the opportunity to outflank an opposing disc on "
    L"his or her turn, the opponent must give the player a disc to use.\r\n"
    L"10. When it is no longer possible for either player to move, the game is over. Discs are counted "
    L"and the player with the majority of his or her colour discs on the board is the winner.\r\n"
    L"Note: It is possible for a game to end before all 64 squares are filled.";

// Not a translation of the English help: it gives two rules and then three playing tips, so a
// change to one text has no matching line in the other.
constexpr wchar_t kChineseHelp[] =
    L"游戏规则：\r\n"
    L"1. 双方轮流在空格上放子。新放的棋子必须和己方的另一枚棋子在横线、竖线或斜线上把对方的棋子夹在中间，"
    L"被夹住的对方棋子全部翻转成己方的颜色。如果一方无处可下，就自动放弃这一步，由对方接着走。\r\n"
    L"2. 棋盘下满，或者双方都无棋可下时，游戏结束，棋子多的一方获胜。\r\n"
    L"技巧：\r\n"
    L"1. 尽量占据四个角。角上的棋子永远不会被翻转，可以从角出发沿着边一步步扩大自己的地盘。\r\n"
    L"2. 角还空着时，不要走在紧挨着角的斜对角格上，否则很容易把角让给对方。\r\n"
    L"3. 在边上，可以把自己的棋子插进对方的两枚棋子之间，让对方难以从边上吃掉你的棋子。";

// Rows must stay in the order of ReversiTextId, since a row added or removed in the middle shifts
// every later id. Id 4, kTextScore, is the fifth row; both its languages need two integer fields,
// the human's count before the computer's.
constexpr GAME_TEXT kTexts[] = {
    {L"Flipora\r\nYou first!", L"黑白翻转棋\r\n你先下!"},
    {L"Easy", L"初级"},
    {L"Normal", L"中级"},
    {L"Hard", L"高级"},
    {L"Defier:%2d\r\nCPU:%2d", L"挑战者:%2d\r\n电  脑:%2d"},
    {L"CPU is thinking, Please wait... ", L"电脑正在想，请稍等..."},
    {L"Congratulations! You Win!", L"恭喜你,你赢了!"},
    {L"You Lost! Play Again!", L"虽然你很历害,但我还是赢了你!"},
    {L"The game ended in a draw", L"平局!"},
    {L"You move a piece again!", L"我没棋下了, 你再走一步!"},
    {L"I move a piece again!", L"你没棋下了, 我再走一步!"},
    {L"Game Over! Play Again!", L"游戏结束了，再来一局吧!"},
    {kEnglishHelp, kChineseHelp},
    {L"Flipora Help", L"黑白翻转棋帮助"},
    {L"New", L"新游戏"},
    {L"Undo", L"悔棋"},
};

}  // namespace

// The span points at static storage, so it may be kept for the life of the program.
std::span<const GAME_TEXT> ReversiTexts() { return kTexts; }

}  // namespace vemo::flipora
