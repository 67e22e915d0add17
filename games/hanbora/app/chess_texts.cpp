/*
 * Stores the wording of the game as English and Chinese pairs in one constant table and hands it
 * out as a span, so the table is not copied and the view stays valid for the whole run.
 */
#include "chess_texts.h"

namespace vemo::hanbora {
namespace {

// Adjacent literals join into one string without a break between them, so a line ends only where
// \r\n is written.
constexpr wchar_t kChineseHelp[] =
    L"一、简介\r\n"
    L"中国象棋是两人对弈的棋类游戏，历史悠久，流传极广。本游戏中你执红棋先走，电脑执黑棋。"
    L"双方轮流走子，每次只能走一步，先吃掉对方将帅的一方获胜。\r\n"
    L"\r\n"
    L"二、棋盘和棋子\r\n"
    L"棋盘由九条竖线和十条横线交叉组成，棋子放在交叉点上。中间没有画竖线的一行空白叫做“河界”，"
    L"把棋盘分成相等的两半。两端中间画有斜交叉线的地方叫做“九宫”，是将帅和仕士活动的地方。"
    L"竖线从各自一方的右边向左边数，红方用中文数字一至九，黑方用阿拉伯数字1至9。"
    L"棋子共三十二个，分红黑两组，每组十六个：帅（将）一个，仕（士）、相（象）、马、车、炮各两个，兵（卒）五个。\r\n"
    L"\r\n"
    L"三、走法和吃子\r\n"
    L"帅（将）：只能在九宫内走动，每次横走或竖走一格。\r\n"
    L"仕（士）：只能在九宫内沿斜线走一格。\r\n"
    L"相（象）：每次沿斜线走两格，俗称“象走田”；田字中心有棋子时不能走，叫做“塞象眼”；相（象）不能过河。\r\n"
    L"马：每次走一直一斜，俗称“马走日”；紧挨马的直线方向上有棋子时不能向那边走，叫做“蹩马腿”。\r\n"
    L"车：沿横线或竖线直走，格数不限，中间不能有棋子。\r\n"
    L"炮：不吃子时走法和车相同；吃子时必须隔着一个棋子（炮架）跳吃，中间只能有一个棋子。\r\n"
    L"兵（卒）：过河以前只能向前走一格；过河以后可以向前或横走一格，但永远不能后退。\r\n"
    L"走到对方棋子所在的点上，就把它吃掉，放在棋盘以外。\r\n"
    L"\r\n"
    L"四、将军、应将和胜负\r\n"
    L"一方的棋子攻击对方的将帅，叫做“将军”。被将军的一方必须立即应将：把将帅走开、吃掉来将的棋子，"
    L"或者用别的棋子挡住。将帅不能在同一条竖线上直接对面，中间必须有棋子隔开。"
    L"被将军而无法应将，叫做“将死”；轮到走棋的一方虽未被将军却无子可走，叫做“困毙”；"
    L"两种情况都判为输棋。在本游戏中，先吃掉对方将帅的一方获胜。";

// A ChessTextId is the position in this table: kTextThinking is 5 and finds the sixth entry. An
// entry added or moved has to be matched in the enum, or the texts after it shift.
constexpr GAME_TEXT kTexts[] = {
    {L"China Chess\r\nYou first!", L"中国象棋！\r\n你先下！"},
    {L"Easy", L"初级"},
    {L"Normal", L"中级"},
    {L"Hard", L"高级"},
    {L"GAME OVER!\r\nPlay Again!", L"游戏结束!\r\n请点新游戏重新来过。"},
    {L"CPU is thinking... ", L"电脑正在想，请稍等..."},
    {L"Congratulations! You Win!", L"你真是厉害!我下不过你"},
    {L"You Lost! Play Again!", L"哈哈，你输了！再来一盘吧"},
    {L"It's your turn!", L"我走完了，该你了。"},
    {L"Error!", L"程序出现致命错误，即将退出！"},
    {L"Sorry, No English help info for China Chess, please see the Chinese help info", kChineseHelp},
    {L"Chinese Chess Help", L"中国象棋帮助"},
    {L"New", L"新游戏"},
    {L"Undo", L"悔棋"},
};

}  // namespace

std::span<const GAME_TEXT> ChessTexts() { return kTexts; }

}  // namespace vemo::hanbora
