// Evaluation tables in 1/32 centipawn, indexed by square (a1 first), each
// built at compile time from its rule. Black tables are vertical mirrors.
#pragma once

#include <cstdint>

#include "board/board.h"

// An aggregate, so constexpr functions can build it and return it by value. Indexing has no bounds
// check: a square must be 0 to 63.
template <class T>
struct Table64 {
    T at[64];
    constexpr const T& operator[](int square) const { return at[square]; }
};

using Square_table = Table64<std::int16_t>;
using Span_table = Table64<Square_set>;

namespace eval_rules {

// Distance-from-the-edge weights by file or by rank.
constexpr int centre[8] = {-3, -1, 0, 1, 1, 0, -1, -3};

// Ranges from -6 in a corner to 2 on d4, e4, d5 and e5.
constexpr int centre_sum(int file, int rank) { return centre[file] + centre[rank]; }
constexpr bool centre_file(int file) { return file == 3 || file == 4; }

// Calls the rule with a zero-based file and rank for each square. Results are narrowed to 16 bits,
// so a rule must stay within -32768 to 32767; the largest magnitude here is 5618.
template <class Rule>
constexpr Square_table by_square(Rule rule) {
    Square_table table{};
    for (int square = 0; square < 64; ++square)
        table.at[square] = static_cast<std::int16_t>(rule(square & 7, square >> 3));
    return table;
}

constexpr Square_table by_file(const int (&values)[8]) {
    return by_square([&values](int file, int) { return values[file]; });
}

constexpr Square_table by_rank(const int (&values)[8]) {
    return by_square([&values](int, int rank) { return values[rank]; });
}

// XOR with 56 swaps rank 1 with rank 8, 2 with 7 and so on, keeping the file. Values keep their
// sign, because the evaluation subtracts black's total.
template <class T>
constexpr Table64<T> mirror(const Table64<T>& table) {
    Table64<T> result{};
    for (int square = 0; square < 64; ++square) result.at[square] = table.at[square ^ 56];
    return result;
}

constexpr int king_middlegame_file[8] = {1407, 1876, 938, 0, 0, 938, 1876, 1407};
constexpr int pawn_middle_file[8] = {-543, -181, 0, 181, 181, 0, -181, -543};
// Indexed by zero-based rank, so a pawn on the seventh gets 3200, or 100 centipawns, and one on
// the second or third gets nothing.
constexpr int passed_rank[8] = {0, 0, 0, 181, 255, 1600, 3200, 0};
constexpr int rook_file[8] = {-208, -104, 0, 104, 104, 0, -104, -208};
constexpr int knight_file[8] = {0, 694, 1388, 1735, 1735, 1388, 694, 0};
constexpr int knight_rank[8] = {-3492, -2440, -1388, -683, -325, -314, -1366, -2418};

// The order of the tests matters: the first two ranks must be settled before the file values
// apply, or unmoved wing pawns would be penalised. Rank 4 here is the fifth rank, where d and e
// pawns get 255 instead of 181.
constexpr int pawn_middle(int file, int rank) {
    if (rank == 0) return 0;
    if (rank == 1) return centre_file(file) ? 181 : 0;
    if (rank == 4 && centre_file(file)) return 255;
    return pawn_middle_file[file];
}
// Zeroes files a to c, so pawns far from a king on the f to h files are neither rewarded nor
// penalised.
constexpr int pawn_king_wing(int file, int rank) { return file < 3 ? 0 : pawn_middle(file, rank); }
// Differs from the king-wing rule on d5 and e5 alone, 181 against 255; files a to c stay 0 and the
// h-file keeps its -543.
constexpr int pawn_queen_wing(int file, int rank) {
    return rank == 4 && centre_file(file) ? 181 : pawn_king_wing(file, rank);
}
// Only d and e pawns score: 181 on the second to fourth ranks, 255 from the fifth on.
constexpr int pawn_endgame(int file, int rank) {
    if (!centre_file(file) || rank == 0) return 0;
    return rank <= 3 ? 181 : 255;
}

// File equal to rank is the a1-h8 diagonal; a sum of 7 is h1-a8.
constexpr bool long_diagonal(int file, int rank) { return file == rank || file + rank == 7; }

constexpr int queen(int file, int rank) { return 98 * centre_sum(file, rank) - (rank == 0 ? 201 : 0); }
// On d4 this is 147 * 2 + 378 = 672; the first-rank charge of 251 also hits a bishop on a corner's
// long diagonal.
constexpr int bishop(int file, int rank) {
    return 147 * centre_sum(file, rank) + (long_diagonal(file, rank) ? 378 : 0) -
           (rank == 0 ? 251 : 0);
}
// File and rank parts add up independently: d4 is 1735 - 683 = 1052. The extra 3200 falls on a8
// and h8 only.
constexpr int knight(int file, int rank) {
    return knight_file[file] + knight_rank[rank] -
           (rank == 7 && (file == 0 || file == 7) ? 3200 : 0);
}

// The squares ahead of each square on its file, toward rank 8 (step 8) or rank 1 (step -8).
constexpr Span_table front_span(int step) {
    // The zero initialisation is needed because squares are ORed in. A step of 8 or -8 never
    // changes the file, so leaving 0 to 63 is the only stop needed.
    Span_table table{};
    for (int square = 0; square < 64; ++square)
        for (int ahead = square + step; ahead >= 0 && ahead < 64; ahead += step)
            table.at[square] |= Square_set{1} << ahead;
    return table;
}

}  // namespace eval_rules

