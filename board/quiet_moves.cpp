/*
 * Appends one side's quiet moves and castling to a move list, leaving out captures and pawn moves
 * to the last rank. The walk goes from king, queens, rooks, bishops and knights to pawns, and
 * add_quiet turns each target set into moves with a sort key from the history tables. Entries go
 * in from list.end_moves, so that field must be right on entry; it is written back once at the
 * end. Moves are not tested for leaving the own king attacked.
 */
#include "board/quiet_moves.h"

#include "board/attacks.h"
#include "board/castling.h"
#include "board/colour_traits.h"
#include "board/history.h"
#include "board/king_attacked.h"
#include "board/list_append.h"

// Read as [mover][to]. The from-square is not part of the index, so two knights that can reach the
// same square get the same score for it.
History_table history_white;
History_table history_black;

namespace {

constexpr Square_set rank_1 = 0x00000000000000ffULL;
constexpr Square_set rank_2 = 0x000000000000ff00ULL;
constexpr Square_set rank_7 = 0x00ff000000000000ULL;
constexpr Square_set rank_8 = 0xff00000000000000ULL;

// What differs between the colours in the quiet section besides Side and Castling.
template <Colour C>
struct Quiet_traits;

template <>
struct Quiet_traits<colour_white> {
    static constexpr Square_set double_push_rank = rank_2;
    static constexpr Square_set last_rank = rank_8;
    // Bits pushed past the edge of the board drop out of the word, so a push cannot wrap to
    // another rank.
    static Square_set push(Square_set s) { return s << 8; }
    static std::uint8_t attacked(std::uint8_t sq) { return square_attacked_by_black(sq); }
    static History_table& history() { return history_white; }
};

template <>
struct Quiet_traits<colour_black> {
    static constexpr Square_set double_push_rank = rank_7;
    static constexpr Square_set last_rank = rank_1;
    static Square_set push(Square_set s) { return s >> 8; }
    static std::uint8_t attacked(std::uint8_t sq) { return square_attacked_by_white(sq); }
    static History_table& history() { return history_black; }
};

// Every target in ascending order, keyed by the mover's history score.
template <Colour C>
void add_quiet(Move_list& list, unsigned& i, Square_set targets, unsigned from, Piece_code mover) {
    const std::int32_t* history = Quiet_traits<C>::history()[mover];
    while (targets) {
        const unsigned to = static_cast<unsigned>(bit_scan_forward(targets));
        // Clears the lowest set bit: binary 1010 & 1001 leaves 1000. The loop thus runs once per
        // target, and an empty set adds nothing.
        targets &= targets - 1;
        append_move(list, i, make_move_word(piece_none, move_quiet, from, to, mover), history[to]);
    }
}

// The right, empty squares between king and rook, and no attack on the squares
// the king stands on, passes over and lands on (c, d, e long; e, f, g short).
template <Colour C>
void add_castling(Move_list& list, unsigned& i, unsigned king) {
    using Cs = Castling<C>;
    using Qt = Quiet_traits<C>;
    const Square_set occupied = bitboard.all_piece;
    // The right and the free path are tested first, so the attack lookups run only when these
    // allow castling. The rook itself is not looked for: a right is taken to mean that king and
    // rook are at home, which make_move upholds by clearing it when either leaves or the rook is
    // captured.
    if (bitboard.*Cs::long_right && !(occupied & Cs::long_between) && !Qt::attacked(Cs::long_target) &&
        !Qt::attacked(Cs::long_rook_target) && !Qt::attacked(Cs::king_square))
        append_move(list, i,
                    make_move_word(piece_none, move_long_castling, king, Cs::long_target, piece_king),
                    special_sort_key);
    if (bitboard.*Cs::short_right && !(occupied & Cs::short_between) && !Qt::attacked(Cs::king_square) &&
        !Qt::attacked(Cs::short_rook_target) && !Qt::attacked(Cs::short_target))
        append_move(list, i,
                    make_move_word(piece_none, move_short_castling, king, Cs::short_target, piece_king),
                    special_sort_key);
}

template <Colour C>
void generate_quiet_moves(Move_list& list) {
    using Qt = Quiet_traits<C>;
    const Square_set* own = Side<C>::own_piece();
    const Square_set occupied = bitboard.all_piece;
    const Square_set empty = ~occupied;
    unsigned i = list.end_moves;

    // Guards the bit scan, which has nothing to find in an empty set. A side without a king still
    // gets its other moves.
    if (own[piece_king]) {
        const unsigned king = static_cast<unsigned>(bit_scan_forward(own[piece_king]));
        add_quiet<C>(list, i, king_attacks[king] & empty, king, piece_king);
        add_castling<C>(list, i, king);
    }
    for (Square_set set = own[piece_queen]; set; set &= set - 1) {
        const auto sq = static_cast<std::uint8_t>(bit_scan_forward(set));
        // The attack set includes the first piece met in each direction, whichever its colour.
        // Masking with empty removes own pieces and capture targets alike.
        add_quiet<C>(list, i, queen_attacks_from(sq, occupied) & empty, sq, piece_queen);
    }
    for (Square_set set = own[piece_rook]; set; set &= set - 1) {
        const auto sq = static_cast<std::uint8_t>(bit_scan_forward(set));
        add_quiet<C>(list, i, rook_attacks_from(sq, occupied) & empty, sq, piece_rook);
    }
    for (Square_set set = own[piece_bishop]; set; set &= set - 1) {
        const auto sq = static_cast<std::uint8_t>(bit_scan_forward(set));
        add_quiet<C>(list, i, bishop_attacks_from(sq, occupied) & empty, sq, piece_bishop);
    }
    for (Square_set set = own[piece_knight]; set; set &= set - 1) {
        const unsigned sq = static_cast<unsigned>(bit_scan_forward(set));
        add_quiet<C>(list, i, knight_attacks[sq] & empty, sq, piece_knight);
    }
    // Ascending targets put white's single push before its double push and
    // black's double push before its single push.
    for (Square_set set = own[piece_pawn]; set; set &= set - 1) {
        const unsigned sq = static_cast<unsigned>(bit_scan_forward(set));
        const Square_set pawn = square_bit[sq];
        const Square_set single = Qt::push(pawn) & empty;
        // Built from single, so a blocked first square rules out the second too. A white pawn on
        // 12 yields 20 and 28; with 20 occupied, single is 0 and so is its push; with 28 occupied,
        // only 20 remains.
        const Square_set twice = (pawn & Qt::double_push_rank) ? Qt::push(single) & empty : Square_set{0};
        // Without the last-rank mask, a pawn one step from promotion would be listed as a quiet
        // move that stays a pawn.
        add_quiet<C>(list, i, (single | twice) & ~Qt::last_rank, sq, piece_pawn);
    }

    // When the list is full, append_move stops advancing i, so further moves are dropped without
    // notice and the end stays at max_moves.
    list.end_moves = static_cast<Move_index>(i);
}

}  // namespace

void generate_quiet_moves_white(Move_list& list) { generate_quiet_moves<colour_white>(list); }
void generate_quiet_moves_black(Move_list& list) { generate_quiet_moves<colour_black>(list); }
