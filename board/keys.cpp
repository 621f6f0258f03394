/*
 * Keeps a 64-bit key of the position as the exclusive-or of one term for each piece on its square,
 * the side to move, the castling rights and the en passant square. compute_hash_key builds it from
 * the whole board, while update_hash_key changes only the terms a move touched, and the two must
 * agree on every term. init_zobrist_keys has to run before either, and running it again makes
 * earlier keys useless.
 */
#include "board/keys.h"

#include <cstdlib>
#include <initializer_list>

#include "board/castling.h"

std::uint64_t zobrist_key[2][7][64];

namespace {

std::uint64_t random_key() {
    // rand promises only 15 bits, so five draws are shifted and combined to reach the top of the
    // word. Separate statements fix the order of the calls, so one seed gives one set of keys.
    const std::uint64_t r1 = static_cast<unsigned>(std::rand());
    const std::uint64_t r2 = static_cast<unsigned>(std::rand());
    const std::uint64_t r3 = static_cast<unsigned>(std::rand());
    const std::uint64_t r4 = static_cast<unsigned>(std::rand());
    const std::uint64_t r5 = static_cast<unsigned>(std::rand());
    return r1 ^ (r2 << 15) ^ (r3 << 31) ^ (r4 << 47) ^ (r5 << 59);
}

// One term for each right given (or, in an update, each right changed).
std::uint64_t castling_terms(bool white_short, bool white_long, bool black_short, bool black_long) {
    return (white_short ? zobrist_castling_K : 0) ^ (white_long ? zobrist_castling_Q : 0) ^
           (black_short ? zobrist_castling_k : 0) ^ (black_long ? zobrist_castling_q : 0);
}

// The key change of the rook that the castling move of colour C carries over.
template <Colour C>
std::uint64_t castling_rook_change(Move_kind kind) {
    using Cs = Castling<C>;
    const auto& rook_keys = zobrist_key[C][piece_rook];
    // For white, long castling swaps the a1 key for d1, and short castling h1 for f1.
    return kind == move_long_castling ? rook_keys[Cs::queen_corner] ^ rook_keys[Cs::long_rook_target]
                                      : rook_keys[Cs::king_corner] ^ rook_keys[Cs::short_rook_target];
}

}  // namespace

void init_zobrist_keys() {
    for (Colour colour : {colour_black, colour_white})
        for (Piece_code piece = piece_pawn; piece <= piece_king; ++piece)
            for (int square = 0; square < 64; ++square) zobrist_key[colour][piece][square] = random_key();
}

// Only reads the board and returns the key; storing it in hash_key is left to the caller.
std::uint64_t compute_hash_key() {
    const Chess_board& b = bitboard;
    std::uint64_t key = 0;
    for (int square = 0; square < 64; ++square) {
        if (b.white_name_from_coord[square]) key ^= zobrist_key[colour_white][b.white_name_from_coord[square]][square];
        if (b.black_name_from_coord[square]) key ^= zobrist_key[colour_black][b.black_name_from_coord[square]][square];
    }
    // Only white to move adds this term, so toggling it once a move keeps an updated key in step.
    if (b.colour_move == colour_white) key ^= zobrist_colour_move;
    key ^= castling_terms(b.castling_K, b.castling_Q, b.castling_k, b.castling_q);
    if (b.taking_passage_yes) key ^= taking_passage_term(b.taking_passage_x, b.taking_passage_y);
    return key;
}

// Call this after the move is made on the board, with the state saved before it: the mover is
// worked out from the side now to move, and changed rights from the difference between the two.
void update_hash_key(Move_index index, const Move_list& list, const Undo_state& before) {
    Chess_board& b = bitboard;
    const Move_word move = list.move[index];
    const unsigned from = from_square(move), to = to_square(move);
    const Piece_code mover = moving_piece(move), captured = captured_piece(move);
    const Move_kind kind = move_kind(move);
    // The make has already passed the move to the other side.
    const bool white_moved = b.colour_move != colour_white;
    const auto& own_keys = zobrist_key[white_moved ? colour_white : colour_black];
    const auto& enemy_keys = zobrist_key[white_moved ? colour_black : colour_white];

    std::uint64_t change = 0;
    switch (kind) {
        case move_quiet:
            // Exclusive-or is its own inverse: the first term takes the piece off its old square,
            // the second puts it on the new one.
            change = own_keys[mover][from] ^ own_keys[mover][to];
            break;
        case move_capture:
            change = own_keys[mover][from] ^ own_keys[mover][to] ^ enemy_keys[captured][to];
            break;
        case move_long_castling:
        case move_short_castling:
            change = own_keys[mover][from] ^ own_keys[mover][to] ^
                     (white_moved ? castling_rook_change<colour_white>(kind)
                                  : castling_rook_change<colour_black>(kind));
            break;
        case move_taking_passage:
            // The captured pawn is not on the target but one rank behind it: white landing on d6
            // (43) removes the pawn on d5 (35).
            change = own_keys[mover][from] ^ own_keys[mover][to] ^
                     enemy_keys[captured][white_moved ? to - 8 : to + 8];
            break;
        case move_promotion_knight:
        case move_promotion_bishop:
        case move_promotion_rook:
        case move_promotion_queen:
            // The pawn leaves and the new piece arrives: kind 15 less 10 is 5, the queen.
            change = own_keys[mover][from] ^ own_keys[kind - 10][to];
            break;
        case move_capture_promotion_knight:
        case move_capture_promotion_bishop:
        case move_capture_promotion_rook:
        case move_capture_promotion_queen:
            change = own_keys[mover][from] ^ own_keys[kind - 20][to] ^ enemy_keys[captured][to];
            break;
        default:
            break;
    }
    change ^= zobrist_colour_move;
    // Comparing the rights covers every way to lose one, whichever side it belongs to, and a right
    // already gone adds nothing.
    change ^= castling_terms(b.castling_K != before.castling_K, b.castling_Q != before.castling_Q,
                             b.castling_k != before.castling_k, b.castling_q != before.castling_q);
    // The old en passant square goes out of the key before any new one comes in.
    if (before.taking_passage_yes) change ^= taking_passage_term(before.taking_passage_x, before.taking_passage_y);
    if (b.taking_passage_yes) change ^= taking_passage_term(b.taking_passage_x, b.taking_passage_y);
    b.hash_key ^= change;
}
