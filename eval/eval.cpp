// Game phase, king placement and pawn structure; the piece terms are added by eval_pieces.
#include "eval/eval.h"

#include "board/attacks.h"
#include "board/colour_traits.h"
#include "eval/piece_terms.h"
#include "eval/tables.h"

namespace {

// Both sides must be strictly above this for middlegame terms; one side at exactly 1918 puts the
// whole position on the endgame tables.
constexpr std::uint16_t middlegame_material = 1918;
// Like the table values, these are in 1/32 centipawn: 960 is 30 centipawns, 640 is 20 and 320 is
// 10.
constexpr std::int32_t king_side_rook_penalty = 960;
constexpr std::int32_t queen_side_rook_penalty = 640;
constexpr std::int32_t free_file_bonus = 320;
constexpr std::int32_t doubled_pawn_penalty = 158;

enum : int { a1 = 0, b1, c1, d1, e1, f1, g1, h1 };

// Left undefined, so a colour without a specialisation fails to compile.
template <Colour C>
struct Eval_tables;

template <>
struct Eval_tables<colour_white> {
    static constexpr const Square_table& king_middlegame = pst_white_king_middlegame;
    static constexpr const Square_table& king_endgame = pst_white_king_endgame;
    static constexpr const Square_table& pawn_middle = pst_white_pawn_middle;
    static constexpr const Square_table& pawn_king_wing = pst_white_pawn_king_wing;
    static constexpr const Square_table& pawn_queen_wing = pst_white_pawn_queen_wing;
    static constexpr const Square_table& pawn_endgame = pst_white_pawn_endgame;
    static constexpr const Square_table& passed_bonus = passed_bonus_white;
    static constexpr const Span_table& front_span = front_span_white;
};

template <>
struct Eval_tables<colour_black> {
    static constexpr const Square_table& king_middlegame = pst_black_king_middlegame;
    static constexpr const Square_table& king_endgame = pst_black_king_endgame;
    static constexpr const Square_table& pawn_middle = pst_black_pawn_middle;
    static constexpr const Square_table& pawn_king_wing = pst_black_pawn_king_wing;
    static constexpr const Square_table& pawn_queen_wing = pst_black_pawn_queen_wing;
    static constexpr const Square_table& pawn_endgame = pst_black_pawn_endgame;
    static constexpr const Square_table& passed_bonus = passed_bonus_black;
    static constexpr const Span_table& front_span = front_span_black;
};

// The square seen from the colour's own side: rank 1 is its home rank.
template <Colour C>
constexpr int home_relative(int square) {
    // XOR with 56 flips the three rank bits and keeps the file: black's e8 is 60, and 60 ^ 56 = 4,
    // which is e1.
    return C == colour_white ? square : square ^ 56;
}

template <Colour C>
constexpr Square_set home_bit(int square) {
    // The flip is its own inverse, so it also turns a home-relative square into a board square:
    // for black, g1 (6) becomes bit 62, g8.
    return Square_set{1} << home_relative<C>(square);
}

// King table and the penalty for a king that shuts in its own rook, for the colour.
template <Colour C>
std::int32_t king_terms(int king, bool middlegame) {
    using Et = Eval_tables<C>;
    // The endgame returns before the rooks are looked at, so the shut-in penalties apply to the
    // middlegame alone.
    if (!middlegame) return Et::king_endgame[king];
    const Square_set rooks = Side<C>::own_piece()[piece_rook];
    const int home = home_relative<C>(king);
    std::int32_t term = Et::king_middlegame[king];
    // A castled king on g1 with its rook on f1 pays nothing; the rook must still stand on g1 or
    // h1. White king f1 with rook h1 scores 938 - 960 = -22. The king squares of the two branches
    // are disjoint, so at most one penalty applies.
    if ((rooks & (home_bit<C>(g1) | home_bit<C>(h1))) && (home == f1 || home == g1))
        term -= king_side_rook_penalty;
    else if ((rooks & (home_bit<C>(a1) | home_bit<C>(b1))) && (home == b1 || home == c1 || home == d1))
        term -= queen_side_rook_penalty;
    return term;
}

template <Colour C>
const Square_table& pawn_table(int king, bool middlegame) {
    using Et = Eval_tables<C>;
    if (!middlegame) return Et::pawn_endgame;
    // A king on d1 or e1, or off its home rank, falls through to the middle table.
    const int home = home_relative<C>(king);
    if (home == f1 || home == g1 || home == h1) return Et::pawn_king_wing;
    if (home == a1 || home == b1 || home == c1) return Et::pawn_queen_wing;
    return Et::pawn_middle;
}

// Pawn placement, free files, passed pawns and doubled pawns of the colour.
template <Colour C>
std::int32_t pawn_terms(const Square_table& table) {
    using Et = Eval_tables<C>;
    const Square_set own = Side<C>::own_piece()[piece_pawn];
    const Square_set enemy = Side<C>::enemy_piece()[piece_pawn];
    std::int32_t term = 0;
    Square_set doubled_files = 0;  // bit f: file f holds more than one own pawn
    for (Square_set set = own; set; set &= set - 1) {
        const int square = bit_scan_forward(set);
        const int file = square & 7;
        term += table[square];
        // The span excludes the pawn's own square, so only a pawn with another own pawn ahead sets
        // the bit. Three pawns on a file still set one bit and cost one penalty.
        if (Et::front_span[square] & own) doubled_files |= Square_set{1} << file;
        // An enemy pawn ahead on the same file ends this pawn's bonuses; its table value and
        // doubled mark are already counted.
        if (Et::front_span[square] & enemy) continue;
        term += free_file_bonus;
        int free_files = 0;
        // Beyond the board edge there is no file to guard, so that side counts as free but earns
        // no bonus.
        if (file == 0) {
            ++free_files;
        } else if (!(Et::front_span[square - 1] & enemy)) {
            term += free_file_bonus;
            ++free_files;
        }
        if (file == 7) {
            ++free_files;
        } else if (!(Et::front_span[square + 1] & enemy)) {
            term += free_file_bonus;
            ++free_files;
        }
        // Passed means no enemy pawn ahead on the own or neighbouring files. A passed white pawn
        // on e5 gets 3 * 320 + 255 = 1215 besides its table value, one on a5 gets 2 * 320 + 255 =
        // 895.
        if (free_files == 2) term += Et::passed_bonus[square];
    }
    return term - doubled_pawn_penalty * pop_count(doubled_files);
}

}  // namespace

std::int32_t eval_position_sum() {
    const bool middlegame = bitboard.value_white_material > middlegame_material &&
                            bitboard.value_black_material > middlegame_material;
    const Square_set white_kings = bitboard.white_piece[piece_king];
    const Square_set black_kings = bitboard.black_piece[piece_king];
    // Without a king the square defaults to 0 (a1) so the later table lookups stay in range; the
    // king's own terms are then skipped.
    const int white_king = white_kings ? bit_scan_forward(white_kings) : 0;
    const int black_king = black_kings ? bit_scan_forward(black_kings) : 0;

    std::int32_t sum = 0;
    if (white_kings) sum += king_terms<colour_white>(white_king, middlegame);
    if (black_kings) sum -= king_terms<colour_black>(black_king, middlegame);
    sum += pawn_terms<colour_white>(pawn_table<colour_white>(white_king, middlegame));
    sum -= pawn_terms<colour_black>(pawn_table<colour_black>(black_king, middlegame));
    eval_pieces(white_king, black_king, sum);
    return sum;
}

// Integer division truncates toward zero, so sums from -31 to 31 all give 0.
std::int32_t eval_position() { return eval_position_sum() / 32; }
