// The board record, move encodings and the per-ply undo record.
#pragma once

#include <cstdint>

using Square_set = std::uint64_t;

using Piece_code = std::uint8_t;
// These codes index the piece sets, piece_value and the hash keys, so their numbers cannot change
// alone. Zero doubles as an empty square.
constexpr Piece_code piece_none = 0;
constexpr Piece_code piece_pawn = 1;
constexpr Piece_code piece_knight = 2;
constexpr Piece_code piece_bishop = 3;
constexpr Piece_code piece_rook = 4;
constexpr Piece_code piece_queen = 5;
constexpr Piece_code piece_king = 6;

using Colour = std::uint8_t;
constexpr Colour colour_black = 0;
constexpr Colour colour_white = 1;

// The same placement is held three ways: the combined sets, the sets by piece and the codes by
// square. Code that moves a piece must update all of them, since the generators mix them freely.
struct Chess_board {
    Square_set all_piece;
    Square_set all_white_piece;
    Square_set all_black_piece;
    Square_set white_piece[7];
    Square_set black_piece[7];
    // The white piece code on each square, or 0 where white has none, even if a black piece stands
    // there.
    std::uint8_t white_name_from_coord[64];
    std::uint8_t black_name_from_coord[64];
    Colour colour_move;
    // When this is set, x and y are the file and rank, from 0, of the square passed over: e3 is x
    // = 4, y = 2.
    std::uint8_t taking_passage_yes;
    std::uint8_t taking_passage_x;
    std::uint8_t taking_passage_y;
    std::uint8_t castling_Q;
    std::uint8_t castling_K;
    std::uint8_t castling_q;
    std::uint8_t castling_k;
    std::uint64_t hash_key;
    std::uint16_t value_white_material;
    std::uint16_t value_black_material;
};

extern Chess_board bitboard;

// White's material less black's.
inline std::int32_t material_balance_white() {
    return static_cast<std::int32_t>(bitboard.value_white_material) -
           static_cast<std::int32_t>(bitboard.value_black_material);
}

// A packed move: captured 0-5, kind 6-11, from 12-17, to 18-23, mover 24-26.
using Move_word = std::int32_t;

using Move_kind = std::uint8_t;
constexpr Move_kind move_quiet = 1;
constexpr Move_kind move_capture = 2;
constexpr Move_kind move_long_castling = 3;
constexpr Move_kind move_short_castling = 4;
constexpr Move_kind move_taking_passage = 5;
// A promotion kind less 10 is the new piece's code, and a capturing one less 20: 15 and 25 both
// give 5, the queen. The hash update relies on this, and the capture generator on the four kinds
// being consecutive.
constexpr Move_kind move_promotion_knight = 12;
constexpr Move_kind move_promotion_bishop = 13;
constexpr Move_kind move_promotion_rook = 14;
constexpr Move_kind move_promotion_queen = 15;
constexpr Move_kind move_capture_promotion_knight = 22;
constexpr Move_kind move_capture_promotion_bishop = 23;
constexpr Move_kind move_capture_promotion_rook = 24;
constexpr Move_kind move_capture_promotion_queen = 25;

constexpr Move_word make_move_word(unsigned captured, unsigned kind, unsigned from, unsigned to,
                                   unsigned mover) {
    // A pawn on e4 (28) taking a pawn on d5 (35) packs as 1 + 2 * 64 + 28 * 4096 + 35 * 262144 +
    // 16777216 = 26067073. Only 27 bits are used, so the word is never negative.
    return static_cast<Move_word>((captured & 63u) | (kind & 63u) << 6 | (from & 63u) << 12 |
                                  (to & 63u) << 18 | (mover & 7u) << 24);
}
constexpr Piece_code captured_piece(Move_word m) { return static_cast<Piece_code>(m & 63); }
constexpr Move_kind move_kind(Move_word m) { return static_cast<Move_kind>((m >> 6) & 63); }
constexpr std::uint8_t from_square(Move_word m) { return static_cast<std::uint8_t>((m >> 12) & 63); }
constexpr std::uint8_t to_square(Move_word m) { return static_cast<std::uint8_t>((m >> 18) & 63); }
constexpr Piece_code moving_piece(Move_word m) { return static_cast<Piece_code>((m >> 24) & 7); }

// Given to promotions and en passant; ordinary captures score below 60.
constexpr std::int32_t special_sort_key = 110000;

// Room for 256 moves; counts and indices are wider than a byte so that a full
// list of 256 never reads as empty. Generators stop adding once it is full.
constexpr unsigned max_moves = 256;
using Move_index = std::uint16_t;

// Entry i of both arrays describes one move, so any reordering must swap them together.
struct Move_list {
    Move_word move[max_moves];
    std::int32_t sort_key[max_moves];
    Move_index end_captures;
    Move_index end_moves;
};

// State that the move word cannot restore; update_hash_key also compares it with the board.
struct Undo_state {
    std::uint8_t taking_passage_yes;
    std::uint8_t taking_passage_x;
    std::uint8_t taking_passage_y;
    std::uint8_t castling_Q;
    std::uint8_t castling_K;
    std::uint8_t castling_q;
    std::uint8_t castling_k;
};

constexpr unsigned max_ply = 100;
extern Undo_state undo_state[max_ply + 1];

extern const std::uint16_t piece_value[8];

void clear_board();
void count_material();
