// Compile-time checks of telling entries of the evaluation tables.
#include "eval/tables.h"

namespace {

// Takes the rank as printed, 1 to 8, unlike the zero-based ranks of the table rules: e5 is 4 + 8 *
// 4 = 36.
constexpr int square(char file, int rank) { return (file - 'a') + 8 * (rank - 1); }

template <class T>
constexpr bool same(const Table64<T>& a, const Table64<T>& b) {
    for (int s = 0; s < 64; ++s)
        if (a[s] != b[s]) return false;
    return true;
}

// Compares each later square with the rank 1 square of its file, which s & 7 gives.
constexpr bool same_on_every_rank(const Square_table& table) {
    for (int s = 8; s < 64; ++s)
        if (table[s] != table[s & 7]) return false;
    return true;
}

// Both ranks are included; a from_rank above to_rank gives the empty set.
constexpr Square_set file_bits(char file, int from_rank, int to_rank) {
    Square_set set = 0;
    for (int rank = from_rank; rank <= to_rank; ++rank) set |= Square_set{1} << square(file, rank);
    return set;
}

static_assert(same_on_every_rank(pst_white_king_middlegame));
static_assert(pst_white_king_middlegame[square('g', 1)] == 1876 && pst_white_king_middlegame[square('e', 5)] == 0);
// Mirroring only swaps ranks, so a table that is the same on every rank equals its mirror.
static_assert(same(pst_white_king_middlegame, pst_black_king_middlegame));
// Corners are 401 * (-3 - 3) = -2406, and the four centre squares 401 * (1 + 1) = 802.
static_assert(pst_white_king_endgame[square('a', 1)] == -2406 && pst_white_king_endgame[square('h', 8)] == -2406);
static_assert(pst_white_king_endgame[square('d', 4)] == 802 && pst_white_king_endgame[square('e', 5)] == 802);
// Holds because the centre weights read the same from both ends, so swapping ranks changes
// nothing.
static_assert(same(pst_white_king_endgame, pst_black_king_endgame));

// A pawn still on a2 scores 0, not the a-file's -543, which starts on the third rank.
static_assert(pst_white_pawn_middle[square('d', 2)] == 181 && pst_white_pawn_middle[square('a', 2)] == 0);
static_assert(pst_white_pawn_middle[square('a', 3)] == -543 && pst_white_pawn_middle[square('g', 7)] == -181);
static_assert(pst_white_pawn_middle[square('d', 5)] == 255 && pst_white_pawn_middle[square('e', 4)] == 181);
static_assert(pst_white_pawn_king_wing[square('a', 3)] == 0 && pst_white_pawn_king_wing[square('c', 6)] == 0);
static_assert(pst_white_pawn_king_wing[square('h', 3)] == -543 && pst_white_pawn_king_wing[square('e', 5)] == 255);
// With d5 at 181 against 255 in the king-wing table, this tells the two wing tables apart.
static_assert(pst_white_pawn_queen_wing[square('d', 5)] == 181 && pst_white_pawn_queen_wing[square('h', 4)] == -543);
static_assert(same(pst_black_pawn_king_wing, pst_black_pawn_queen_wing));
// Black's d4 reads white's d5 entry: 181 from the queen-wing table, while e4 in the middle table
// reads e5 and gives 255.
static_assert(pst_black_pawn_king_wing[square('d', 4)] == 181 && pst_black_pawn_middle[square('e', 4)] == 255);
static_assert(pst_white_pawn_endgame[square('e', 4)] == 181 && pst_white_pawn_endgame[square('d', 5)] == 255);
static_assert(pst_white_pawn_endgame[square('e', 1)] == 0 && pst_white_pawn_endgame[square('c', 5)] == 0);
static_assert(pst_black_pawn_endgame[square('d', 7)] == 181 && pst_black_pawn_endgame[square('e', 4)] == 255);

static_assert(passed_bonus_white[square('a', 4)] == 181 && passed_bonus_white[square('h', 5)] == 255);
static_assert(passed_bonus_white[square('c', 6)] == 1600 && passed_bonus_white[square('d', 7)] == 3200);
static_assert(passed_bonus_white[square('e', 3)] == 0 && passed_bonus_white[square('e', 8)] == 0);
// Black's ranks count from the other side: a5 takes the a4 value and d2 the d7 value.
static_assert(passed_bonus_black[square('a', 5)] == 181 && passed_bonus_black[square('h', 4)] == 255);
static_assert(passed_bonus_black[square('c', 3)] == 1600 && passed_bonus_black[square('d', 2)] == 3200);

// The span starts one square ahead, so e2 holds e3 to e8 and a pawn's last rank has an empty span.
static_assert(front_span_white[square('e', 2)] == file_bits('e', 3, 8) && front_span_white[square('h', 8)] == 0);
static_assert(front_span_black[square('e', 7)] == file_bits('e', 1, 6) && front_span_black[square('a', 1)] == 0);

// On a1, 98 * -6 - 201 = -789; on d1, 98 * (1 - 3) - 201 = -397. The 201 is charged on the first
// rank only, so a8 is -588.
static_assert(pst_white_queen[square('a', 1)] == -789 && pst_white_queen[square('d', 1)] == -397);
static_assert(pst_white_queen[square('d', 4)] == 196 && pst_white_queen[square('a', 8)] == -588);
static_assert(same_on_every_rank(pst_white_rook) && pst_white_rook[square('a', 1)] == -208);
static_assert(same(pst_white_rook, pst_black_rook));
// On a1, -882 + 378 - 251 = -755: the long diagonal bonus and the first-rank charge both apply. On
// b1 only the charge does.
static_assert(pst_white_bishop[square('a', 1)] == -755 && pst_white_bishop[square('b', 1)] == -839);
static_assert(pst_white_bishop[square('b', 2)] == 84 && pst_white_bishop[square('c', 3)] == 378);
static_assert(pst_white_bishop[square('d', 4)] == 672 && pst_white_bishop[square('a', 8)] == -504);
static_assert(pst_white_knight[square('a', 1)] == -3492 && pst_white_knight[square('d', 4)] == 1052);
// On d6, 1735 - 314 = 1421. On a8, 0 - 2418 - 3200 = -5618, with the extra charge for the far
// corners.
static_assert(pst_white_knight[square('d', 6)] == 1421 && pst_white_knight[square('a', 8)] == -5618);
static_assert(pst_white_knight[square('h', 8)] == -5618 && pst_white_knight[square('h', 1)] == -3492);
static_assert(pst_black_knight[square('a', 8)] == -3492 && pst_black_knight[square('a', 1)] == -5618);
static_assert(pst_black_queen[square('d', 8)] == -397 && pst_black_bishop[square('b', 8)] == -839);

}  // namespace
