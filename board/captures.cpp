/*
 * Fills a move list with one side's captures, promotions and en passant moves. The generator walks
 * the pawns first, then knights, bishops, rooks, queens and the king, passing one running index
 * through every append and storing it as the list's end. Moves are left in that order with a sort
 * key beside each, and nothing here tests whether the own king is left attacked. The board is only
 * read, but the attack tables must have been filled beforehand.
 */
#include "board/captures.h"

#include "board/attacks.h"
#include "board/colour_traits.h"
#include "board/list_append.h"

namespace {

// What differs between the colours' pawns in the capture section.
template <Colour C>
struct Pawn_capture_traits;

template <>
struct Pawn_capture_traits<colour_white> {
    static constexpr unsigned promotion_rank = 6;  // rank 7
    static constexpr unsigned passant_rank = 4;    // rank 5
    static const Square_set* captures() { return pawn_captures_white; }
};

template <>
struct Pawn_capture_traits<colour_black> {
    static constexpr unsigned promotion_rank = 1;  // rank 2
    static constexpr unsigned passant_rank = 3;    // rank 4
    static const Square_set* captures() { return pawn_captures_black; }
};

// The four promotions to one target: queen, rook, bishop, knight.
inline void add_promotions(Move_list& list, unsigned& i, unsigned victim, Move_kind queen_kind, unsigned from,
                           unsigned to) {
    // The kinds are consecutive, so stepping down from the queen's gives rook, bishop and knight:
    // 15, 14, 13, 12, or 25 to 22 when capturing.
    for (unsigned step = 0; step < 4; ++step)
        append_move(list, i, make_move_word(victim, queen_kind - step, from, to, piece_pawn),
                    special_sort_key);
}

// The targets must hold enemy pieces only; on other squares the victim's code would read as 0.
template <Colour C>
void add_piece_captures(Move_list& list, unsigned& i, Square_set targets, unsigned from, Piece_code mover) {
    const std::uint8_t* victims = Side<C>::enemy_name();
    while (targets) {
        const unsigned to = static_cast<unsigned>(bit_scan_forward(targets));
        targets &= targets - 1;
        const unsigned v = victims[to];
        // The victim decides first and the cheaper attacker breaks ties: pawn takes queen scores
        // 49, queen takes queen 45, queen takes pawn 5. Mover codes stay below 10, so they cannot
        // outweigh a better victim.
        append_move(list, i, make_move_word(v, move_capture, from, to, mover),
                    static_cast<std::int32_t>(10 * v) - mover);
    }
}

template <Colour C>
void generate_pawn_captures(Move_list& list, unsigned& i) {
    using Sd = Side<C>;
    using Pct = Pawn_capture_traits<C>;
    const Square_set enemies = Sd::enemy_all();
    const std::uint8_t* victims = Sd::enemy_name();
    Square_set pawns = Sd::own_piece()[piece_pawn];
    while (pawns) {
        const unsigned sq = static_cast<unsigned>(bit_scan_forward(pawns));
        pawns &= pawns - 1;
        if (sq > 55) continue;  // a set-up pawn on rank 8 has no capture targets
        Square_set targets = Pct::captures()[sq] & enemies;
        if ((sq >> 3) == Pct::promotion_rank) {
            // The sum is done in signed arithmetic because forward is -8 for black.
            const unsigned ahead = static_cast<unsigned>(static_cast<int>(sq) + Sd::forward);
            // A promotion by a plain push belongs to this section too, but needs the square free
            // of both colours.
            if (!(bitboard.all_piece & square_bit[ahead]))
                add_promotions(list, i, piece_none, move_promotion_queen, sq, ahead);
            while (targets) {
                const unsigned to = static_cast<unsigned>(bit_scan_forward(targets));
                targets &= targets - 1;
                add_promotions(list, i, victims[to], move_capture_promotion_queen, sq, to);
            }
            // Without this, the pawn's captures on the last rank would be looked at again as
            // ordinary moves.
            continue;
        }
        add_piece_captures<C>(list, i, targets, sq, piece_pawn);
        if (bitboard.taking_passage_yes && (sq >> 3) == Pct::passant_rank) {
            const unsigned t = (bitboard.taking_passage_x + 8u * bitboard.taking_passage_y) & 255u;
            const unsigned file = sq & 7;
            const unsigned ahead = static_cast<unsigned>(static_cast<int>(sq) + Sd::forward);
            // The file tests stop a wrap round the side of the board: for a white pawn on h5,
            // ahead + 1 is 48, which is a7. A pawn on e5 (36) has ahead = 44 and so reaches d6
            // (43).
            if ((t == ahead + 1 && file != 7) || (t == ahead - 1 && file != 0)) {
                // The captured pawn stands beside the mover, not on the target: for d6 (43) white
                // finds it on d5 (35).
                const unsigned behind = static_cast<unsigned>(static_cast<int>(t) - Sd::forward);
                append_move(list, i, make_move_word(victims[behind], move_taking_passage, sq, t, piece_pawn),
                            special_sort_key);
            }
        }
    }
}

template <Colour C>
void generate_captures(Move_list& list) {
    using Sd = Side<C>;
    const Square_set* own = Sd::own_piece();
    const Square_set enemies = Sd::enemy_all();
    const Square_set occupied = bitboard.all_piece;
    unsigned i = 0;

    generate_pawn_captures<C>(list, i);

    for (Square_set set = own[piece_knight]; set; set &= set - 1) {
        const unsigned sq = static_cast<unsigned>(bit_scan_forward(set));
        add_piece_captures<C>(list, i, knight_attacks[sq] & enemies, sq, piece_knight);
    }
    for (Square_set set = own[piece_bishop]; set; set &= set - 1) {
        const auto sq = static_cast<std::uint8_t>(bit_scan_forward(set));
        // The attack set includes the first blocker in each direction, own or enemy, so this mask
        // drops the own ones.
        add_piece_captures<C>(list, i, bishop_attacks_from(sq, occupied) & enemies, sq, piece_bishop);
    }
    for (Square_set set = own[piece_rook]; set; set &= set - 1) {
        const auto sq = static_cast<std::uint8_t>(bit_scan_forward(set));
        add_piece_captures<C>(list, i, rook_attacks_from(sq, occupied) & enemies, sq, piece_rook);
    }
    for (Square_set set = own[piece_queen]; set; set &= set - 1) {
        const auto sq = static_cast<std::uint8_t>(bit_scan_forward(set));
        add_piece_captures<C>(list, i, queen_attacks_from(sq, occupied) & enemies, sq, piece_queen);
    }
    // With no king on the board the scan would return 0 and invent king captures from a1.
    if (own[piece_king]) {
        const unsigned sq = static_cast<unsigned>(bit_scan_forward(own[piece_king]));
        add_piece_captures<C>(list, i, king_attacks[sq] & enemies, sq, piece_king);
    }

    // No quiet moves have been added, so both ends coincide.
    list.end_captures = static_cast<Move_index>(i);
    list.end_moves = static_cast<Move_index>(i);
}

}  // namespace

void generate_captures_white(Move_list& list) { generate_captures<colour_white>(list); }
void generate_captures_black(Move_list& list) { generate_captures<colour_black>(list); }