// Being inline, each table is one object shared by the sources that include this header, not a
// copy in each.
inline constexpr Square_table pst_white_king_middlegame = eval_rules::by_file(eval_rules::king_middlegame_file);
inline constexpr Square_table pst_white_king_endgame =
    eval_rules::by_square([](int file, int rank) { return 401 * eval_rules::centre_sum(file, rank); });
inline constexpr Square_table pst_white_pawn_middle = eval_rules::by_square(eval_rules::pawn_middle);
inline constexpr Square_table pst_white_pawn_king_wing = eval_rules::by_square(eval_rules::pawn_king_wing);
inline constexpr Square_table pst_white_pawn_queen_wing = eval_rules::by_square(eval_rules::pawn_queen_wing);
inline constexpr Square_table pst_white_pawn_endgame = eval_rules::by_square(eval_rules::pawn_endgame);
inline constexpr Square_table passed_bonus_white = eval_rules::by_rank(eval_rules::passed_rank);
inline constexpr Square_table pst_white_queen = eval_rules::by_square(eval_rules::queen);
inline constexpr Square_table pst_white_rook = eval_rules::by_file(eval_rules::rook_file);
inline constexpr Square_table pst_white_bishop = eval_rules::by_square(eval_rules::bishop);
inline constexpr Square_table pst_white_knight = eval_rules::by_square(eval_rules::knight);
inline constexpr Span_table front_span_white = eval_rules::front_span(8);

inline constexpr Square_table pst_black_king_middlegame = eval_rules::mirror(pst_white_king_middlegame);
inline constexpr Square_table pst_black_king_endgame = eval_rules::mirror(pst_white_king_endgame);
inline constexpr Square_table pst_black_pawn_middle = eval_rules::mirror(pst_white_pawn_middle);
// Black's king-wing table is the mirror of white's queen-wing table, not of its king-wing one.
inline constexpr Square_table pst_black_pawn_king_wing = eval_rules::mirror(pst_white_pawn_queen_wing);
// The same mirror as the king-wing table above, so black's pawns score alike with the king on
// either wing.
inline constexpr Square_table pst_black_pawn_queen_wing = eval_rules::mirror(pst_white_pawn_queen_wing);
inline constexpr Square_table pst_black_pawn_endgame = eval_rules::mirror(pst_white_pawn_endgame);
inline constexpr Square_table passed_bonus_black = eval_rules::mirror(passed_bonus_white);
inline constexpr Square_table pst_black_queen = eval_rules::mirror(pst_white_queen);
inline constexpr Square_table pst_black_rook = eval_rules::mirror(pst_white_rook);
inline constexpr Square_table pst_black_bishop = eval_rules::mirror(pst_white_bishop);
inline constexpr Square_table pst_black_knight = eval_rules::mirror(pst_white_knight);
// Built with its own step, not mirrored: mirror moves entries between squares but leaves the bits
// inside each set alone, so the spans would still point toward rank 8.
inline constexpr Span_table front_span_black = eval_rules::front_span(-8);
