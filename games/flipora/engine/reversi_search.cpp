#include <flipora/reversi_search.h>

namespace flipora {
namespace {

bool Improves(bool maximising, int16_t candidate, int16_t current)
{
    return maximising ? candidate > current : candidate < current;
}

bool ParentRefuses(bool maximising, int16_t score, const SearchNode* parent)
{
    if (!parent)
        return false;
    return maximising ? score >= parent->score : score <= parent->score;
}

}  // namespace

uint8_t DepthLimit(int level, int movesPlayed)
{
    static constexpr uint8_t kOpening[3] = {6, 7, 8};
    static constexpr uint8_t kMiddle[3] = {5, 6, 7};
    const int index = level < 0 ? 0 : (level > 2 ? 2 : level);
    return movesPlayed <= 10 ? kOpening[index] : kMiddle[index];
}

void SearchMidgame(SearchState& state, SearchNode& node, const SearchNode* parent, uint8_t colour)
{
    ++state.nodes;
    MoveList list;
    int n = FindNextMove(node.board, kFirstSquare, colour, list);
    const uint8_t ply = ++state.ply;
    const bool maximising = colour == state.computerColour;
    if (ply >= state.depthLimit || n == 0) {
        int score = EvaluateBoard(node.board, state.computerColour);
        if (n == 0 && HasMove(node.board, Opponent(colour)))
            score += maximising ? -kMidgamePassAdjust : kMidgamePassAdjust;
        node.score = static_cast<int16_t>(score);
        return;
    }
    node.score = maximising ? -kScoreBound : kScoreBound;
    SearchNode child;
    int start = kFirstSquare;
    while ((n = FindNextMove(node.board, start, colour, list)) > 0) {
        child.board = node.board;
        child.bestSquare = 0;
        for (int i = 0; i < n; ++i)
            child.board[list[i]] = colour;
        SearchMidgame(state, child, &node, Opponent(colour));
        state.ply = ply;
        if (Improves(maximising, child.score, node.score)) {
            node.score = child.score;
            node.bestSquare = list[0];
        }
        if (ParentRefuses(maximising, node.score, parent))
            break;
        start = list[0] + 1;
    }
}

void SearchEndgame(SearchState& state, SearchNode& node, const SearchNode* parent, uint8_t colour)
{
    ++state.nodes;
    MoveList list;
    int n = FindNextMove(node.board, kFirstSquare, colour, list);
    const bool maximising = colour == state.computerColour;
    if (n == 0) {
        int score = DiscBalance(node.board, state.computerColour);
        if (HasMove(node.board, Opponent(colour)))
            score += maximising ? -kEndgamePassAdjust : kEndgamePassAdjust;
        node.score = static_cast<int16_t>(score);
        return;
    }
    node.score = maximising ? -kScoreBound : kScoreBound;
    SearchNode child;
    int start = kFirstSquare;
    while ((n = FindNextMove(node.board, start, colour, list)) > 0) {
        child.board = node.board;
        child.bestSquare = 0;
        for (int i = 0; i < n; ++i)
            child.board[list[i]] = colour;
        SearchEndgame(state, child, &node, Opponent(colour));
        if (Improves(maximising, child.score, node.score)) {
            node.score = child.score;
            node.bestSquare = list[0];
        }
        if (ParentRefuses(maximising, node.score, parent))
            break;
        start = list[0] + 1;
    }
}

int PlayComputerMove(ReversiGame& game, DiscObserver* window)
{
    const uint8_t computer = game.computerColour;
    const uint8_t human = Opponent(computer);
    game.search.computerColour = computer;
    game.search.ply = 0;
    game.search.nodes = 0;
    SearchNode root;
    root.board = game.board;
    root.bestSquare = 0;
    if (game.movesPlayed < kEndgameFromMove) {
        game.search.depthLimit = DepthLimit(game.level, game.movesPlayed);
        SearchMidgame(game.search, root, nullptr, computer);
    } else {
        SearchEndgame(game.search, root, nullptr, computer);
    }

    if (PlayMove(game, root.bestSquare, computer, window)) {
        if (HasMove(game.board, human))
            return kHumanToMove;
        if (HasMove(game.board, computer))
            return kHumanMustPass;
        return GetGameResult(game);
    }
    if (HasMove(game.board, human))
        return kComputerPassed;
    return GetGameResult(game);
}

}  // namespace flipora
