// Mobility, placement and king-zone terms of queens, rooks, bishops and knights.
#include "eval/piece_terms.h"

#include "board/attacks.h"
#include "board/colour_traits.h"
#include "eval/tables.h"

namespace {

// Per piece code: weight per reachable square not held by the own side,
// and the bonus once per piece that reaches a square next to the enemy king.
constexpr std::int32_t mobility_weight[7] = {0, 0, 14, 149, 84, 54, 0};
// Both arrays are indexed by the Piece_code value itself, so their order must follow its
// numbering.
constexpr std::int32_t king_zone_bonus[7] = {0, 0, 941, 418, 665, 532, 0};

// Declared without a body, so that only the two colours below compile.
template <Colour C>
struct Piece_tables;

template <>
struct Piece_tables<colour_white> {
    static constexpr const Square_table& queen = pst_white_queen;
    static constexpr const Square_table& rook = pst_white_rook;
    static constexpr const Square_table& bishop = pst_white_bishop;
    static constexpr const Square_table& knight = pst_white_knight;
};

template <>
struct Piece_tables<colour_black> {
    static constexpr const Square_table& queen = pst_black_queen;
    static constexpr const Square_table& rook = pst_black_rook;
    static constexpr const Square_table& bishop = pst_black_bishop;
    static constexpr const Square_table& knight = pst_black_knight;
};

// The kind is fixed at compile time, so each instance keeps a single branch. Knights ignore
// occupied, and any code other than queen, rook or bishop would land in the knight branch.
template <Piece_code P>
Square_set attacks_of(int square, Square_set occupied) {
    const auto from = static_cast<std::uint8_t>(square);
    if constexpr (P == piece_queen)
        return queen_attacks_from(from, occupied);
    else if constexpr (P == piece_rook)
        return rook_attacks_from(from, occupied);
    else if constexpr (P == piece_bishop)
        return bishop_attacks_from(from, occupied);
    else
        return knight_attacks[square];
}

// Sums placement, mobility and king-zone terms over the pieces of one kind; a side without that
// kind gets 0.
template <Colour C, Piece_code P>
std::int32_t kind_terms(const Square_table& table, Square_set zone) {
    const Square_set own = Side<C>::own_all();
    const Square_set occupied = bitboard.all_piece;
    std::int32_t term = 0;
    for (Square_set set = Side<C>::own_piece()[P]; set; set &= set - 1) {
        const int square = bit_scan_forward(set);
        // Own-held squares are dropped but enemy-held ones stay, so captures count as mobility.
        // With a weight of 84, five such squares add 420.
        const Square_set mobility = attacks_of<P>(square, occupied) & ~own;
        term += table[square] + mobility_weight[P] * pop_count(mobility);
        // Tested on the filtered set: a zone square held by an own piece earns nothing, and
        // reaching several zone squares still earns one bonus.
        if (mobility & zone) term += king_zone_bonus[P];
    }
    return term;
}

template <Colour C>
std::int32_t side_terms(int enemy_king) {
    using Pt = Piece_tables<C>;
    // The zone belongs to the opposing king, so passing the own king's square would reward
    // crowding the wrong king.
    const Square_set zone = king_zone[enemy_king];
    return kind_terms<C, piece_queen>(Pt::queen, zone) + kind_terms<C, piece_rook>(Pt::rook, zone) +
           kind_terms<C, piece_bishop>(Pt::bishop, zone) + kind_terms<C, piece_knight>(Pt::knight, zone);
}

}  // namespace

// Adds to the caller's running sum without resetting it. The king squares cross over: white's
// pieces are scored against black's king and the reverse, and black's total is subtracted to keep
// white's point of view.
void eval_pieces(std::int32_t white_king, std::int32_t black_king, std::int32_t& sum) {
    sum += side_terms<colour_white>(black_king);
    sum -= side_terms<colour_black>(white_king);
}
