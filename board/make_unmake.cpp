/*
 * Plays a move from a move list on the global bitboard and takes it back again, written once as
 * templates over the colour. Playing saves the en passant and castling state in undo_state[ply],
 * then changes names, piece sets, material, rights and side to move; taking back reads that record
 * and reverses the steps. Both calls therefore need the same index, ply and unchanged list, and
 * moves must be undone in the reverse order of play. Neither tests whether a king is left
 * attacked, and hash_key is not touched, so keeping it in step is up to the caller.
 */
#include "board/make_unmake.h"

#include "board/attacks.h"
#include "board/castling.h"
#include "board/colour_traits.h"

namespace {

// Corners and rights of the opponent, whose rook may be captured at home.
template <Colour C>
using Enemy_castling = Castling<Side<C>::them>;

// Material sums are 16 bits wide; a sum computed wider is cut back to them.
inline std::uint16_t low_16_bits(unsigned value) { return static_cast<std::uint16_t>(value); }

// Needs an own piece on from and no own piece on to, because the sets are changed by exclusive or,
// which would set a bit that was meant to be cleared. With from 12 and to 28, both holds these two
// bits, and one operation clears the first and sets the second. Material and all_piece are left to
// the caller.
template <Colour C>
void move_piece(unsigned from, unsigned to) {
    using Sd = Side<C>;
    std::uint8_t* name = Sd::own_name();
    const Piece_code p = name[from];
    name[to] = p;
    name[from] = piece_none;
    const Square_set both = square_bit[from] | square_bit[to];
    Sd::own_piece()[p] ^= both;
    Sd::own_all() ^= both;
}

// Takes the squares in the order they were played, so a caller passes the same arguments as to
// move_piece.
template <Colour C>
void move_piece_back(unsigned from, unsigned to) {
    move_piece<C>(to, from);
}

// Removes the enemy piece on the square and returns its code.
template <Colour C>
Piece_code take_victim(unsigned square) {
    using Sd = Side<C>;
    // Read before the name is cleared, since the code picks the piece set to change. The square
    // must hold an enemy piece: on an empty one the exclusive or would add a bit instead of
    // removing it.
    const Piece_code t = Sd::enemy_name()[square];
    Sd::enemy_all() ^= square_bit[square];
    Sd::enemy_piece()[t] ^= square_bit[square];
    Sd::enemy_name()[square] = piece_none;
    return t;
}

// Reverses take_victim with a code supplied by the caller. Material is again the caller's task.
template <Colour C>
void put_victim_back(unsigned square, Piece_code victim) {
    using Sd = Side<C>;
    Sd::enemy_name()[square] = victim;
    Sd::enemy_piece()[victim] ^= square_bit[square];
    Sd::enemy_all() ^= square_bit[square];
}

// A pawn appears or disappears as another piece on one square.
template <Colour C>
void toggle_own(unsigned square, Piece_code piece) {
    using Sd = Side<C>;
    // The name array is not changed here, so promote and unpromote write it themselves. A second
    // call with the same arguments cancels the first.
    Sd::own_piece()[piece] ^= square_bit[square];
    Sd::own_all() ^= square_bit[square];
}

// The right a king or rook move gives up (kinds 1 and 2).
template <Colour C>
void clear_own_rights(unsigned from, unsigned to) {
    using Cs = Castling<C>;
    // Looked up on the to-square, so the piece must already have been moved. A king gives up both
    // rights wherever it came from, a rook only the right of the corner it left.
    const Piece_code p = Side<C>::own_name()[to];
    if (p == piece_king) {
        bitboard.*Cs::long_right = 0;
        bitboard.*Cs::short_right = 0;
    } else if (p == piece_rook) {
        if (from == Cs::queen_corner) bitboard.*Cs::long_right = 0;
        if (from == Cs::king_corner) bitboard.*Cs::short_right = 0;
    }
}

// Has to run before move_piece_back, while the piece still stands on the to-square; later the
// lookup would find nothing and restore nothing. The saved values are written rather than 1, so a
// right that was gone before the move stays gone.
template <Colour C>
void restore_own_rights(unsigned from, unsigned to, const Undo_state& saved) {
    using Cs = Castling<C>;
    const Piece_code p = Side<C>::own_name()[to];
    if (p == piece_king) {
        bitboard.*Cs::long_right = saved.*Cs::saved_long_right;
        bitboard.*Cs::short_right = saved.*Cs::saved_short_right;
    } else if (p == piece_rook) {
        if (from == Cs::queen_corner) bitboard.*Cs::long_right = saved.*Cs::saved_long_right;
        if (from == Cs::king_corner) bitboard.*Cs::short_right = saved.*Cs::saved_short_right;
    }
}

// A rook captured on its corner takes the enemy's right of that corner.
template <Colour C>
void clear_enemy_right(Piece_code captured, unsigned to) {
    using Enemy_cs = Enemy_castling<C>;
    // A different piece taken on a corner changes nothing, as the right already went when the rook
    // left.
    if (captured != piece_rook) return;
    if (to == Enemy_cs::queen_corner) bitboard.*Enemy_cs::long_right = 0;
    if (to == Enemy_cs::king_corner) bitboard.*Enemy_cs::short_right = 0;
}

// Tests the same conditions as clear_enemy_right, so just the rights that one could have cleared
// are written back.
template <Colour C>
void restore_enemy_right(Piece_code captured, unsigned to, const Undo_state& saved) {
    using Enemy_cs = Enemy_castling<C>;
    if (captured != piece_rook) return;
    if (to == Enemy_cs::queen_corner) bitboard.*Enemy_cs::long_right = saved.*Enemy_cs::saved_long_right;
    if (to == Enemy_cs::king_corner) bitboard.*Enemy_cs::short_right = saved.*Enemy_cs::saved_short_right;
}

// The difference is signed because black moves to lower squares: 52 to 36 gives -16, twice a
// forward of -8. The caller must know that the piece is a pawn, since a rook going two ranks ahead
// gives the same difference.
template <Colour C>
bool is_double_step(unsigned from, unsigned to) {
    return static_cast<int>(to) - static_cast<int>(from) == 2 * Side<C>::forward;
}

// Takes the pawn off the from-square and puts the promoted piece on the to-square.
template <Colour C>
void promote(unsigned from, unsigned to, Piece_code promoted) {
    using Sd = Side<C>;
    // The set is toggled before the name is cleared, because the name supplies the piece code.
    toggle_own<C>(from, Sd::own_name()[from]);
    Sd::own_name()[from] = piece_none;
    Sd::own_name()[to] = promoted;
    toggle_own<C>(to, promoted);
    Sd::own_material() = low_16_bits(Sd::own_material() + piece_value[promoted] - piece_value[piece_pawn]);
}

// Takes a promoted piece off the to-square and puts the pawn back.
template <Colour C>
void unpromote(unsigned from, unsigned to) {
    using Sd = Side<C>;
    // The promoted piece is read from the board and not from the move kind, so the same steps
    // serve all promotions.
    const Piece_code p = Sd::own_name()[to];
    toggle_own<C>(to, p);
    Sd::own_name()[to] = piece_none;
    Sd::own_name()[from] = piece_pawn;
    toggle_own<C>(from, piece_pawn);
    Sd::own_material() = low_16_bits(Sd::own_material() + piece_value[piece_pawn] - piece_value[p]);
}

template <Colour C>
void make_move(Move_index index, std::uint8_t ply, const Move_list& list) {
    using Sd = Side<C>;
    using Cs = Castling<C>;
    const Move_word m = list.move[index];
    const unsigned from = from_square(m);
    const unsigned to = to_square(m);
    const Piece_code captured = captured_piece(m);
    const Move_kind kind = move_kind(m);

    // Saved before anything changes. The values are matched to the members of Undo_state by
    // position, so their order must follow its declaration. Moves that are still to be taken back
    // need a ply of their own, or their record is overwritten.
    undo_state[ply] = {bitboard.taking_passage_yes, bitboard.taking_passage_x, bitboard.taking_passage_y,
                       bitboard.castling_Q,         bitboard.castling_K,       bitboard.castling_q,
                       bitboard.castling_k};

    // An en passant chance lasts for one reply, so the flag is cleared for every move and set
    // again only by a double step. Otherwise x and y keep old values, which count only while the
    // flag is 1.
    bitboard.taking_passage_yes = 0;
    bitboard.colour_move = Sd::them;

    switch (kind) {
        case move_quiet:
            move_piece<C>(from, to);
            if (Sd::own_name()[to] == piece_pawn) {
                if (is_double_step<C>(from, to)) {
                    bitboard.taking_passage_yes = 1;
                    // Stores the square passed over. With a forward of 8, a step from 12 to 28
                    // gives x = 12 & 7 = 4 and y = (12 + 8) >> 3 = 2.
                    bitboard.taking_passage_x = static_cast<std::uint8_t>(from & 7);
                    bitboard.taking_passage_y =
                        static_cast<std::uint8_t>((static_cast<int>(from) + Sd::forward) >> 3);
                }
            } else {
                clear_own_rights<C>(from, to);
            }
            break;
        case move_capture: {
            // The code comes from the board here, while unmake_move uses the one in the move word,
            // so the word must name the true victim.
            const Piece_code t = take_victim<C>(to);
            Sd::enemy_material() = low_16_bits(Sd::enemy_material() - piece_value[t]);
            move_piece<C>(from, to);
            clear_own_rights<C>(from, to);
            clear_enemy_right<C>(captured, to);
            break;
        }
        case move_long_castling:
        case move_short_castling:
            // The move word holds the king's squares only; those of the rook come from Castling.
            move_piece<C>(from, to);
            if (kind == move_long_castling)
                move_piece<C>(Cs::queen_corner, Cs::long_rook_target);
            else
                move_piece<C>(Cs::king_corner, Cs::short_rook_target);
            bitboard.*Cs::long_right = 0;
            bitboard.*Cs::short_right = 0;
            break;
        case move_taking_passage:
            move_piece<C>(from, to);
            // The victim stands behind the target square, not on it: with a forward of 8, a pawn
            // going from 36 to 43 takes the one on 35.
            take_victim<C>(static_cast<unsigned>(static_cast<int>(to) - Sd::forward));
            Sd::enemy_material() = low_16_bits(Sd::enemy_material() - piece_value[piece_pawn]);
            break;
        case move_promotion_knight:
        case move_promotion_bishop:
        case move_promotion_rook:
        case move_promotion_queen:
            // The kinds are numbered so that subtracting 10 leaves the piece code, as in 15 - 10 =
            // 5. Capturing promotions do the same with 20.
            promote<C>(from, to, static_cast<Piece_code>(kind - 10));
            break;
        case move_capture_promotion_knight:
        case move_capture_promotion_bishop:
        case move_capture_promotion_rook:
        case move_capture_promotion_queen: {
            const Piece_code t = take_victim<C>(to);
            Sd::enemy_material() = low_16_bits(Sd::enemy_material() - piece_value[t]);
            promote<C>(from, to, static_cast<Piece_code>(kind - 20));
            // A pawn may promote by taking a rook on its corner, which ends that right. The
            // mover's own rights cannot change with a pawn move.
            clear_enemy_right<C>(captured, to);
            break;
        }
        // An unknown kind moves no piece, so all_piece still holds. The side to move has changed
        // all the same, and unmake_move switches it back.
        default:
            return;
    }
    // The helpers update only the sets of each colour. Without this line the attack lookups, which
    // read all_piece, would work with the old occupancy.
    bitboard.all_piece = bitboard.all_white_piece | bitboard.all_black_piece;
}

template <Colour C>
void unmake_move(Move_index index, std::uint8_t ply, const Move_list& list) {
    using Sd = Side<C>;
    using Cs = Castling<C>;
    const Move_word m = list.move[index];
    const unsigned from = from_square(m);
    const unsigned to = to_square(m);
    const Piece_code captured = captured_piece(m);
    const Move_kind kind = move_kind(m);
    const Undo_state& saved = undo_state[ply];

    // Restored for every kind, because make_move clears it for every kind.
    bitboard.taking_passage_yes = saved.taking_passage_yes;
    bitboard.colour_move = Sd::us;

    switch (kind) {
        case move_quiet:
            if (Sd::own_name()[to] == piece_pawn) {
                if (is_double_step<C>(from, to)) {
                    // Only a double step overwrites x and y, so only a double step has to put them
                    // back.
                    bitboard.taking_passage_x = saved.taking_passage_x;
                    bitboard.taking_passage_y = saved.taking_passage_y;
                }
            } else {
                restore_own_rights<C>(from, to, saved);
            }
            move_piece_back<C>(from, to);
            break;
        case move_capture:
            // Own rights come before the piece moves back, as they depend on finding it on the
            // to-square. The two colours have separate arrays, so the order of the other steps is
            // free.
            restore_own_rights<C>(from, to, saved);
            restore_enemy_right<C>(captured, to, saved);
            move_piece_back<C>(from, to);
            put_victim_back<C>(to, captured);
            Sd::enemy_material() = low_16_bits(Sd::enemy_material() + piece_value[captured]);
            break;
        case move_long_castling:
        case move_short_castling:
            move_piece_back<C>(from, to);
            if (kind == move_long_castling)
                move_piece_back<C>(Cs::queen_corner, Cs::long_rook_target);
            else
                move_piece_back<C>(Cs::king_corner, Cs::short_rook_target);
            bitboard.*Cs::long_right = saved.*Cs::saved_long_right;
            bitboard.*Cs::short_right = saved.*Cs::saved_short_right;
            break;
        case move_taking_passage:
            move_piece_back<C>(from, to);
            // The code in the move word must be the pawn's, since it decides which piece returns
            // to the board.
            put_victim_back<C>(static_cast<unsigned>(static_cast<int>(to) - Sd::forward), captured);
            Sd::enemy_material() = low_16_bits(Sd::enemy_material() + piece_value[piece_pawn]);
            break;
        case move_promotion_knight:
        case move_promotion_bishop:
        case move_promotion_rook:
        case move_promotion_queen:
            unpromote<C>(from, to);
            break;
        case move_capture_promotion_knight:
        case move_capture_promotion_bishop:
        case move_capture_promotion_rook:
        case move_capture_promotion_queen:
            restore_enemy_right<C>(captured, to, saved);
            unpromote<C>(from, to);
            put_victim_back<C>(to, captured);
            Sd::enemy_material() = low_16_bits(Sd::enemy_material() + piece_value[captured]);
            break;
        default:
            return;
    }
    bitboard.all_piece = bitboard.all_white_piece | bitboard.all_black_piece;
}

}  // namespace

// The side to move is set from the function chosen, not toggled, so the caller must pick the one
// for the colour that owns the move. The index is not checked against end_moves.
void make_move_white(Move_index index, std::uint8_t ply, const Move_list& list) {
    make_move<colour_white>(index, ply, list);
}
void make_move_black(Move_index index, std::uint8_t ply, const Move_list& list) {
    make_move<colour_black>(index, ply, list);
}
void unmake_move_white(Move_index index, std::uint8_t ply, const Move_list& list) {
    unmake_move<colour_white>(index, ply, list);
}
void unmake_move_black(Move_index index, std::uint8_t ply, const Move_list& list) {
    unmake_move<colour_black>(index, ply, list);
}
