#include "board/king_attacked.h"

#include "board/attacks.h"
#include "board/colour_traits.h"

namespace {

// Where the attacker's pawns stand relative to the attacked square. The two
// candidates are looked at in this order; each is skipped on the file where
// it would wrap to the far edge. The cut-offs differ between the colours:
// black pawns are never looked for above rank 7, white pawns not at or below f2.
template <Colour attacker>
struct Pawn_attackers;

template <>
struct Pawn_attackers<colour_black> {
    static bool out_of_reach(unsigned square) { return square > 55; }
    static constexpr int first = 7, second = 9;
    static constexpr unsigned first_blocked_file = 0, second_blocked_file = 7;
};

template <>
struct Pawn_attackers<colour_white> {
    static bool out_of_reach(unsigned square) { return square <= 13; }
    static constexpr int first = -7, second = -9;
    static constexpr unsigned first_blocked_file = 7, second_blocked_file = 0;
};

template <Colour attacker>
std::uint8_t square_attacked_by(std::uint8_t square) {
    using Sd = Side<attacker>;
    using Pa = Pawn_attackers<attacker>;
    const Square_set* pieces = Sd::own_piece();
    const Square_set occupancy = bitboard.all_piece;

    const Square_set straight = rook_attacks_from(square, occupancy);
    if (straight & pieces[piece_rook]) return piece_rook;
    if (straight & pieces[piece_queen]) return piece_queen;
    const Square_set diagonal = bishop_attacks_from(square, occupancy);
    if (diagonal & pieces[piece_bishop]) return piece_bishop;
    if (diagonal & pieces[piece_queen]) return piece_queen;
    if (knight_attacks[square] & pieces[piece_knight]) return piece_knight;
    if (king_attacks[square] & pieces[piece_king]) return piece_king;

    if (Pa::out_of_reach(square)) return piece_none;
    const unsigned file = square & 7u;
    const std::uint8_t* names = Sd::own_name();
    if (file != Pa::first_blocked_file && names[square + Pa::first] == piece_pawn) return piece_pawn;
    if (file == Pa::second_blocked_file) return piece_none;
    return names[square + Pa::second] == piece_pawn ? piece_pawn : piece_none;
}

// The lowest king of the colour is tested; without a king, square a1.
template <Colour king_colour>
std::uint8_t king_attacked() {
    const auto square = static_cast<std::uint8_t>(bit_scan_forward(Side<king_colour>::own_piece()[piece_king]));
    return square_attacked_by<Side<king_colour>::them>(square);
}

}  // namespace

std::uint8_t square_attacked_by_black(std::uint8_t square) { return square_attacked_by<colour_black>(square); }
std::uint8_t square_attacked_by_white(std::uint8_t square) { return square_attacked_by<colour_white>(square); }
std::uint8_t white_king_attacked() { return king_attacked<colour_white>(); }
std::uint8_t black_king_attacked() { return king_attacked<colour_black>(); }
