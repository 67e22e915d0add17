/*
 * Chooses the computer's move by a depth-limited search over copies of the board and piece list.
 * FindBestMove lists the moves, ranks them by shallower searches when there are many, and searches
 * the best few in full; SearchNode does much the same below it, playing a move in place, scoring
 * the replies and taking it back, until Evaluate scores the leaves. Board and piece list must
 * agree at each call, with an x of 0 marking a captured piece. The coverage tables, node count and
 * stop state are members, so one engine can run one search at a time.
 */
#include <hanbora/chess_engine.h>

#include "chess_patterns.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace hanbora_detail;

namespace {

// Indexed by piece kind, like the weights below. A piece is worth its base plus the weight times
// the squares it reaches: kind 3 with 4 squares gives 520 + 4 * 32 = 648.
constexpr int kBase[7] = {300, 400, 650, 520, 900, 585, 150};
constexpr int kMobilityWeight[7] = {0, 0, 0, 32, 11, 7, 0};
constexpr int kPawnBonus[5] = {0, 75, 150, 225, 300};

// Red's pawn classes by [y][x]; black's class at (x, y) is red's at (x, 11 - y).
constexpr int kRedPawnClass[12][11] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 2, 3, 4, 4, 4, 3, 2, 1, 0},
    {0, 1, 2, 3, 4, 4, 4, 3, 2, 1, 0},
    {0, 1, 2, 3, 3, 3, 3, 3, 2, 1, 0},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
    {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
    {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Black's ranks are mirrored onto red's table: a black pawn at (5, 9) reads row 11 - 9 = 2 and
// gets class 4, worth 300. A captured pawn has x 0 and lands in a column of zeros.
int PawnClass(int side, CHESS_SQUARE s)
{
    if (s.x < 0 || s.x > 10 || s.y < 0 || s.y > 11)
        return 0;
    const int y = side == 0 ? s.y : 11 - s.y;
    if (y < 0 || y > 11)
        return 0;
    return kRedPawnClass[y][s.x];
}

} // namespace

CHESS_SEARCH_SETTINGS ChessLevelSettings(int level)
{
    switch (level) {
    case 1:
        return {7, 5};
    case 3:
        return {8, 6};
    default:
        return {8, 5};
    }
}

void CChessEngine::SetLevel(int level)
{
    const CHESS_SEARCH_SETTINGS settings = ChessLevelSettings(level);
    m_width = settings.width;
    m_depth = settings.depth;
}

// Returns 0 as soon as a move takes the enemy king, and that move is then the last in the list;
// FindBestMove relies on this. A list without such a move returns 1 even when it is empty.
int CChessEngine::GenerateMoves(const CHESS_BOARD& board, const CHESS_PIECES& pieces, int side,
                                CHESS_MOVE_LIST& moves) const
{
    moves.count = 0;
    const int enemyKing = ChessKingOf(1 - side);
    bool tookKing = false;
    for (int id = ChessFirstPiece(side); id <= ChessLastPiece(side) && !tookKing; ++id) {
        if (pieces[id].x == 0)
            continue;
        ForEachTarget(board, pieces, id, [&](int x, int y) {
            const int target = board[x][y];
            if (target != CHESS_NO_PIECE && kChessPieceSide[target] == side)
                return true;
            if (moves.count == CHESS_MOVE_LIST::kCapacity)
                return false;
            moves.piece[moves.count] = id;
            moves.to[moves.count] = {x, y};
            ++moves.count;
            if (target == enemyKing) {
                tookKing = true;
                return false;
            }
            return true;
        });
    }
    return tookKing ? 0 : 1;
}

// Adds to whatever coverage holds, so the caller clears it first. Squares with a piece of the same
// side count too, which is how Evaluate learns what is defended.
void CChessEngine::ComputeAttacks(const CHESS_BOARD& board, const CHESS_PIECES& pieces, CHESS_COVERAGE& coverage) const
{
    for (int id = 0; id < CHESS_PIECE_COUNT; ++id) {
        if (pieces[id].x == 0)
            continue;
        ForEachTarget(board, pieces, id, [&](int x, int y) {
            coverage.mobility[id] += 1;
            const int target = board[x][y];
            if (target != CHESS_NO_PIECE)
                coverage.relation[id][target] = 1;
            return true;
        });
    }
}

int CChessEngine::Evaluate(const CHESS_BOARD& board, const CHESS_PIECES& pieces, int side)
{
    std::memset(&m_coverage, 0, sizeof m_coverage);
    std::memset(m_adjust, 0, sizeof m_adjust);
    std::memset(m_net, 0, sizeof m_net);
    std::memset(m_defended, 0, sizeof m_defended);
    ComputeAttacks(board, pieces, m_coverage);

    const int enemy = 1 - side;
    const int ownKing = ChessKingOf(side);
    const int enemyKing = ChessKingOf(enemy);
    for (int p = ChessFirstPiece(side); p <= ChessLastPiece(side); ++p) {
        if (m_coverage.relation[p][enemyKing])
            return CHESS_SCORE_COVERS_KING;
    }

    // This reuses the mobility array: each slot's count is read and then overwritten with the
    // piece's value, so no count is left after the loop.
    int* value = m_coverage.mobility;
    for (int id = 0; id < CHESS_PIECE_COUNT; ++id) {
        const int kind = kChessPieceKind[id];
        int v = kBase[kind] + kMobilityWeight[kind] * value[id];
        if (kind == CHESS_KIND_PAWN)
            v += kPawnBonus[PawnClass(kChessPieceSide[id], pieces[id])];
        value[id] = v;
    }

    // m_net is defenders minus attackers. A piece worth 900 gives 225 to its first defender alone,
    // but 207 to each attacker; with one defender and two attackers its net is -1 and it counts as
    // hanging.
    for (int a = 0; a < CHESS_PIECE_COUNT; ++a) {
        for (int b = 0; b < CHESS_PIECE_COUNT; ++b) {
            if (!m_coverage.relation[a][b])
                continue;
            if (kChessPieceSide[a] == kChessPieceSide[b]) {
                m_net[b] += 1;
                if (!m_defended[b]) {
                    m_adjust[a] += value[b] * 25 / 100;
                    m_defended[b] = true;
                }
            } else {
                m_adjust[a] += value[b] * 23 / 100;
                m_net[b] -= 1;
            }
        }
    }

    int total = 0;
    for (int id = 0; id < CHESS_PIECE_COUNT; ++id) {
        if (pieces[id].x == 0)
            continue;
        const int v = value[id] + m_adjust[id];
        total += kChessPieceSide[id] == side ? v : -v;
    }

    int checker = CHESS_NO_PIECE;
    for (int p = ChessFirstPiece(enemy); p <= ChessLastPiece(enemy); ++p) {
        if (m_coverage.relation[p][ownKing]) {
            checker = p;
            break;
        }
    }

    auto largestHanging = [&](int s) {
        int largest = 0;
        for (int p = ChessFirstPiece(s); p <= ChessLastPiece(s); ++p) {
            if (m_net[p] < 0)
                largest = std::max(largest, value[p]);
        }
        return largest;
    };
    // A checker that is not outnumbered has to be answered, so side is taken to lose its own
    // largest hanging piece. In other cases side is free to take the enemy's largest one, which
    // may be the checker itself.
    if (checker != CHESS_NO_PIECE && m_net[checker] >= 0)
        return total - largestHanging(side);
    return total + largestHanging(enemy);
}

bool CChessEngine::StopRequested()
{
    if (m_stopped)
        return true;
    if (m_stop != nullptr && m_stop->load(std::memory_order_relaxed))
        m_stopped = true;
    return m_stopped;
}

int CChessEngine::Search(CHESS_BOARD& board, CHESS_PIECES& pieces, int side, int piece, CHESS_SQUARE to, int bound,
                         int depth)
{
    m_stop = nullptr;
    m_stopped = false;
    return SearchNode(board, pieces, side, piece, to, bound, depth);
}

// Plays the move, scores the opponent's best reply and returns it negated, so the result is from
// the mover's view. Both early returns come before anything is changed; the later path restores
// board and pieces.
int CChessEngine::SearchNode(CHESS_BOARD& board, CHESS_PIECES& pieces, int side, int piece, CHESS_SQUARE to,
                             int bound, int depth)
{
    ++m_nodes;
    if (StopRequested())
        return 0;
    const int captured = board[to.x][to.y];
    if (captured != CHESS_NO_PIECE) {
        if (captured == CHESS_RED_KING || captured == CHESS_BLACK_KING)
            return CHESS_SCORE_TAKE_KING;
        pieces[captured].x = 0;
    }
    const CHESS_SQUARE from = pieces[piece];
    board[to.x][to.y] = piece;
    board[from.x][from.y] = CHESS_NO_PIECE;
    pieces[piece] = to;
    const int mover = side;
    side = 1 - side;
    const int d = depth - 1;

    int best;
    if (d < 1) {
        best = Evaluate(board, pieces, side);
    } else {
        CHESS_MOVE_LIST moves;
        if (GenerateMoves(board, pieces, side, moves) == 0) {
            best = CHESS_SCORE_CAN_TAKE_KING;
        } else {
            best = CHESS_SCORE_MIN;
            int count = moves.count;
            // Lists a little over the width are searched whole: at width 8, 10 moves all go
            // through, while 11 are ranked and cut to 8. The ranking passes CHESS_SCORE_MIN so
            // that one move's score cannot cut another's short.
            if (d >= 2 && count > m_width + 2) {
                int scores[CHESS_MOVE_LIST::kCapacity];
                for (int i = 0; i < count; ++i)
                    scores[i] = SearchNode(board, pieces, side, moves.piece[i], moves.to[i], CHESS_SCORE_MIN, d - 2);
                SortMoves(scores, moves.piece, moves.to, 0, count - 1);
                count = m_width;
            }
            for (int i = 0; i < count; ++i) {
                const int v = SearchNode(board, pieces, side, moves.piece[i], moves.to[i], best, d);
                if (v > best)
                    best = v;
                // With bound 120, a reply worth -120 or more leaves this move at most 120, no
                // better than what the caller has, so the other replies need no search.
                if (v >= -bound)
                    break;
            }
        }
    }

    pieces[piece] = from;
    board[from.x][from.y] = piece;
    board[to.x][to.y] = captured;
    if (captured != CHESS_NO_PIECE)
        pieces[captured] = to;
    (void)mover;
    return -best;
}

int CChessEngine::FindBestMove(const CHESS_BOARD& boardIn, const CHESS_PIECES& piecesIn, int side, int& piece,
                               CHESS_SQUARE& to, const std::atomic<bool>* stop)
{
    CHESS_BOARD board = boardIn;
    CHESS_PIECES pieces = piecesIn;
    piece = CHESS_NO_PIECE;
    to = {0, 0};
    m_nodes = 0;
    m_stop = stop;
    m_stopped = false;

    CHESS_MOVE_LIST moves;
    if (GenerateMoves(board, pieces, side, moves) == 0) {
        piece = moves.piece[moves.count - 1];
        to = moves.to[moves.count - 1];
        return 1;
    }
    if (moves.count == 0)
        return 0;
    int count = moves.count;
    if (m_depth >= 2 && count > m_width + 2) {
        int scores[CHESS_MOVE_LIST::kCapacity];
        for (int i = 0; i < count; ++i)
            scores[i] = SearchNode(board, pieces, side, moves.piece[i], moves.to[i], CHESS_SCORE_MIN, m_depth - 2);
        SortMoves(scores, moves.piece, moves.to, 0, count - 1);
        count = m_width;
    }
    int best = CHESS_SCORE_MIN;
    for (int i = 0; i < count; ++i) {
        const int v = SearchNode(board, pieces, side, moves.piece[i], moves.to[i], best, m_depth);
        if (v > best) {
            best = v;
            piece = moves.piece[i];
            to = moves.to[i];
        }
    }
    m_stop = nullptr;
    // Nodes cut off by a stop return 0, which is no real score, so whatever was chosen is
    // discarded.
    if (m_stopped) {
        piece = CHESS_NO_PIECE;
        to = {0, 0};
        return 0;
    }
    return piece != CHESS_NO_PIECE ? 1 : 0;
}

// Sorts by score, highest first, moving three parallel arrays together: 10, 40, 30, 20 becomes 40,
// 30, 20, 10. Both ends are inclusive, and equal scores may change order.
void CChessEngine::SortMoves(int* scores, int* pieces, CHESS_SQUARE* squares, int lo, int hi)
{
    auto swapEntries = [&](int a, int b) {
        std::swap(scores[a], scores[b]);
        std::swap(pieces[a], pieces[b]);
        std::swap(squares[a], squares[b]);
    };
    while (true) {
        if (hi - lo < 1)
            return;
        if (hi - lo == 1 && scores[hi] > scores[lo]) {
            swapEntries(lo, hi);
            return;
        }
        const int m = (lo + hi) / 2;
        swapEntries(m, lo);
        const int pivot = scores[lo];
        int i = lo + 1;
        int j = hi;
        while (true) {
            while (i <= j && scores[i] >= pivot)
                ++i;
            // No bound is needed, since scores[lo] holds the pivot and stops j there at the
            // latest.
            while (scores[j] < pivot)
                --j;
            if (i >= j)
                break;
            swapEntries(i, j);
        }
        swapEntries(lo, j);
        if (lo < j - 1)
            SortMoves(scores, pieces, squares, lo, j - 1);
        lo = j + 1;
        if (lo >= hi)
            return;
    }
}
