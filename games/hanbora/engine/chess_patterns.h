// The target squares of a piece, in the fixed order that decides move generation order.
#pragma once

#include <hanbora/chess_types.h>

namespace hanbora_detail {

// Side 0 lives at the high ranks and side 1 at the low ones, so forward means a falling y for side
// 0.
inline bool InPalace(int side, int x, int y)
{
    return x >= 4 && x <= 6 && (side == 0 ? (y >= 8 && y <= 10) : (y >= 1 && y <= 3));
}

inline bool InOwnHalf(int side, int x, int y)
{
    return x >= 1 && x <= 9 && (side == 0 ? (y >= 6 && y <= 10) : (y >= 1 && y <= 5));
}

inline bool OnBoard(int x, int y) { return x >= 1 && x <= 9 && y >= 1 && y <= 10; }

// Calls visit(x, y) for every target of piece `id` in pattern order until visit returns false.
// Returns false when stopped.
template <class Visit>
bool ForEachTarget(const CHESS_BOARD& board, const CHESS_PIECES& pieces, int id, Visit&& visit)
{
    // Targets are visited whoever stands on them, own pieces included: that makes a defended piece
    // visible, but a caller that wants moves must skip them. The piece must be on the board, since
    // its square is used unchecked.
    const int side = kChessPieceSide[id];
    const int x = pieces[id].x;
    const int y = pieces[id].y;
    switch (kChessPieceKind[id]) {
    case CHESS_KIND_KING: {
        const CHESS_SQUARE enemy = pieces[ChessKingOf(1 - side)];
        // A taken king has x 0 and so never shares a file with a king on the board.
        if (enemy.x == x) {
            const int step = enemy.y > y ? 1 : -1;
            int yy = y + step;
            // Stops at the first piece or at the enemy king, so the king is a target only when
            // nothing stands between. With kings on (5,10) and (5,1) and a piece on (5,5), yy ends
            // at 5 and nothing is visited.
            while (yy != enemy.y && board[x][yy] == CHESS_NO_PIECE)
                yy += step;
            if (yy == enemy.y && !visit(enemy.x, enemy.y))
                return false;
        }
        const int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (const auto& s : steps) {
            if (InPalace(side, x + s[0], y + s[1]) && !visit(x + s[0], y + s[1]))
                return false;
        }
        return true;
    }
    case CHESS_KIND_ADVISOR: {
        const int steps[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        for (const auto& s : steps) {
            if (InPalace(side, x + s[0], y + s[1]) && !visit(x + s[0], y + s[1]))
                return false;
        }
        return true;
    }
    case CHESS_KIND_ELEPHANT: {
        const int steps[4][2] = {{2, 2}, {2, -2}, {-2, 2}, {-2, -2}};
        for (const auto& s : steps) {
            const int tx = x + s[0];
            const int ty = y + s[1];
            // The range test comes first, so the middle square is read only between two squares of
            // the board. From (3,10) to (5,8) the blocking square is (4,9).
            if (InOwnHalf(side, tx, ty) && board[x + s[0] / 2][y + s[1] / 2] == CHESS_NO_PIECE && !visit(tx, ty))
                return false;
        }
        return true;
    }
    case CHESS_KIND_HORSE: {
        // leg offset, then its two targets
        const int jumps[4][6] = {
            {1, 0, 2, 1, 2, -1}, {-1, 0, -2, 1, -2, -1}, {0, 1, 1, 2, -1, 2}, {0, -1, 1, -2, -1, -2}};
        for (const auto& j : jumps) {
            // The leg is read before any range test, so from an edge square this reaches x 0 or 10
            // and y 0 or 11: the board array needs that margin, and it must hold CHESS_NO_PIECE.
            // From (2,10) the leg (2,9) opens (3,8) and (1,8).
            if (board[x + j[0]][y + j[1]] != CHESS_NO_PIECE)
                continue;
            if (OnBoard(x + j[2], y + j[3]) && !visit(x + j[2], y + j[3]))
                return false;
            if (OnBoard(x + j[4], y + j[5]) && !visit(x + j[4], y + j[5]))
                return false;
        }
        return true;
    }
    case CHESS_KIND_CHARIOT:
    case CHESS_KIND_CANNON: {
        const bool cannon = kChessPieceKind[id] == CHESS_KIND_CANNON;
        const int rays[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& r : rays) {
            int tx = x + r[0];
            int ty = y + r[1];
            while (OnBoard(tx, ty) && board[tx][ty] == CHESS_NO_PIECE) {
                if (!visit(tx, ty))
                    return false;
                tx += r[0];
                ty += r[1];
            }
            if (!OnBoard(tx, ty))
                continue;
            // Neither the screen nor the empty squares behind it are targets. A cannon on (2,8)
            // with pieces on (2,5) and (2,1) visits (2,7), (2,6) and then (2,1).
            if (cannon) {
                // (tx, ty) is the screen; the target is the next piece beyond it.
                tx += r[0];
                ty += r[1];
                while (OnBoard(tx, ty) && board[tx][ty] == CHESS_NO_PIECE) {
                    tx += r[0];
                    ty += r[1];
                }
                if (!OnBoard(tx, ty))
                    continue;
            }
            if (!visit(tx, ty))
                return false;
        }
        return true;
    }
    case CHESS_KIND_PAWN: {
        const int forward = side == 0 ? -1 : 1;
        if (OnBoard(x, y + forward) && !visit(x, y + forward))
            return false;
        // The river lies between ranks 5 and 6. A side 0 pawn on (3,6) has only (3,5); on (3,5) it
        // also gets (4,5) and (2,5).
        const bool crossed = side == 0 ? y <= 5 : y >= 6;
        if (crossed) {
            if (OnBoard(x + 1, y) && !visit(x + 1, y))
                return false;
            if (OnBoard(x - 1, y) && !visit(x - 1, y))
                return false;
        }
        return true;
    }
    default:
        return true;
    }
}

} // namespace hanbora_detail
