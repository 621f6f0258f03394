/*
 * Holds the global position and undo records, and recounts material from the piece sets.
 */
#include "board/board.h"

#include <cstring>
#include <initializer_list>

#include "board/attacks.h"

Chess_board bitboard;
Undo_state undo_state[max_ply + 1];

const std::uint16_t piece_value[8] = {0, 100, 423, 423, 650, 1268, 0, 0};

// All zero also means black to move and no castling rights.
void clear_board() { std::memset(&bitboard, 0, sizeof bitboard); }

namespace {

// The king is left out; a full starting side gives 5060.
std::uint16_t material_of(const Square_set (&pieces)[7]) {
    unsigned sum = 0;
    for (Piece_code p : {piece_queen, piece_rook, piece_bishop, piece_knight, piece_pawn})
        sum += pop_count(pieces[p]) * piece_value[p];
    return static_cast<std::uint16_t>(sum);
}

}  // namespace

void count_material() {
    bitboard.value_white_material = material_of(bitboard.white_piece);
    bitboard.value_black_material = material_of(bitboard.black_piece);
}
